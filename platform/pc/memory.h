// Real-mode memory as the program addresses it: segment and offset.
//
// Linear addresses A0000h..AFFFFh reach the VGA planes (so page 1 at A800:0000
// is plane offset 8000h) and 00400h..004FFh the BIOS data area. Reads that
// nothing answers give FFh, writes to them are ignored.
//
// The video window is routed inline: every frame makes thousands of
// read-modify-write cycles there, so that path is a range check and the
// card's inline access through a cached pointer, forced inline into every
// caller.
#pragma once

#include <cstdint>

#include "platform/pc/machine_vga.h"
#include "platform/pc/vga.h"

namespace pc {

namespace detail {

constexpr uint32_t kVideoWindow = 0xA0000;
constexpr uint32_t kVideoWindowBytes = 0x10000;

// segment x 16 + offset, wrapping at 1 MB as the 8086's 20 address lines do.
inline uint32_t LinearAddress(uint16_t segment, uint16_t offset) {
  return ((static_cast<uint32_t>(segment) << 4) + offset) & 0xFFFFFu;
}

inline bool InVideoWindow(uint32_t linear) {
  return linear - kVideoWindow < kVideoWindowBytes;
}
inline uint16_t VideoOffset(uint32_t linear) {
  return static_cast<uint16_t>(linear - kVideoWindow);
}

// Everything outside the video window.
uint8_t ReadOtherMemory(uint32_t linear);
void WriteOtherMemory(uint32_t linear, uint8_t value);

}  // namespace detail

[[gnu::always_inline]] inline uint8_t peekb(uint16_t segment, uint16_t offset) {
  const uint32_t linear = detail::LinearAddress(segment, offset);
  if (detail::InVideoWindow(linear)) return detail::MachineVga().Read(detail::VideoOffset(linear));
  return detail::ReadOtherMemory(linear);
}

[[gnu::always_inline]] inline void pokeb(uint16_t segment, uint16_t offset, uint8_t value) {
  const uint32_t linear = detail::LinearAddress(segment, offset);
  if (detail::InVideoWindow(linear)) {
    detail::MachineVga().Write(detail::VideoOffset(linear), value);
  } else {
    detail::WriteOtherMemory(linear, value);
  }
}

// Little-endian words; the high byte's offset wraps within the segment.
inline uint16_t peek(uint16_t segment, uint16_t offset) {
  const uint8_t low = peekb(segment, offset);
  const uint8_t high = peekb(segment, static_cast<uint16_t>(offset + 1));
  return static_cast<uint16_t>(low | (high << 8));
}

inline void poke(uint16_t segment, uint16_t offset, uint16_t value) {
  pokeb(segment, offset, static_cast<uint8_t>(value));
  pokeb(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
}

// The x86 exchange of a register with a byte: a read (which, in the video
// window, loads the VGA latches) followed by a write of `value` to the same
// byte. Returns the byte read. The address is worked out and routed once
// for both halves.
[[gnu::always_inline]] inline uint8_t xchgb(uint16_t segment, uint16_t offset, uint8_t value) {
  const uint32_t linear = detail::LinearAddress(segment, offset);
  if (detail::InVideoWindow(linear)) {
    return detail::MachineVga().Exchange(detail::VideoOffset(linear), value);
  }
  const uint8_t old = detail::ReadOtherMemory(linear);
  detail::WriteOtherMemory(linear, value);
  return old;
}

// `count` exchanges of `value` with the bytes from segment:offset up (the
// offset wrapping within the segment), leaving memory and the latches as
// that many xchgb calls would. A run inside the video window goes to the
// card in one piece.
void xchgb_run(uint16_t segment, uint16_t offset, uint32_t count, uint8_t value);

// `rows` runs of `count` exchanges, each run starting `stride` bytes after
// the one before within the segment: a box of bytes, as that many xchgb_run
// calls in order would leave it. A box inside the video window goes to the
// card in one piece.
void xchgb_rows(uint16_t segment, uint16_t offset, uint32_t count, uint32_t rows, uint16_t stride,
                uint8_t value);

// A box of exchanges inside the video window whose rows' first and last
// bytes are made under bit masks of their own and the bytes between under
// FFh (Vga::ExchangeEdgedRows), in one piece. False, changing nothing, for
// a box that does not lie in the window in one piece, or whose rows could
// overlap; the caller then sends each mask and makes each column box.
bool xchgb_edged_rows(uint16_t segment, uint16_t offset, uint32_t bytes, uint32_t rows,
                      uint16_t stride, uint8_t left_mask, uint8_t right_mask, uint8_t value);

}  // namespace pc
