/*
 * Keeps the pointer position and button states the host reports through Move and SetButton, and
 * answers the program's queries from them. Each press is stored with the position current at that
 * moment, so a move must be reported before the press that follows it.
 */
#include "platform/pc/mouse_driver.h"

#include <algorithm>

namespace pc {

namespace {

constexpr uint16_t kDriverPresent = 0xFFFF;
constexpr uint16_t kReportedButtons = 2;  // a two-button Microsoft mouse

uint16_t Clamp(int value, int limit) {
  // The limit is exclusive: with 640, an x of 700 becomes 639 and -5 becomes 0.
  return static_cast<uint16_t>(std::clamp(value, 0, limit - 1));
}

}  // namespace

MouseDriver::Reset MouseDriver::ResetDriver() {
  presses_ = {};
  return {kDriverPresent, kReportedButtons};
}

MouseDriver::State MouseDriver::ReadState() const {
  return {buttons_, x_, y_};
}

MouseDriver::PressInfo MouseDriver::ReadPressInfo(uint16_t button) {
  if (button >= kButtons) return {buttons_, 0, 0, 0};
  const Presses presses = presses_[button];
  // Only the count is cleared; the last press position is reported again until a new press.
  presses_[button].count = 0;
  return {buttons_, presses.count, presses.x, presses.y};
}

void MouseDriver::Move(int x, int y) {
  x_ = Clamp(x, host::kScreenWidth);
  y_ = Clamp(y, host::kScreenHeight);
}

void MouseDriver::SetButton(host::MouseButton button, bool down) {
  const auto index = static_cast<uint8_t>(button);
  if (index >= kButtons) return;
  const auto bit = static_cast<uint16_t>(1u << index);
  // A repeated down report for a held button counts no new press.
  if (down && (buttons_ & bit) == 0) {
    Presses& presses = presses_[index];
    presses.count = static_cast<uint16_t>(presses.count + 1);
    presses.x = x_;
    presses.y = y_;
  }
  buttons_ = static_cast<uint16_t>(down ? buttons_ | bit : buttons_ & ~bit);
}

}  // namespace pc
