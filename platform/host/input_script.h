// The input script (--input=FILE): scripted keys, text, mouse, serial bytes
// and screenshots, one event a line.
//
//   120 key S            once 120 frames have been shown, press and release S
//   +5ms key Ctrl+Break  5 ms (host clock) after the previous event fired
//   200 down Z / 230 up Z, 300 text Hello, 310 mouse 320 175,
//   320 button left down, 330 serial 1 5, 340 screenshot a.png
//
// `#` at the start of a line or after a blank starts a comment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/key_names.h"

namespace host {

enum class ScriptWhen : uint8_t {
  kFramesShown,    // "N": once N frames have been shown
  kAfterPrevious,  // "+Tms": T ms after the previous event fired
};

struct ScriptTiming {
  ScriptWhen when = ScriptWhen::kFramesShown;
  uint64_t value = 0;  // frames or milliseconds
  bool operator==(const ScriptTiming&) const = default;
};

struct PressKey {  // key NAME: press and release
  KeyStroke stroke;
  bool operator==(const PressKey&) const = default;
};
struct HoldKey {  // down NAME
  KeyStroke stroke;
  bool operator==(const HoldKey&) const = default;
};
struct ReleaseKey {  // up NAME
  KeyStroke stroke;
  bool operator==(const ReleaseKey&) const = default;
};
struct TypeText {  // text STRING: one stroke per character
  std::vector<KeyStroke> strokes;
  bool operator==(const TypeText&) const = default;
};
struct MoveMouse {  // mouse X Y
  int x = 0, y = 0;
  bool operator==(const MoveMouse&) const = default;
};
struct ChangeButton {  // button left|right down|up
  MouseButton button = MouseButton::kLeft;
  bool down = false;
  bool operator==(const ChangeButton&) const = default;
};
struct SerialArrival {  // serial PORT COUNT
  int port = 1;
  uint32_t count = 0;
  bool operator==(const SerialArrival&) const = default;
};
struct SaveScreenshot {  // screenshot FILE.png
  std::string file;
  bool operator==(const SaveScreenshot&) const = default;
};

using ScriptAction = std::variant<PressKey, HoldKey, ReleaseKey, TypeText, MoveMouse, ChangeButton,
                                  SerialArrival, SaveScreenshot>;

struct ScriptEvent {
  int line = 0;  // 1-based line in the script file
  ScriptTiming timing;
  ScriptAction action;
};

using InputScript = std::vector<ScriptEvent>;

struct ScriptError {
  int line = 0;
  std::string message;
};

// Parses a whole script; on failure returns false with the first bad line.
bool ParseInputScript(std::string_view text, InputScript& script, ScriptError& error);

// Reads and parses the script file: a regular file of at most 16 MB. The
// error names the file, and the line for a malformed one
// ("a.txt:3: unknown key name \"Foo\"").
bool LoadInputScript(const std::string& path, InputScript& script, std::string& error);

}  // namespace host
