// The BIOS data area at 0040:0000, the 256 bytes the BIOS keeps its state in.
// Programs read it directly (the COM port table, the keyboard flags), so the
// BIOS pieces of this machine keep their state here too, at the real offsets.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

// Offsets within segment 0040h.
enum BiosDataOffset : uint16_t {
  kComPortTable = 0x00,    // 4 words: base I/O address of COM1..COM4, 0 when absent
  kShiftFlags = 0x17,      // bit 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt
  kShiftFlags2 = 0x18,     // bit 0 left Ctrl, 1 left Alt
  kKeyBufferHead = 0x1A,   // word: offset of the oldest key in the type-ahead buffer
  kKeyBufferTail = 0x1C,   // word: offset where the next key goes
  kKeyBufferFirst = 0x1E,  // 16 words of type-ahead buffer, 1Eh..3Dh
  kKeyBufferLimit = 0x3E,  // one past the buffer
  kBreakFlag = 0x71,       // bit 7 set by Ctrl+Break
  kKeyboardStatus = 0x96,  // bit 2 right Ctrl, 3 right Alt, 4 enhanced keyboard installed
};

class BiosDataArea {
 public:
  // Offsets 0..FFh; others read FFh and ignore writes.
  uint8_t Read(uint16_t offset) const;
  void Write(uint16_t offset, uint8_t value);
  // Little-endian words, as the BIOS stores them.
  uint16_t ReadWord(uint16_t offset) const;
  void WriteWord(uint16_t offset, uint16_t value);

  bool Bit(uint16_t offset, uint8_t mask) const { return (Read(offset) & mask) != 0; }
  void SetBit(uint16_t offset, uint8_t mask, bool on);

 private:
  std::array<uint8_t, 0x100> bytes_{};
};

}  // namespace pc
