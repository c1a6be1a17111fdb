// Where the launcher finds the saver's settings file: MGLIDE.INI beside the
// program it found. The one place that decides it.
#pragma once

#include <string>

namespace launcher {

std::string SettingsFilePath(const std::string& programDirectory);

}  // namespace launcher
