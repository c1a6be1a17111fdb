#include "platform/host/exit_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

namespace host {
namespace {

constexpr unsigned kOrderlyExitGraceSeconds = 2;

// Written by the signal handlers: only lock-free atomics are safe there.
std::atomic<int> first_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The self-pipe: a handler writes a byte that wakes every sleep, whichever
// thread took the signal. The byte is never read, so later sleeps return at
// once too.
int wake_read_fd = -1;
int wake_write_fd = -1;

// The signal's default action, now: the process ends as if it had never
// been caught.
void EndByDefaultAction(int signal_number) {
  ::signal(signal_number, SIG_DFL);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);  // not reached: the default action of both is to end
}

void OnExitSignal(int signal_number) {
  int expected = 0;
  if (!first_signal.compare_exchange_strong(expected, signal_number)) {
    EndByDefaultAction(expected);
  }
  const int saved_errno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(wake_write_fd, &byte, 1);
  errno = saved_errno;
  alarm(kOrderlyExitGraceSeconds);
}

// The orderly exit did not end the process in time.
void OnGraceOver(int) {
  EndByDefaultAction(first_signal.load());
}

void Catch(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void InstallExitSignals() {
  if (wake_read_fd >= 0) return;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // the signals keep their default action
  wake_read_fd = fds[0];
  wake_write_fd = fds[1];
  Catch(SIGALRM, OnGraceOver);
  Catch(SIGTERM, OnExitSignal);
  Catch(SIGHUP, OnExitSignal);
}

bool ExitSignalled() {
  return first_signal.load() != 0;
}

void SleepUnlessSignalled(uint32_t ms) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0 || ExitSignalled()) return;
    pollfd wake{wake_read_fd, POLLIN, 0};
    // Without a pipe (never installed) poll only waits. A signal that
    // interrupts the wait is looked at on the next round.
    if (poll(&wake, wake_read_fd >= 0 ? 1 : 0, static_cast<int>(left)) > 0) return;
  }
}

}  // namespace host
