// Keys through the BIOS keyboard service (interrupt 16h), one combined code
// per key for the program's key table.
#pragma once

#include <cstdint>

namespace lib3d {

// Modifier flags as `modifiers` holds them; shifted left by 8 in `combined`.
constexpr uint16_t kShiftFlag = 0x0400;
constexpr uint16_t kCtrlFlag = 0x0800;
constexpr uint16_t kAltFlag = 0x1000;

class Keyboard {
 public:
  // 1 when a key waits (it stays in the buffer); refreshes `modifiers`.
  int16_t Poll();
  // Takes one key and throws away every further key waiting, so that key
  // repeat does not queue up commands. Waits when no key is there.
  uint32_t Read();
  uint32_t GetCode() const { return combined; }

  uint16_t key = 0;        // BIOS key word: scan code high, character low
  uint16_t modifiers = 0;  // as of the last Poll
  uint32_t combined = 0;   // a printable character alone, else modifiers << 8 | key
};

}  // namespace lib3d
