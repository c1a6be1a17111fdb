// The launcher's message queue: its timers and the quit message. Both layers
// keep one; each brings its own clock and its own way of waiting for the
// next message.
#pragma once

#include <cstdint>
#include <map>

#include "launcher/windows.h"

namespace launcher {

class MessageQueue {
 public:
  static constexpr std::int64_t kNever = -1;

  TimerId SetTimer(unsigned interval_ms, TimerProc callback, std::int64_t now_ms);
  void KillTimer(TimerId timer);
  void PostQuit(int exitCode);

  // The message due at now_ms: the quit message before any timer tick, then
  // the timer that has waited longest. False when nothing is due yet.
  bool Take(std::int64_t now_ms, Message& message);
  // When the next message falls due: now_ms for a posted quit, else the
  // earliest timer's time, else kNever.
  std::int64_t NextDue(std::int64_t now_ms) const;
  // Calls a tick's timer procedure (nothing for a timer killed meanwhile).
  void Dispatch(const Message& message);

 private:
  struct Timer {
    unsigned interval_ms = 0;
    std::int64_t due_ms = 0;
    TimerProc callback;
  };

  std::map<TimerId, Timer> timers_;
  TimerId lastId_ = 0;
  bool quitPosted_ = false;
  int quitCode_ = 0;
};

}  // namespace launcher
