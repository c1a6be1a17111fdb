/*
 * Puts up one limit message at a time and takes it down after a count of frames or on request. A
 * nonzero limitFramesLeft marks a message as shown and makes ShowLimitMessage return early.
 * Erasing prints the stored text again at the stored x and y, so these must not change in between.
 */
#include "saver/overlay/limit_message.h"

#include <cstdio>

#include "platform/bgi/graphics.h"
#include "platform/dos/dos.h"
#include "saver/overlay/overlay_text.h"

namespace overlay {

LimitMessageState LimitMessage;

namespace {

constexpr int16_t kCentreX = 320;
constexpr int16_t kMessageY = 5;
constexpr unsigned kBeep_hz = 200;
constexpr unsigned kBeep_ms = 20;

void DiscardWaitingKeys() {
  while (dos::kbhit() != 0) {
    dos::getch();
  }
}

}  // namespace

void ShowLimitMessage(int16_t isMaximum, const char* name) {
  LimitMessageState& m = LimitMessage;
  if (m.limitFramesLeft != 0) {
    return;
  }
  std::snprintf(m.text, sizeof m.text, isMaximum != 0 ? "Maximum %s" : "Minimum %s", name);
  SetTextStyle();
  // Centred, starting at an even x.
  m.x = static_cast<int16_t>(kCentreX - bgi::textwidth(m.text) / 2);
  // A text 103 wide gives 320 - 51 = 269, moved left to 268.
  if (m.x % 2 != 0) {
    --m.x;
  }
  m.y = kMessageY;
  PrintOnBothPages(lib3d::TheGraphics(), m.x, m.y, kLabel, m.text);
  DiscardWaitingKeys();
  dos::sound(kBeep_hz);
  dos::delay(kBeep_ms);
  dos::nosound();
  m.limitFramesLeft = kLimitMessageFrames;
  DiscardWaitingKeys();
}

void EraseLimitMessage() {
  SetTextStyle();
  PrintOnBothPages(lib3d::TheGraphics(), LimitMessage.x, LimitMessage.y, kErase, LimitMessage.text);
}

void CountDownLimitMessage() {
  // The first test keeps an idle count at 0 instead of letting it run negative.
  if (LimitMessage.limitFramesLeft != 0 && --LimitMessage.limitFramesLeft == 0) {
    EraseLimitMessage();
  }
}

void DropLimitMessage() {
  if (LimitMessage.limitFramesLeft != 0) {
    LimitMessage.limitFramesLeft = 0;
    EraseLimitMessage();
  }
}

}  // namespace overlay
