#include "launcher/settings_path.h"

#include "platform/host/files/files_place.h"

namespace launcher {

// The saver keeps its settings beside itself, or, installed where its user
// cannot write, in the per-user directory; the launcher only reads them, so
// it never makes that directory.
std::string SettingsFilePath(const std::string& programDirectory) {
  return host::files::ChooseFilesPlace(programDirectory + "/", false).directory + "MGLIDE.INI";
}

}  // namespace launcher
