// The screen saver launcher: finds the saver's program, honours the
// do-not-disturb lists of its settings file, starts it with the screen-saver
// options, keeps its window in front once a second and ends with it. Run for
// setting up, it says where the settings are changed.
#pragma once

#include <string>

#include "launcher/windows.h"

namespace launcher {

inline constexpr char kProductName[] = "Moonglide";  // also the saver's window title
inline constexpr char kVersion[] = "4.0";
inline constexpr char kBaseName[] = "MGLIDE";
inline constexpr char kExtension[] = "EXE";
inline constexpr char kProgramFile[] = "mglide";  // MGLIDE.EXE on DOS
inline constexpr char kScreenSaverOptions[] = "-s -t0 -m1 -p0";
inline constexpr char kDefaultExtraOptions[] = "-S0 -t0 -m1";
inline constexpr int kProfileBufferSize = 512;
inline constexpr unsigned kWatchInterval_ms = 1000;

// The entry point's rule: the first character, or the second after '/' or
// '-', upper-cased, is S for a run; anything else (an empty line too) means
// set up.
bool CommandLineMeansRun(const std::string& commandLine);

// Runs the launcher on `windows` with the text that followed its name on the
// command line; returns the exit code.
int RunLauncher(Windows& windows, const std::string& commandLine);

}  // namespace launcher
