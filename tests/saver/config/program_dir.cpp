/*
 * Creates a uniquely named directory under the system's temporary path and removes it with its
 * contents on destruction; if creation fails, dir_ stays empty.
 */
#include "tests/saver/config/program_dir.h"

#include <stdlib.h>

#include "tests/file_bytes.h"

namespace saver::testing {

ProgramDir::ProgramDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mg_config_XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) {
    dir_ = pattern;
  }
}

ProgramDir::~ProgramDir() {
  // Owner permissions are restored first so removal can succeed; the error code keeps exceptions
  // out of the destructor.
  std::error_code ignored;
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(dir_, ignored);
}

void ProgramDir::WriteIni(std::string_view bytes) const {
  test_files::WriteBytes(Ini(), bytes);
}

std::string ProgramDir::ReadIni() const {
  return test_files::ReadBytes(Ini());
}

}  // namespace saver::testing
