// The mouse driver (interrupt 33h) in the 640 x 350 graphics mode's
// coordinates: reset (function 0), position and buttons (3), button press
// information (5). The host reports the pointer and its buttons.
#pragma once

#include <array>
#include <cstdint>

#include "platform/host/host.h"

namespace pc {

class MouseDriver {
 public:
  static constexpr int kButtons = 3;  // left, right, middle

  struct Reset {
    uint16_t present;  // FFFFh: a driver and a mouse are installed
    uint16_t buttons;
  };
  struct State {
    uint16_t buttons;  // bit 0 left, bit 1 right, bit 2 middle
    uint16_t x, y;
  };
  struct PressInfo {
    uint16_t buttons;  // all buttons now, as State
    uint16_t presses;  // of the asked button since the last call for it
    uint16_t x, y;     // where it was last pressed
  };

  // Function 0: forgets the counted presses. The position stays where the
  // host's pointer is.
  Reset ResetDriver();
  State ReadState() const;                   // function 3
  PressInfo ReadPressInfo(uint16_t button);  // function 5: the count starts again

  // The host's side. Positions are clamped to the screen.
  void Move(int x, int y);
  void SetButton(host::MouseButton button, bool down);

 private:
  struct Presses {
    uint16_t count = 0;
    uint16_t x = 0, y = 0;
  };

  uint16_t buttons_ = 0;
  uint16_t x_ = host::kScreenWidth / 2;
  uint16_t y_ = host::kScreenHeight / 2;
  std::array<Presses, kButtons> presses_{};
};

}  // namespace pc
