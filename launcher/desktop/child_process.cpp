/*
 * Starts a program, polls whether it still runs and ends it, politely first and then by force. The
 * pid_ field ties the methods together: nonzero from a successful start until the child is reaped,
 * then zero. Waiting and terminating both go through RunningPid, which does the reaping.
 */
#include "launcher/desktop/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

namespace launcher {

namespace {

constexpr int kFinishGrace_ms = 2000;
constexpr int kPoll_ms = 10;

void SleepMs(int ms) {
  const timespec pause{0, ms * 1000000L};
  nanosleep(&pause, nullptr);
}

}  // namespace

// Waits without sending a signal; a child that outlasts the grace time is left running.
ChildProcess::~ChildProcess() {
  if (RunningPid() != 0) WaitForEnd(kFinishGrace_ms);
}

int ChildProcess::Start(const std::vector<std::string>& words) {
  // argv needs writable strings, and these copies must outlive the spawn call. words must not be
  // empty: its first entry is the program's path, used without a PATH search.
  std::vector<std::string> copies = words;
  std::vector<char*> argv;
  for (std::string& word : copies) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The program starts with no signal blocked and the default actions,
  // whatever the launcher itself catches.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (failed == 0) pid_ = pid;
  // posix_spawn returns the error number itself, 0 on success.
  return failed;
}

pid_t ChildProcess::RunningPid() {
  // With WNOHANG, waitpid gives 0 only while the child runs; its pid (now reaped) or -1 both clear
  // pid_.
  if (pid_ != 0 && waitpid(pid_, nullptr, WNOHANG) != 0) pid_ = 0;
  return pid_;
}

void ChildProcess::Terminate(int grace_ms) {
  if (RunningPid() == 0) return;
  kill(pid_, SIGTERM);
  if (WaitForEnd(grace_ms)) return;
  kill(pid_, SIGKILL);
  // SIGKILL can't be caught, so this wait needs no limit.
  waitpid(pid_, nullptr, 0);
  pid_ = 0;
}

bool ChildProcess::WaitForEnd(int limit_ms) {
  for (int waited_ms = 0; waited_ms < limit_ms; waited_ms += kPoll_ms) {
    if (RunningPid() == 0) return true;
    SleepMs(kPoll_ms);
  }
  // One last look after the final sleep; with a limit of 0 it is the only one.
  return RunningPid() == 0;
}

}  // namespace launcher
