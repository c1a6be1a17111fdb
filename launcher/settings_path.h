// Where the launcher finds the saver's settings file: MGLIDE.INI beside the
// program it found, or in the per-user directory when that program is an
// installed copy in a directory its user cannot write. The one place that
// decides it.
#pragma once

#include <string>

namespace launcher {

std::string SettingsFilePath(const std::string& programDirectory);

}  // namespace launcher
