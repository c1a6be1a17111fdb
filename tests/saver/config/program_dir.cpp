#include "tests/saver/config/program_dir.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace saver::testing {

ProgramDir::ProgramDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mg_config_XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) {
    dir_ = pattern;
  }
}

ProgramDir::~ProgramDir() {
  std::error_code ignored;
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(dir_, ignored);
}

void ProgramDir::WriteIni(std::string_view bytes) const {
  WriteBytes(Ini(), bytes);
}

std::string ProgramDir::ReadIni() const {
  return ReadBytes(Ini());
}

std::string Crlf(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += '\r';
    }
    out += c;
  }
  return out;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace saver::testing
