// Plays an input script into the virtual PC while the host is pumped.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/host/host.h"
#include "platform/host/input_script.h"

namespace host {

// Events fire in script order, each once its time has come: a frame count
// against the frames shown so far, "+Tms" against the host clock counted from
// the moment the previous event fired (from 0 for the first event).
class ScriptPlayer {
 public:
  explicit ScriptPlayer(InputScript script);

  // Fires every event that is due. `shown` is the picture that screenshot
  // events save.
  void Play(uint64_t frames_shown, uint64_t now_ms, const Picture& shown, InputSink& sink);

  // True while a screenshot event has still to fire: the host must then
  // keep the shown picture up to date.
  bool ScreenshotPending() const { return next_ < screenshots_end_; }

 private:
  bool Due(const ScriptTiming& timing, uint64_t frames_shown, uint64_t now_ms) const;

  InputScript script_;
  std::size_t next_ = 0;             // the first event that has not fired
  std::size_t screenshots_end_ = 0;  // one past the last screenshot event
  uint64_t previous_event_ms_ = 0;
};

}  // namespace host
