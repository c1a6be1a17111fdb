// The mouse driver (interrupt 33h): presence, buttons and position in the
// driver's 640 x 350 coordinates.
#pragma once

#include <cstdint>

#include "platform/dos/dos.h"

namespace lib3d {

class Graphics;

class Mouse {
 public:
  explicit Mouse(Graphics* graphics_device) : graphics(graphics_device) {}

  // Driver function 0: `present` becomes FFFFh (-1) with a driver, 0 without.
  void Reset();
  // Function 5 for button 0 left, 1 right or 2 middle: 1 when that button is
  // down now (not the press count); 0 for any other button number.
  int16_t ButtonDown(int16_t button);
  // Function 3: buttons and position.
  void ReadState();
  // Stores the offset only while `offsetEnabled` is nonzero.
  void SetOffset(int16_t x, int16_t y);

  dos::REGS in{};
  dos::REGS out{};
  Graphics* graphics = nullptr;
  int16_t offsetEnabled = 0;
  int16_t offsetX = 0;
  int16_t offsetY = 0;
  int16_t present = 0;
  int16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  int16_t pressCount = 0;
  int16_t mouseX = 0;
  int16_t mouseY = 0;
  int16_t referenceX = -1;  // -1: unset
  int16_t referenceY = -1;
};

}  // namespace lib3d
