#include "platform/host/terminal_break.h"

#include <signal.h>
#include <atomic>

namespace host {
namespace {

// Written by the signal handler: only a lock-free atomic is safe there.
std::atomic<bool> break_pending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnInterruptSignal(int) {
  break_pending.store(true);
}

}  // namespace

void InstallTerminalBreak() {
  struct sigaction action {};
  action.sa_handler = OnInterruptSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
}

bool TakeTerminalBreak() {
  return break_pending.exchange(false);
}

}  // namespace host
