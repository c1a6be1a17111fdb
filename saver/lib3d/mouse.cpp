/*
 * Queries the mouse driver through its interrupt and copies the returned registers into the
 * object's fields.
 */
#include "saver/lib3d/mouse.h"

namespace lib3d {
namespace {

constexpr int kMouseDriver = 0x33;
constexpr int16_t kButtonCount = 3;

}  // namespace

void Mouse::Reset() {
  dos::REGS regs{};
  regs.x.ax = 0;
  dos::int86(kMouseDriver, &regs, &regs);
  present = static_cast<int16_t>(regs.x.ax);
}

// The driver is called before the number is checked, so even an unknown button refreshes the state
// and position. With `buttons` 5, button 2 gives 1 and button 1 gives 0.
int16_t Mouse::ButtonDown(int16_t button) {
  in.x.ax = 5;
  in.x.bx = static_cast<uint16_t>(button);
  dos::int86(kMouseDriver, &in, &out);
  buttons = static_cast<int16_t>(out.x.ax);
  pressCount = static_cast<int16_t>(out.x.bx);
  mouseX = static_cast<int16_t>(out.x.cx);
  mouseY = static_cast<int16_t>(out.x.dx);
  if (button < 0 || button >= kButtonCount) {
    return 0;
  }
  return (buttons >> button) & 1;
}

void Mouse::ReadState() {
  dos::REGS regs{};
  regs.x.ax = 3;
  dos::int86(kMouseDriver, &regs, &regs);
  // Keeps the left and right bits only; bit 2 is cleared here.
  buttons = static_cast<int16_t>(regs.x.bx & 3);
  mouseX = static_cast<int16_t>(regs.x.cx);
  mouseY = static_cast<int16_t>(regs.x.dx);
}

void Mouse::SetOffset(int16_t x, int16_t y) {
  if (offsetEnabled != 0) {
    offsetX = x;
    offsetY = y;
  }
}

}  // namespace lib3d
