// Entry of a hidden text (a password): one dot per position taken, never
// the characters; letters are taken in lower case. The entry waits for Enter
// or Esc, or gives up when no key comes for its time-out on the host clock.
#pragma once

#include <sodium.h>

#include <cstdint>

namespace overlay {

inline constexpr int16_t kMaxEntryLength = 25;

// The characters of one entry, wiped from memory when it goes out of scope.
struct HiddenEntry {
  char text[kMaxEntryLength + 1] = {};
  HiddenEntry() = default;
  HiddenEntry(const HiddenEntry&) = delete;
  HiddenEntry& operator=(const HiddenEntry&) = delete;
  ~HiddenEntry() { sodium_memzero(text, sizeof text); }
};

// Reads at most `maxLength` (up to kMaxEntryLength) characters into
// `output`, echoing dots at `y`. Backspace and Left Arrow take one back; a
// key past the end, or a key back at an empty entry, beeps instead. Any
// other extended key takes a position and a dot but stores 0, so the text
// ends there. Every key restarts the time-out of `timeoutSeconds`. The dots
// are erased at the end. True when Enter accepted it; false after Esc, the
// time-out or the host's exit request.
bool ReadHiddenText(char* output, int16_t y, int16_t maxLength, int16_t timeoutSeconds);

}  // namespace overlay
