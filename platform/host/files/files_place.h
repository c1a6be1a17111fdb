// Where the programs keep their files on this host. A copy the user owns (as
// `make run` builds it) keeps the settings file, its temporary copy and the
// password store beside the program file, as on DOS. An installed copy sits
// in a directory its user cannot write; it keeps them in the per-user
// directory instead and never touches the program's own directory.
#pragma once

#include <string>

namespace host::files {

// The per-user directory, ending in '/': "$XDG_CONFIG_HOME/moonglide/" when
// that variable holds an absolute path, else "$HOME/.config/moonglide/";
// empty when neither names a directory. Either argument may be null.
std::string PerUserDirectory(const char* xdg_config_home, const char* home);

// The directory (ending in '/') in which a program whose file lies in
// `program_dir` (ending in '/') keeps its files: `program_dir` itself unless
// it is there and refuses this user's writes; then the per-user directory of this
// process's environment, created with mode 0700 when `create` is set. When
// there is no per-user directory it stays `program_dir`, whose files then
// cannot be written either.
struct FilesPlace {
  std::string directory;
  bool per_user = false;
};
FilesPlace ChooseFilesPlace(const std::string& program_dir, bool create);

// Creates `directory` and every missing parent with mode 0700; true when it
// is a directory afterwards (also when it already was one).
bool MakePrivateDirectory(const std::string& directory);

// The directory part of a file's path, ending in '/' ("./" when it has none).
std::string DirectoryOf(const std::string& path);

}  // namespace host::files
