#include "launcher/message_queue.h"

#include <utility>

namespace launcher {

TimerId MessageQueue::SetTimer(unsigned interval_ms, TimerProc callback, std::int64_t now_ms) {
  const TimerId id = ++lastId_;
  timers_[id] = Timer{interval_ms, now_ms + interval_ms, std::move(callback)};
  return id;
}

void MessageQueue::KillTimer(TimerId timer) {
  timers_.erase(timer);
}

void MessageQueue::PostQuit(int exitCode) {
  quitPosted_ = true;
  quitCode_ = exitCode;
}

bool MessageQueue::Take(std::int64_t now_ms, Message& message) {
  if (quitPosted_) {
    message = Message{true, quitCode_, 0};
    return true;
  }
  auto earliest = timers_.end();
  for (auto timer = timers_.begin(); timer != timers_.end(); ++timer) {
    if (timer->second.due_ms <= now_ms &&
        (earliest == timers_.end() || timer->second.due_ms < earliest->second.due_ms)) {
      earliest = timer;
    }
  }
  if (earliest == timers_.end()) return false;
  // Like a Windows timer, a late tick is not made up for: the next one is a
  // whole interval after this one is taken.
  earliest->second.due_ms = now_ms + earliest->second.interval_ms;
  message = Message{false, 0, earliest->first};
  return true;
}

std::int64_t MessageQueue::NextDue(std::int64_t now_ms) const {
  if (quitPosted_) return now_ms;
  std::int64_t next = kNever;
  for (const auto& [id, timer] : timers_) {
    if (next == kNever || timer.due_ms < next) next = timer.due_ms;
  }
  return next;
}

void MessageQueue::Dispatch(const Message& message) {
  const auto timer = timers_.find(message.timer);
  if (message.quit || timer == timers_.end()) return;
  const TimerProc callback = timer->second.callback;  // the procedure may kill its timer
  callback();
}

}  // namespace launcher
