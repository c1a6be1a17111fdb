// The built program copied into a fresh directory, so that its settings file
// MGLIDE.INI is created and read there, and run headless.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace blackbox {

struct SaverRun {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

class SaverInTempDir {
 public:
  SaverInTempDir();
  ~SaverInTempDir();
  SaverInTempDir(const SaverInTempDir&) = delete;
  SaverInTempDir& operator=(const SaverInTempDir&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  const std::filesystem::path& workingDir() const { return elsewhere_; }
  std::filesystem::path Program() const { return dir_ / "mglide"; }
  std::filesystem::path Ini() const { return dir_ / "MGLIDE.INI"; }
  std::filesystem::path Tmp() const { return dir_ / "MGLIDE.TMP"; }

  // Runs `program` (the copy by default) with --headless and `arguments`,
  // from a working directory other than the program's.
  SaverRun Run(const std::vector<std::string>& arguments) const;
  SaverRun RunAs(const std::filesystem::path& program,
                 const std::vector<std::string>& arguments) const;
  // Runs `program` headless as `user` (through runuser), where root's
  // freedom from permission checks would hide what an ordinary user meets;
  // `variables` ("NAME=value") are added to its environment.
  SaverRun RunAsUser(const std::string& user, const std::filesystem::path& program,
                     const std::vector<std::string>& arguments,
                     const std::vector<std::string>& variables = {}) const;
  // Runs the copy headless as Run does, with `variables` ("NAME=value")
  // in its environment in place of any of the same names.
  SaverRun RunWith(const std::vector<std::string>& variables,
                   const std::vector<std::string>& arguments) const;
  // Deletes the copy, then runs it from the file it was (so its own real
  // path cannot be had), headless with `arguments`.
  SaverRun RunDeleted(const std::vector<std::string>& arguments) const;
  // Runs the copy on the SDL host where it cannot open a window (no display
  // to reach), so that entering graphics mode fails.
  SaverRun RunWithoutAWindow(const std::vector<std::string>& arguments) const;
  // Starts the copy headless as Run does, without waiting for it: its
  // process id (0 when it could not be started), for Finish.
  pid_t Start(const std::vector<std::string>& arguments) const;
  SaverRun Finish(pid_t pid) const;

  std::string ReadIni() const;
  void WriteIni(const std::string& bytes) const;

 private:
  std::vector<std::string> HeadlessWords(const std::filesystem::path& program,
                                         const std::vector<std::string>& arguments) const;
  pid_t Launch(std::vector<std::string> words, const std::vector<std::string>& environment) const;
  SaverRun Spawn(std::vector<std::string> words, const std::vector<std::string>& environment) const;

  std::filesystem::path dir_;
  std::filesystem::path elsewhere_;  // the working directory of the runs
};

}  // namespace blackbox
