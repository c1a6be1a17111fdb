// The limit message: "Maximum %s" or "Minimum %s" centred at the top of the
// current viewport, with a short beep, when a command is refused at a
// limit. It stays for 20 frames, and gives way at once to the next command.
#pragma once

#include <cstdint>

namespace overlay {

struct LimitMessageState {
  char text[60] = {};
  int16_t x = 0;
  int16_t y = 0;
  int16_t limitFramesLeft = 0;  // 0: no message on the screen
};

extern LimitMessageState LimitMessage;

inline constexpr int16_t kLimitMessageFrames = 20;

// Shows the message for `name` on both pages and beeps 200 Hz for 20 ms,
// discarding the keys that wait before and after the beep. Nothing while
// another message is shown.
void ShowLimitMessage(int16_t isMaximum, const char* name);
// Draws the message again in the background colour on both pages.
void EraseLimitMessage();
// At the start of a frame: one frame less, and erased when none is left.
void CountDownLimitMessage();
// A command arrived: a message still shown is erased at once.
void DropLimitMessage();

}  // namespace overlay
