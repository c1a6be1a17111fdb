// The host options: every argument that begins with "--", read and removed
// before the program's own command line is looked at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

struct HostOptions {
  bool headless = false;
  std::optional<uint32_t> frames;  // --frames=N: the host's exit request after the N-th shown frame
  std::string input_file;          // --input=FILE
  std::string screenshot_file;     // --screenshot=FILE.png
  std::string record_file;         // --record=FILE.gif
  std::string log_file;            // --log=FILE
  uint32_t frame_cost_ms = 0;      // --frame-cost=MS
  int64_t epoch_s = 946684800;     // --epoch=SECONDS
  std::string com_device[4];       // --com1=DEVICE .. --com4=DEVICE
  int scale = 0;                   // --scale=N (0: the host chooses)
  bool fullscreen = false;         // --fullscreen
  // Hack mode: draw into a window of another program, as XScreenSaver's
  // graphics programs do.
  bool root = false;                  // --root: the (virtual) root window
  std::optional<uint32_t> window_id;  // --window-id=ID: that window
};

// What reading the host options found.
struct HostOptionsParse {
  HostOptions options;
  bool help = false;  // --help: list the host options instead of running
  std::string error;  // names the refused option; empty when all were understood
};

// Reads every argument that begins with "--" as a host option and removes it
// from argv, keeping the order of the others (argv[argc] stays null). Stops
// at the first option it refuses, and refuses options that exclude each
// other. `--window-id` also takes its value as the next argument, as
// XScreenSaver's settings pass it.
HostOptionsParse ParseHostOptions(int& argc, char** argv);

// An X window id as XScreenSaver writes them: decimal, or hexadecimal after
// "0x" or "0X"; never 0, at most 32 bits.
std::optional<uint32_t> ParseWindowId(std::string_view text);

// The --help text: one line per host option.
std::string HostOptionsHelp();

}  // namespace host
