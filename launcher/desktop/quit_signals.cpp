/*
 * Turns quit signals into bytes in a pipe, so that a loop can wait for them with poll.
 * InstallQuitSignals makes the pipe before it sets the handlers that write to it; TakeQuitSignal
 * drains it, folding several signals into one.
 */
#include "launcher/desktop/quit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace launcher {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

int pipeEnds[2] = {-1, -1};
std::atomic<bool> endAtOnce{false};

void PostQuit(int signal) {
  if (endAtOnce.load()) {
    ::signal(signal, SIG_DFL);
    // The signal is blocked while its handler runs, so the default action strikes on return.
    raise(signal);
    return;
  }
  const char byte = 1;
  // Does not block: when the pipe is full, bytes are already waiting.
  [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
}

}  // namespace

int InstallQuitSignals() {
  if (pipeEnds[0] < 0 && pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  struct sigaction action {};
  action.sa_handler = PostQuit;
  sigemptyset(&action.sa_mask);
  for (int signal : kQuitSignals) sigaction(signal, &action, nullptr);
  return pipeEnds[0];
}

void LetQuitSignalsEndAtOnce(bool atOnce) {
  endAtOnce.store(atOnce);
}

bool TakeQuitSignal() {
  bool arrived = false;
  char bytes[16];
  while (pipeEnds[0] >= 0 && read(pipeEnds[0], bytes, sizeof bytes) > 0) arrived = true;
  return arrived;
}

}  // namespace launcher
