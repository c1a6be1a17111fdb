#include "platform/host/files/files_place.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace host::files {
namespace {

constexpr char kProductDirectory[] = "moonglide/";

std::string WithSlash(std::string directory) {
  if (directory.empty() || directory.back() != '/') directory += '/';
  return directory;
}

// $HOME, or the password database's home of this user when HOME is unset.
const char* HomeOfThisUser() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr ? entry->pw_dir : nullptr;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Only a directory that is there and refuses this user's writes makes a copy
// an installed one.
bool RefusesWrites(const std::string& directory) {
  return access(directory.c_str(), W_OK) != 0 &&
         (errno == EACCES || errno == EROFS || errno == EPERM);
}

}  // namespace

std::string PerUserDirectory(const char* xdg_config_home, const char* home) {
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the convention says.
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/') {
    return WithSlash(xdg_config_home) + kProductDirectory;
  }
  if (home != nullptr && home[0] == '/') return WithSlash(home) + ".config/" + kProductDirectory;
  return "";
}

bool MakePrivateDirectory(const std::string& directory) {
  // Each prefix that ends at a '/' is made in turn, the whole path last.
  for (std::size_t slash = directory.find('/', 1); slash != std::string::npos;
       slash = directory.find('/', slash + 1)) {
    const std::string prefix = directory.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return IsDirectory(directory);
}

FilesPlace ChooseFilesPlace(const std::string& program_dir, bool create) {
  if (!RefusesWrites(program_dir)) return {program_dir, false};
  const std::string per_user = PerUserDirectory(std::getenv("XDG_CONFIG_HOME"), HomeOfThisUser());
  if (per_user.empty()) return {program_dir, false};
  if (create) MakePrivateDirectory(per_user);
  return {per_user, true};
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

}  // namespace host::files
