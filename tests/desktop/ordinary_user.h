// Runs a command as an ordinary user, as the desktop's programs are run:
// tests here run as root, whom no directory refuses and XScreenSaver refuses
// to serve, so a root test hands its files to the user "nobody" and runs the
// command through runuser; a test run by an ordinary user runs it directly.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace desktop_test {

struct Ran {
  int status = -1;     // the exit status; -1 when the command did not exit normally
  std::string output;  // standard output and standard error together
};

// A fresh directory under the system's temporary directory, readable and
// searchable by everyone (mode 0755) but written only by its owner.
std::filesystem::path MakeOpenTempDir(const char* prefix);

// Makes `path` (not what lies in it) the ordinary user's.
void GiveToOrdinaryUser(const std::filesystem::path& path);

// Runs `words` as the ordinary user with `assignments` ("NAME=value") added
// to this process's environment, XDG_CONFIG_HOME removed unless assigned, and
// waits for it.
Ran RunAsOrdinaryUser(const std::vector<std::string>& assignments,
                      const std::vector<std::string>& words);

// Starts the same without waiting; returns the process id of the runner.
pid_t StartAsOrdinaryUser(const std::vector<std::string>& assignments,
                          const std::vector<std::string>& words,
                          const std::filesystem::path& output_file);

// Waits for a process started above; its exit status, or -1.
int WaitForExit(pid_t pid);

}  // namespace desktop_test
