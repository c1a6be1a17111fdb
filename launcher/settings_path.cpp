#include "launcher/settings_path.h"

namespace launcher {

std::string SettingsFilePath(const std::string& programDirectory) {
  return programDirectory + "/MGLIDE.INI";
}

}  // namespace launcher
