// The graphics controller's write path as pure functions over all four planes
// at once.
//
// A plane word holds one byte per plane at the same offset: byte p of the
// word is plane p's byte. The latches, the set/reset colour and the masks are
// kept in the same shape, so every step of a CPU write is one 32-bit
// operation instead of a loop over the planes.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

// Data rotate register bits 3-4: how the source meets the latched byte.
enum class RasterOp : uint8_t { kReplace = 0, kAnd = 1, kOr = 2, kXor = 3 };

// Graphics mode register bits 0-1.
enum class WriteMode : uint8_t {
  kMode0 = 0,  // rotated CPU byte or set/reset colour, through the function and the bit mask
  kMode1 = 1,  // the latches are stored unchanged (fast copies inside video memory)
  kMode2 = 2,  // CPU bits 0-3 are a colour, each expanded to a whole plane byte
  kMode3 = 3,  // the set/reset colour, with the rotated CPU byte ANDed into the bit mask
};

// The same byte in every plane.
constexpr uint32_t ReplicateByte(uint8_t value) {
  return value * 0x01010101u;
}

namespace detail {

// Every 4-bit plane set widened, so that a register write or a write mode 2
// colour is one table lookup.
constexpr std::array<uint32_t, 16> MakeExpandedPlaneBits() {
  std::array<uint32_t, 16> table{};
  for (uint32_t planes = 0; planes < table.size(); ++planes) {
    const uint32_t one_per_byte =
        (planes & 1u) | ((planes & 2u) << 7) | ((planes & 4u) << 14) | ((planes & 8u) << 21);
    table[planes] = one_per_byte * 0xFFu;
  }
  return table;
}

inline constexpr std::array<uint32_t, 16> kExpandedPlaneBits = MakeExpandedPlaneBits();

}  // namespace detail

// Bits 0-3 of `planes` (a colour, or a plane mask) widened so that plane p's
// byte is FFh when bit p is set and 00h otherwise.
constexpr uint32_t ExpandPlaneBits(uint8_t planes) {
  return detail::kExpandedPlaneBits[planes & 0x0Fu];
}

// The data rotator turns the CPU byte right before it reaches the planes.
constexpr uint8_t RotateRight(uint8_t value, uint8_t count) {
  const unsigned n = count & 7u;
  return static_cast<uint8_t>((value >> n) | (value << ((8u - n) & 7u)));
}

// Replace is what nearly all drawing uses: tested first, the others stay
// off the hot path.
constexpr uint32_t ApplyRasterOp(RasterOp op, uint32_t source, uint32_t latches) {
  if (op == RasterOp::kReplace) [[likely]] {
    return source;
  }
  switch (op) {
    case RasterOp::kAnd:
      return source & latches;
    case RasterOp::kOr:
      return source | latches;
    case RasterOp::kXor:
      return source ^ latches;
    case RasterOp::kReplace:
      break;
  }
  return source;
}

// Bits set in `mask` come from `chosen`, the others from `kept`.
constexpr uint32_t SelectBits(uint32_t mask, uint32_t chosen, uint32_t kept) {
  return (chosen & mask) | (kept & ~mask);
}

// The register state a CPU write depends on, derived from the stored register
// bytes whenever one of them is written.
struct WriteState {
  WriteMode mode = WriteMode::kMode0;
  RasterOp op = RasterOp::kReplace;
  uint8_t rotate = 0;
  uint32_t set_reset = 0;         // set/reset colour, expanded
  uint32_t enable_set_reset = 0;  // planes that take set/reset in write mode 0, expanded
  uint32_t bit_mask = 0xFFFFFFFFu;
  uint32_t map_mask = 0xFFFFFFFFu;  // sequencer map mask, expanded
};

constexpr uint32_t WriteMode0Planes(const WriteState& s, uint8_t cpu, uint32_t latches) {
  const uint32_t rotated = ReplicateByte(RotateRight(cpu, s.rotate));
  const uint32_t source = SelectBits(s.enable_set_reset, s.set_reset, rotated);
  return SelectBits(s.bit_mask, ApplyRasterOp(s.op, source, latches), latches);
}

constexpr uint32_t WriteMode2Planes(const WriteState& s, uint8_t cpu, uint32_t latches) {
  const uint32_t source = ExpandPlaneBits(cpu);
  return SelectBits(s.bit_mask, ApplyRasterOp(s.op, source, latches), latches);
}

constexpr uint32_t WriteMode3Planes(const WriteState& s, uint8_t cpu, uint32_t latches) {
  const uint32_t mask = s.bit_mask & ReplicateByte(RotateRight(cpu, s.rotate));
  return SelectBits(mask, ApplyRasterOp(s.op, s.set_reset, latches), latches);
}

// What a CPU write of `cpu` offers to the four planes, given the latches.
constexpr uint32_t WrittenPlanes(const WriteState& s, uint8_t cpu, uint32_t latches) {
  switch (s.mode) {
    case WriteMode::kMode1:
      return latches;
    case WriteMode::kMode2:
      return WriteMode2Planes(s, cpu, latches);
    case WriteMode::kMode3:
      return WriteMode3Planes(s, cpu, latches);
    case WriteMode::kMode0:
      break;
  }
  return WriteMode0Planes(s, cpu, latches);
}

// The map mask decides which planes take the written bytes; the others keep
// what they held.
constexpr uint32_t StorePlanes(const WriteState& s, uint32_t written, uint32_t stored) {
  return SelectBits(s.map_mask, written, stored);
}

// The planes a write offers, with the write mode 0 case of set/reset on
// every plane (how all drawing fills) taken first: there the CPU byte is
// not looked at, so neither rotated nor replicated.
[[gnu::always_inline]] constexpr uint32_t FastWrittenPlanes(const WriteState& s, uint8_t cpu,
                                                            uint32_t latches) {
  if (s.mode != WriteMode::kMode0) return WrittenPlanes(s, cpu, latches);
  if (s.enable_set_reset == 0xFFFFFFFFu) [[likely]] {
    return SelectBits(s.bit_mask, ApplyRasterOp(s.op, s.set_reset, latches), latches);
  }
  return WriteMode0Planes(s, cpu, latches);
}

// What a write of `cpu` made right after a read of the same byte does to
// it. With the latches equal to the stored planes and the CPU byte fixed,
// every operand but the stored bits is a constant, so each stored bit
// becomes 0, 1, itself or its inverse: (stored & keep) ^ flip. The two
// words are read off the write path itself at stored = 0 and stored = all
// ones, so they agree with it in every mode, function and mask.
struct ExchangeEffect {
  uint32_t keep = 0;
  uint32_t flip = 0;
};

[[gnu::always_inline]] constexpr ExchangeEffect EffectOfExchange(const WriteState& s, uint8_t cpu) {
  const uint32_t from_zero = StorePlanes(s, FastWrittenPlanes(s, cpu, 0), 0);
  const uint32_t from_ones = StorePlanes(s, FastWrittenPlanes(s, cpu, 0xFFFFFFFFu), 0xFFFFFFFFu);
  return {from_zero ^ from_ones, from_zero};
}

}  // namespace pc
