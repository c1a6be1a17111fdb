// Plays an input script into the virtual PC while the host is pumped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/host/host.h"
#include "platform/host/input_script.h"

namespace host {

// Events fire in script order, each once its time has come: a frame count
// against the frames shown so far, "+Tms" against the host clock counted from
// the moment the previous event fired (from 0 for the first event).
//
// A `key` event with modifiers is a chord, as a person types it: the
// modifiers stay down after the key's release until the program has taken
// the key from the type-ahead buffer and the next frame has been shown, and
// the events after it wait for their release.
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
  void Fire(const ScriptAction& action, uint64_t frames_shown, const Picture& shown,
            InputSink& sink);
  // Lets the held chord's modifiers go once it is time; false while they
  // stay down.
  bool ReleaseChord(uint64_t frames_shown, InputSink& sink);

  InputScript script_;
  std::size_t next_ = 0;             // the first event that has not fired
  std::size_t screenshots_end_ = 0;  // one past the last screenshot event
  uint64_t previous_event_ms_ = 0;
  struct HeldChord {
    uint8_t modifiers = 0;  // Modifier bits still down
    uint64_t pressed_at_frame = 0;
  };
  std::optional<HeldChord> chord_;
};

}  // namespace host
