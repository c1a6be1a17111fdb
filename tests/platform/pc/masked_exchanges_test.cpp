// Strings of masked (or coloured) exchanges against the OUTs and XCHGs they
// stand for: the same register state, display start, colours, bit masks and
// bytes on two fresh machines, one through MaskedExchanges or
// ColouredExchanges, one through outport and xchgb, must leave the same
// planes, latches, shown-page flag and graphics controller.
#include "platform/pc/masked_exchanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/pc/coloured_exchanges.h"
#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/ports.h"

namespace pc {
namespace {

struct CardState {
  const char* name;
  uint8_t mode;  // graphics mode register
  uint8_t data_rotate;
  uint8_t enable_set_reset;
  uint8_t set_reset;
  uint8_t map_mask;
  uint8_t cpu;
};

constexpr CardState kStates[] = {
    {"solid colour, replace", 0x00, 0x00, 0x0F, 0x0B, 0x0F, 0xFF},
    {"colour 0, replace", 0x00, 0x00, 0x0F, 0x00, 0x0F, 0xFF},
    {"colour 0, replace, planes 1 and 2", 0x00, 0x00, 0x0F, 0x00, 0x06, 0xFF},
    {"solid colour, xor", 0x00, 0x18, 0x0F, 0x06, 0x0F, 0xFF},
    {"solid colour, and, planes 0 and 3", 0x00, 0x08, 0x0F, 0x05, 0x09, 0xFF},
    {"solid colour, or", 0x00, 0x10, 0x0F, 0x0A, 0x0F, 0x00},
    {"cpu byte rotated, set/reset on two planes", 0x00, 0x1B, 0x05, 0x0F, 0x0F, 0x96},
    {"write mode 1", 0x01, 0x00, 0x00, 0x00, 0x0F, 0xA5},
    {"write mode 2", 0x02, 0x10, 0x00, 0x00, 0x0E, 0x0B},
    {"write mode 3", 0x03, 0x0A, 0x00, 0x07, 0x0F, 0xC3},
};

// A bit mask (is_mask) or an exchange at `value`; a run when count > 1,
// a column of `count` bytes `stride` apart when stride is not 0; when
// `packed` holds writes (offset | mask << 16), those, each under its mask,
// said to lie from their lowest offset to their highest unless `unspanned`;
// a column `hidden` is sent as one off the shown page where it is.
struct Step {
  bool is_mask;
  uint16_t value;
  uint32_t count = 1;
  uint16_t stride = 0;
  std::vector<uint32_t> packed = {};
  bool unspanned = false;
  bool hidden = false;
};

MaskedExchanges::OffsetRange SpanOf(const Step& step) {
  if (step.unspanned) {
    return {};
  }
  uint32_t lowest = 0xFFFF;
  uint32_t highest = 0;
  for (const uint32_t write : step.packed) {
    lowest = std::min(lowest, write & 0xFFFF);
    highest = std::max(highest, write & 0xFFFF);
  }
  return {lowest, highest - lowest + 1};
}

struct Script {
  const char* name;
  uint16_t segment;
  std::vector<Step> steps;
};

const Script kScripts[] = {
    {"nothing", 0xA000, {}},
    {"a mask and no byte", 0xA000, {{true, 0x3C}}},
    {"bytes under the card's own mask", 0xA000, {{false, 0x0123}, {false, 0x0124}}},
    {"spans on the shown page",
     0xA000,
     {{true, 0x1F},
      {false, 0x0500},
      {true, 0xFF},
      {false, 0x0501, 6},
      {true, 0xE0},
      {false, 0x0507},
      {true, 0x80},
      {false, 0x0550}}},
    {"page 1, the same byte twice", 0xA800, {{true, 0x42}, {false, 0x1000}, {false, 0x1000}}},
    {"page 1 beyond the window", 0xA800, {{true, 0x81}, {false, 0x7FFF}, {false, 0x8000}}},
    {"into the window from below", 0x9FFF, {{true, 0xF0}, {false, 0x0008, 16}}},
    {"a run wrapping in its segment", 0xA000, {{true, 0xFF}, {false, 0xFFFE, 4}}},
    {"across the end of page 0",
     0xA000,
     {{true, 0x0F}, {false, 28000 - 2, 4}, {false, 0x0501}, {false, 0x8000 + 28000 - 1, 2}}},
    {"low memory, wrapping at 1 MB", 0xFFFF, {{true, 0x55}, {false, 0x0400, 3}}},
    {"columns across the end of page 0 and of the segment",
     0xA000,
     {{true, 0x20}, {false, 28000 - 3 * 80, 6, 80}, {true, 0x04}, {false, 0xFF00, 5, 80}}},
    {"a column of page 1 leaving the window", 0xA800, {{true, 0x81}, {false, 0x7E00, 9, 80}}},
    {"columns between the pages, then a byte",
     0xA000,
     {{true, 0x24},
      {false, 29300, 40, 80, {}, false, true},
      {true, 0x01},
      {false, 29301, 3, 80, {}, false, true},
      {false, 29300}}},
    {"a column across the end of page 0, said to be off the shown page where it is",
     0xA000,
     {{true, 0x10}, {false, 28000 - 160, 5, 80, {}, false, true}}},
    {"packed writes, then a byte under the last one's mask",
     0xA000,
     {{true, 0x11},
      {false, 0, 0, 0, {0x3C0500, 0xFF0501, 0x810500, 0x010501}},
      {false, 0x0502}}},
    {"packed writes across the end of page 0 and of the segment",
     0xA000,
     {{false, 0, 0, 0, {0x0F0000 | (28000 - 1), 0xF00000 | 28000, 0x08FFFF, 0x800000, 0x42FFFF}}}},
    {"packed writes off the shown page, said to lie anywhere",
     0xA800,
     {{false, 0, 0, 0, {0x3C1000, 0x811050, 0x0F1000}, true}}},
    {"packed writes with the shown page inside their span",
     0xA000,
     {{false, 0, 0, 0, {0x0F9000, 0xF00010, 0x80A000}}}},
    {"packed writes of page 1 leaving the window",
     0xA800,
     {{false, 0, 0, 0, {0x187FFF, 0xE78000, 0x5A7FFE}}, {true, 0x99}, {false, 0x7FFF}}},
};

struct Card {
  std::vector<uint32_t> planes;
  uint32_t latches = 0;
  bool shown_written = false;
  uint8_t graphics_index = 0;
  uint8_t bit_mask = 0;
  uint8_t set_reset = 0;
};

// Distinct bytes in every plane, latches loaded from one of them, the state
// under test, the flag cleared.
void Prepare(const CardState& s, uint16_t display_start) {
  ResetMachine();
  for (uint8_t plane = 0; plane < 4; ++plane) {
    outport(0x3C4, static_cast<uint16_t>((1 << plane) << 8 | 0x02));
    for (uint32_t at = 0; at < kPlaneBytes; at += 3) {
      pokeb(0xA000, static_cast<uint16_t>(at), static_cast<uint8_t>(at * (plane + 5) >> 2));
    }
  }
  peekb(0xA000, 0x0777);
  outport(0x3CE, static_cast<uint16_t>(s.mode << 8 | 0x05));
  outport(0x3CE, static_cast<uint16_t>(s.data_rotate << 8 | 0x03));
  outport(0x3CE, static_cast<uint16_t>(s.enable_set_reset << 8 | 0x01));
  outport(0x3CE, static_cast<uint16_t>(s.set_reset << 8 | 0x00));
  outport(0x3CE, 0x6608);  // a bit mask of the card's own for bytes before the first mask
  outport(0x3C4, static_cast<uint16_t>(s.map_mask << 8 | 0x02));
  outportb(0x3CE, 0x04);  // another register selected: a mask sent must select index 8
  TheMachine().vga().SetDisplayStart(display_start);
  host::Picture picture;
  TheMachine().vga().ScanOut(picture);
}

Card Take() {
  const Vga& vga = TheMachine().vga();
  Card card;
  for (uint32_t at = 0; at < kPlaneBytes; ++at) {
    uint32_t word = 0;
    for (int plane = 0; plane < 4; ++plane) {
      word |= static_cast<uint32_t>(vga.PlaneByte(plane, static_cast<uint16_t>(at))) << (8 * plane);
    }
    card.planes.push_back(word);
  }
  card.latches = vga.Latches();
  card.shown_written = vga.ShownPageWritten();
  card.graphics_index = vga.ReadGraphicsIndex();
  card.bit_mask = vga.GraphicsRegisterValue(kBitMask);
  card.set_reset = vga.GraphicsRegisterValue(kSetReset);
  return card;
}

void ExpectAlike(const Card& fast, const Card& plain) {
  EXPECT_EQ(fast.planes, plain.planes);
  EXPECT_EQ(fast.latches, plain.latches);
  EXPECT_EQ(fast.shown_written, plain.shown_written);
  EXPECT_EQ(fast.graphics_index, plain.graphics_index);
  EXPECT_EQ(fast.bit_mask, plain.bit_mask);
  EXPECT_EQ(fast.set_reset, plain.set_reset);
}

constexpr uint16_t kDisplayStarts[] = {0x0000, 0x8000, 0x0500};

TEST(MaskedExchanges, LeaveTheCardAsThePlainOutsAndExchanges) {
  for (const CardState& s : kStates) {
    for (const Script& script : kScripts) {
      for (const uint16_t display_start : kDisplayStarts) {
        SCOPED_TRACE(testing::Message()
                     << s.name << ", " << script.name << ", page at " << display_start);
        Prepare(s, display_start);
        {
          MaskedExchanges out(script.segment, s.cpu);
          for (const Step& step : script.steps) {
            if (step.is_mask) {
              out.SetBitMask(static_cast<uint8_t>(step.value));
            } else if (!step.packed.empty()) {
              out.ExchangeMasked(step.packed.data(), static_cast<uint32_t>(step.packed.size()),
                                 SpanOf(step));
            } else if (step.hidden && out.Hides({step.value, (step.count - 1) * step.stride + 1})) {
              out.ExchangeHiddenColumn(step.value, step.count, step.stride);
            } else if (step.stride != 0) {
              out.ExchangeColumn(step.value, step.count, step.stride);
            } else if (step.count == 1) {
              out.Exchange(step.value);
            } else {
              out.ExchangeRun(step.value, step.count);
            }
          }
        }
        const Card fast = Take();
        Prepare(s, display_start);
        for (const Step& step : script.steps) {
          if (step.is_mask) {
            outport(0x3CE, static_cast<uint16_t>(step.value << 8 | 0x08));
            continue;
          }
          for (const uint32_t write : step.packed) {
            outport(0x3CE, static_cast<uint16_t>((write >> 16) << 8 | 0x08));
            xchgb(script.segment, static_cast<uint16_t>(write), s.cpu);
          }
          const uint16_t apart = step.stride != 0 ? step.stride : 1;
          for (uint32_t i = 0; i < step.count; ++i) {
            xchgb(script.segment, static_cast<uint16_t>(step.value + i * apart), s.cpu);
          }
        }
        ExpectAlike(fast, Take());
      }
    }
  }
}

// A span of one byte or two in one call: within the window off the shown
// page, at its ends, beyond the window and across the end of the segment.
struct ShortSpan {
  const char* name;
  uint16_t segment;
  uint16_t offset;
  uint8_t first_mask;
  uint8_t second_mask;
  uint32_t second;
};

constexpr ShortSpan kShortSpans[] = {
    {"one byte, the second mask unused", 0xA000, 0x2000, 0x18, 0xE7, 0},
    {"two bytes", 0xA800, 0x1000, 0x07, 0xC0, 1},
    {"one byte below the end of page 0", 0xA000, 28000 - 1, 0x3C, 0xFF, 0},
    {"two bytes across the end of page 0", 0xA000, 28000 - 1, 0x01, 0x80, 1},
    {"two bytes across the end of page 1's window", 0xA800, 0x7FFF, 0x0F, 0xF0, 1},
    {"one byte at the end of the segment", 0xA000, 0xFFFF, 0x81, 0x42, 0},
    {"two bytes wrapping in the segment", 0xA000, 0xFFFF, 0x1E, 0xF8, 1},
};

TEST(MaskedExchanges, OneOrTwoLeaveTheCardAsThePlainOutsAndExchanges) {
  for (const CardState& s : kStates) {
    for (const ShortSpan& span : kShortSpans) {
      for (const uint16_t display_start : kDisplayStarts) {
        SCOPED_TRACE(testing::Message()
                     << s.name << ", " << span.name << ", page at " << display_start);
        Prepare(s, display_start);
        {
          MaskedExchanges out(span.segment, s.cpu);
          out.ExchangeOneOrTwo(span.offset, span.first_mask, span.second_mask, span.second);
        }
        const Card fast = Take();
        Prepare(s, display_start);
        outport(0x3CE, static_cast<uint16_t>(span.first_mask << 8 | 0x08));
        xchgb(span.segment, span.offset, s.cpu);
        if (span.second != 0) {
          outport(0x3CE, static_cast<uint16_t>(span.second_mask << 8 | 0x08));
          xchgb(span.segment, static_cast<uint16_t>(span.offset + 1), s.cpu);
        }
        ExpectAlike(fast, Take());
      }
    }
  }
}

// The offsets that skip the window and shown-page checks: inside the
// window, off the shown page, the longer stretch where there are two.
TEST(MaskedExchanges, HiddenOffsetsAreTheLongestStretchInTheWindowOffTheShownPage) {
  struct Case {
    uint16_t segment;
    uint16_t display_start;
    uint16_t first;
    uint32_t count;
  };
  constexpr Case kCases[] = {
      {0xA000, 0x0000, 28000, 0x10000 - 28000},          // page 0 shown: all above it
      {0xA000, 0x8000, 0x0000, 0x8000},                  // page 1 shown: page 0 beats the top
      {0xA800, 0x0000, 0x0000, 0x8000},                  // page 1 while page 0 is shown
      {0xA800, 0x8000, 28000, 0x8000 - 28000},           // above page 1, below the window's end
      {0x9800, 0x0000, 0x8000 + 28000, 0x8000 - 28000},  // the window from halfway up
      {0x9000, 0x0000, 0, 0},                            // ends where the window starts
      {0xB000, 0x0000, 0, 0},                            // starts where it ends
      {0xFFFF, 0x0000, 0, 0},                            // wraps at 1 MB to low memory
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.segment << " page at " << c.display_start);
    const MaskedExchanges::OffsetRange range =
        MaskedExchanges::HiddenOffsets(c.segment, c.display_start);
    EXPECT_EQ(range.count, c.count);
    if (c.count != 0) {
      EXPECT_EQ(range.first, c.first);
    }
  }
}

// A span passes for hidden exactly when each of its offsets lies in the
// stretch, at either end of it and on either side of the shown page.
TEST(MaskedExchanges, HidesSpansOnlyWhenEveryOffsetIsHidden) {
  for (const uint16_t segment : {uint16_t{0xA000}, uint16_t{0xA800}}) {
    for (const uint16_t display_start : kDisplayStarts) {
      SCOPED_TRACE(testing::Message() << std::hex << segment << " page at " << display_start);
      Prepare(kStates[0], display_start);
      const MaskedExchanges out(segment, 0xFF);
      const MaskedExchanges::OffsetRange hidden =
          MaskedExchanges::HiddenOffsets(segment, display_start);
      const uint32_t end = hidden.first + hidden.count;
      for (const uint32_t first : {hidden.first - 1, hidden.first, hidden.first + 1, end - 81,
                                   end - 2, end - 1, end}) {
        for (const uint32_t count : {1u, 2u, 81u}) {
          if (first > 0xFFFF) continue;  // below offset 0
          bool every = true;
          for (uint32_t at = first; at < first + count; ++at) {
            every = every && at >= hidden.first && at < end;
          }
          EXPECT_EQ(out.Hides({first, count}), every) << first << " + " << count;
        }
      }
    }
  }
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

// Exchanges each sent after its own set/reset colour and bit mask.
struct ColouredByte {
  uint16_t offset;
  uint8_t colour;
  uint8_t mask;
};

struct ColouredScript {
  const char* name;
  uint16_t segment;
  std::vector<ColouredByte> bytes;
};

const ColouredScript kColouredScripts[] = {
    {"nothing", 0xA800, {}},
    {"the shown page", 0xA000, {{0x0500, 0x0C, 0x80}, {0x0501, 0x03, 0x11}, {0x1234, 0x0F, 0xFF}}},
    {"page 1, one byte twice in two colours", 0xA800, {{0x1000, 0x05, 0x42}, {0x1000, 0x0A, 0x18}}},
    {"colour bytes with their high bits set", 0xA800, {{0x2000, 0xF3, 0x01}, {0x2001, 0x9E, 0x80}}},
    {"page 1 beyond the window", 0xA800, {{0x7FFF, 0x06, 0x81}, {0x8000, 0x09, 0x24}}},
    {"across the end of page 0", 0xA000, {{28000 - 1, 0x01, 0x01}, {28000, 0x0E, 0x80}}},
    {"low memory, wrapping at 1 MB", 0xFFFF, {{0x0400, 0x07, 0x55}, {0x0010, 0x02, 0x10}}},
};

TEST(ColouredExchanges, LeaveTheCardAsThePlainOutsAndExchanges) {
  for (const CardState& s : kStates) {
    for (const ColouredScript& script : kColouredScripts) {
      for (const uint16_t display_start : kDisplayStarts) {
        SCOPED_TRACE(testing::Message()
                     << s.name << ", " << script.name << ", page at " << display_start);
        Prepare(s, display_start);
        {
          ColouredExchanges out(script.segment, s.cpu);
          for (const ColouredByte& b : script.bytes) out.Exchange(b.offset, b.colour, b.mask);
        }
        const Card fast = Take();
        Prepare(s, display_start);
        for (const ColouredByte& b : script.bytes) {
          outport(0x3CE, static_cast<uint16_t>(b.colour << 8 | 0x00));
          outport(0x3CE, static_cast<uint16_t>(b.mask << 8 | 0x08));
          xchgb(script.segment, b.offset, s.cpu);
        }
        ExpectAlike(fast, Take());
      }
    }
  }
}

}  // namespace
}  // namespace pc
