// The keyboard and its BIOS: the make and break codes the keyboard sends
// (what port 60h shows), the keyboard interrupt that keeps the shift flags and
// stores key words in the 15-key type-ahead buffer, the keyboard's typematic
// repeat, and the reading side of interrupt 16h. All state the BIOS keeps
// lives in the BIOS data area at its real offsets.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>

#include "platform/pc/bios_data_area.h"
#include "platform/pc/key_words.h"

namespace pc {

// The PC's power-on typematic setting: the first repeat after 500 ms, then
// 10.9 make codes a second while the last pressed key stays down.
constexpr uint64_t kTypematicDelayMs = 500;
constexpr uint64_t kTypematicRepeatsPer10s = 109;

class BiosKeyboard {
 public:
  explicit BiosKeyboard(BiosDataArea& data);

  // A key's make code (`extended`: sent after an E0h prefix) or break code
  // arrives. A make code for a key that is already down is ignored: while a
  // key is held, its repeats come from RunTypematic.
  void KeyDown(uint8_t scan, bool extended, uint64_t now_ms);
  void KeyUp(uint8_t scan, bool extended);
  // Sends the typematic repeats that are due by `now_ms`.
  void RunTypematic(uint64_t now_ms);

  // Port 60h: the last byte the keyboard sent (make code, or break code =
  // make | 80h). Reading it takes nothing away.
  uint8_t DataPort() const { return data_port_; }

  // Interrupt 16h. `enhanced` picks functions 10h-12h over 00h-02h. The
  // standard functions skip and drop the words of keys the old keyboard
  // did not have.
  std::optional<uint16_t> PeekKey(bool enhanced);  // 01h / 11h: the waiting word, kept
  std::optional<uint16_t> TakeKey(bool enhanced);  // 00h / 10h when a key waits
  uint8_t ShiftFlags() const;                      // 02h: 0040:0017
  bool TypeAheadEmpty() const { return !Head(); }
  uint16_t ExtendedShiftFlags() const;  // 12h: AH left/right Ctrl and Alt, AL 02h's

 private:
  struct Typematic {
    bool active = false;
    uint8_t scan = 0;
    bool extended = false;
    uint64_t pressed_ms = 0;
    uint64_t repeats_sent = 0;
  };

  // One make code, first or repeated: shift flags or a stored key word.
  void Make(uint8_t scan, bool extended);
  bool UpdateShiftFlags(uint8_t scan, bool extended, bool down);
  KeyModifier CurrentModifier() const;
  bool Store(uint16_t word);
  std::optional<uint16_t> Head() const;
  void DropHead();
  static uint16_t NextSlot(uint16_t slot);

  BiosDataArea& data_;
  // The keyboard's self-test passed code, the last byte it sent at power-on.
  uint8_t data_port_ = 0xAA;
  std::bitset<256> down_;  // bit (extended << 7) | make code
  Typematic typematic_;
};

}  // namespace pc
