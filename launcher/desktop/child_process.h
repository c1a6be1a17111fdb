// The one program the launcher starts: spawned without a shell, ended with
// SIGTERM and, when it does not end within a grace time, SIGKILL, and
// always reaped.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace launcher {

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Gives a program still running a moment to finish (its window may close
  // before it has saved its settings), then leaves it be.
  ~ChildProcess();

  // Starts words[0] with the words as its arguments; 0, or the errno of why
  // it could not be started.
  int Start(const std::vector<std::string>& words);
  // Its process id while it runs (reaping it if it has ended), else 0.
  pid_t RunningPid();
  // SIGTERM, then SIGKILL after grace_ms; waits until it has ended.
  void Terminate(int grace_ms);

 private:
  bool WaitForEnd(int limit_ms);

  pid_t pid_ = 0;
};

}  // namespace launcher
