// A fresh directory standing in for the program's own: the settings file and
// its temporary copy are MGLIDE.INI and MGLIDE.TMP in it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace saver::testing {

class ProgramDir {
 public:
  ProgramDir();
  ~ProgramDir();
  ProgramDir(const ProgramDir&) = delete;
  ProgramDir& operator=(const ProgramDir&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  std::string ProgramPath() const { return (dir_ / "mglide").string(); }
  std::filesystem::path Ini() const { return dir_ / "MGLIDE.INI"; }
  std::filesystem::path Tmp() const { return dir_ / "MGLIDE.TMP"; }

  void WriteIni(std::string_view bytes) const;
  std::string ReadIni() const;

 private:
  std::filesystem::path dir_;
};

}  // namespace saver::testing
