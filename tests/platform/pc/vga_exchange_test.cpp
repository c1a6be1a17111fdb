// The card's exchange fast paths against the plain read-then-write they
// stand for: one card takes Exchange or ExchangeRun, a second card with the
// same planes and registers takes Read and Write byte by byte, and the two
// must end with the same planes, latches and shown-page flag.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/ports.h"
#include "platform/pc/vga.h"
#include "platform/pc/wide_paths.h"

namespace pc {
namespace {

struct RegisterState {
  const char* name;
  uint8_t mode;         // graphics mode register
  uint8_t data_rotate;  // function select and rotate count
  uint8_t enable_set_reset;
  uint8_t set_reset;
  uint8_t bit_mask;
  uint8_t map_mask;
  uint8_t cpu;  // the byte exchanged
};

constexpr RegisterState kStates[] = {
    {"fill replace", 0x00, 0x00, 0x0F, 0x0A, 0xFF, 0x0F, 0xFF},
    {"fill replace, edge mask", 0x00, 0x00, 0x0F, 0x05, 0x3C, 0x0F, 0xFF},
    {"fill xor", 0x00, 0x18, 0x0F, 0x0C, 0xFF, 0x0F, 0xFF},
    {"fill and, two planes", 0x00, 0x08, 0x0F, 0x06, 0xF0, 0x05, 0x00},
    {"fill or", 0x00, 0x10, 0x0F, 0x09, 0x81, 0x0F, 0x12},
    {"cpu byte rotated", 0x00, 0x03, 0x00, 0x00, 0xFF, 0x0F, 0x96},
    {"cpu byte, set/reset on two planes", 0x00, 0x18, 0x06, 0x0F, 0x5A, 0x0B, 0x3C},
    {"write mode 1", 0x01, 0x00, 0x00, 0x00, 0xFF, 0x0F, 0xA5},
    {"write mode 2", 0x02, 0x10, 0x00, 0x00, 0x7E, 0x0E, 0x0B},
    {"write mode 3", 0x03, 0x0A, 0x00, 0x07, 0xFF, 0x0F, 0xC3},
};

struct ByteRun {
  uint16_t offset;
  uint32_t count;
};

constexpr ByteRun kRuns[] = {
    {0x0100, 0},        // nothing
    {0x0000, 1},        // one byte
    {0x1234, 61},       // inside page 0, the shown page
    {0x8000, 80},       // page 1: not shown
    {0x7FFE, 4},        // the end of the planes' lower half into page 1
    {0x6D5E, 3},        // from the shown page's last bytes beyond it
    {0xFFF0, 0x20},     // past FFFFh back to the shown page's first bytes
    {0x0000, 0x10000},  // every byte
};

class VgaExchangeTest : public ::testing::Test {
 protected:
  static void Graphics(Vga& vga, GraphicsRegister index, uint8_t value) {
    vga.WriteGraphicsIndex(index);
    vga.WriteGraphicsData(value);
  }
  static void MapMask(Vga& vga, uint8_t planes) {
    vga.WriteSequencerIndex(kMapMask);
    vga.WriteSequencerData(planes);
  }
  // A different byte in each plane at every offset, the read map on plane
  // 2, then the state under test; the shown-page flag left clear.
  static void Prepare(Vga& vga, const RegisterState& s) {
    for (uint8_t plane = 0; plane < 4; ++plane) {
      MapMask(vga, static_cast<uint8_t>(1 << plane));
      for (uint32_t at = 0; at < kPlaneBytes; ++at) {
        vga.Write(static_cast<uint16_t>(at), static_cast<uint8_t>(at * (2 * plane + 3) + plane));
      }
    }
    Graphics(vga, kReadMapSelect, 2);
    Graphics(vga, kGraphicsMode, s.mode);
    Graphics(vga, kDataRotate, s.data_rotate);
    Graphics(vga, kEnableSetReset, s.enable_set_reset);
    Graphics(vga, kSetReset, s.set_reset);
    Graphics(vga, kBitMask, s.bit_mask);
    MapMask(vga, s.map_mask);
    host::Picture picture;
    vga.ScanOut(picture);
  }
  static void ExpectSameCards(const Vga& fast, const Vga& plain) {
    for (uint32_t at = 0; at < kPlaneBytes; ++at) {
      for (int plane = 0; plane < 4; ++plane) {
        const auto offset = static_cast<uint16_t>(at);
        ASSERT_EQ(fast.PlaneByte(plane, offset), plain.PlaneByte(plane, offset))
            << "plane " << plane << " offset " << at;
      }
    }
    EXPECT_EQ(fast.Latches(), plain.Latches());
    EXPECT_EQ(fast.ShownPageWritten(), plain.ShownPageWritten());
  }

  std::unique_ptr<Vga> fast = std::make_unique<Vga>();
  std::unique_ptr<Vga> plain = std::make_unique<Vga>();
};

TEST_F(VgaExchangeTest, ExchangeIsAReadThenAWriteOfTheSameByte) {
  for (const RegisterState& s : kStates) {
    SCOPED_TRACE(s.name);
    Prepare(*fast, s);
    Prepare(*plain, s);
    for (const uint16_t offset : {0x0000, 0x0ABC, 0x9000}) {
      const uint8_t read = plain->Read(offset);
      plain->Write(offset, s.cpu);
      EXPECT_EQ(fast->Exchange(offset, s.cpu), read);
    }
    ExpectSameCards(*fast, *plain);
  }
}

TEST_F(VgaExchangeTest, RunIsTheByteByByteExchanges) {
  for (const RegisterState& s : kStates) {
    for (const ByteRun& run : kRuns) {
      SCOPED_TRACE(testing::Message() << s.name << ", " << run.count << " from " << run.offset);
      Prepare(*fast, s);
      Prepare(*plain, s);
      fast->ExchangeRun(run.offset, run.count, s.cpu);
      for (uint32_t i = 0; i < run.count; ++i) {
        const auto offset = static_cast<uint16_t>(run.offset + i);
        plain->Read(offset);
        plain->Write(offset, s.cpu);
      }
      ExpectSameCards(*fast, *plain);
    }
  }
}

struct ByteBox {
  uint16_t offset;
  uint32_t count;
  uint32_t rows;
  uint16_t stride;
};

constexpr ByteBox kBoxes[] = {
    {0x0100, 0, 5, 80},       // nothing
    {0x0100, 3, 0, 80},       // nothing
    {0x0A00, 1, 14, 80},      // a byte column of the shown page
    {0x8010, 6, 20, 80},      // page 1
    {0x8500, 2, 7, 80},       // narrow boxes, each width its own loop
    {0x9000, 3, 5, 80},       //
    {0x4000, 7, 3, 80},       // four words at once, then three
    {0x6C00, 5, 4, 80},       // from the shown page beyond it
    {0xFF60, 4, 4, 80},       // the last rows wrap past FFFFh
    {0x0040, 9, 3, 4},        // rows longer than the stride overlap
    {0x0000, 2, 0x2000, 9},   // more rows than the planes hold: they wrap onto the first
    {0x1234, 0x10000, 1, 0},  // one row of every byte
};

TEST_F(VgaExchangeTest, BoxIsTheRowByRowExchanges) {
  for (const RegisterState& s : kStates) {
    for (const ByteBox& box : kBoxes) {
      SCOPED_TRACE(testing::Message() << s.name << ", " << box.rows << " x " << box.count
                                      << " from " << box.offset << " by " << box.stride);
      Prepare(*fast, s);
      Prepare(*plain, s);
      fast->ExchangeRows(box.offset, box.count, box.rows, box.stride, s.cpu);
      for (uint32_t row = 0; row < box.rows; ++row) {
        for (uint32_t i = 0; i < box.count; ++i) {
          const auto offset = static_cast<uint16_t>(box.offset + row * box.stride + i);
          plain->Read(offset);
          plain->Write(offset, s.cpu);
        }
      }
      ExpectSameCards(*fast, *plain);
    }
  }
}

// A box whose rows' edge bytes take masks of their own, against the three
// column boxes it stands for: every row's first byte under the left mask,
// the bytes between under FFh, every row's last byte under the right mask.
// Rows of up to 16 bytes and wider rows take different paths, on the
// AVX-512 path and on its plain twin, which has a loop of its own for each
// width up to 16.
struct EdgedBox {
  uint16_t offset;
  uint32_t bytes;
  uint32_t rows;
  uint16_t stride;
  uint8_t left_mask;
  uint8_t right_mask;
  bool made;  // false: rejected, nothing changed
};

constexpr EdgedBox kEdgedBoxes[] = {
    {0x8100, 2, 21, 80, 0x3F, 0xC0, true},    // no middle
    {0x8A00, 3, 1, 80, 0x01, 0x80, true},     // one row
    {0x1000, 8, 20, 80, 0x1F, 0xFE, true},    // a bird's erase box on the shown page
    {0x2001, 5, 9, 80, 0x07, 0xE0, true},     // widths that fill no whole vector
    {0x3003, 11, 7, 12, 0x7F, 0xFC, true},    // rows almost touching
    {0x6C00, 16, 6, 80, 0x7F, 0xFF, true},    // a whole vector a row, across the shown page's end
    {0x9000, 17, 4, 80, 0x03, 0xF8, true},    // wider than a vector
    {0x0000, 80, 350, 80, 0xFF, 0xFF, true},  // the whole screen
    {0xFFD0, 4, 2, 80, 0x0F, 0xF0, false},    // the last row passes FFFFh
    {0x0040, 9, 3, 4, 0x0F, 0xF0, false},     // rows longer than the stride overlap
};

TEST_F(VgaExchangeTest, EdgedBoxIsItsThreeColumnBoxes) {
  const bool allowed = pc::Avx512Allowed();
  for (const bool avx512 : {true, false}) {
    pc::AllowAvx512(avx512);
    for (const RegisterState& s : kStates) {
      for (const EdgedBox& box : kEdgedBoxes) {
        SCOPED_TRACE(testing::Message() << s.name << ", " << box.rows << " x " << box.bytes
                                        << " from " << box.offset << ", AVX-512 " << avx512);
        Prepare(*fast, s);
        Prepare(*plain, s);
        EXPECT_EQ(fast->ExchangeEdgedRows(box.offset, box.bytes, box.rows, box.stride,
                                          box.left_mask, box.right_mask, s.cpu),
                  box.made);
        if (box.made) {
          const uint32_t last = box.bytes - 1;
          const struct {
            uint32_t first, count;
            uint8_t mask;
          } columns[] = {{0, 1, box.left_mask}, {1, last - 1, 0xFF}, {last, 1, box.right_mask}};
          for (const auto& column : columns) {
            Graphics(*plain, kBitMask, column.mask);
            for (uint32_t row = 0; row < box.rows; ++row) {
              for (uint32_t i = column.first; i < column.first + column.count; ++i) {
                const auto offset = static_cast<uint16_t>(box.offset + row * box.stride + i);
                plain->Read(offset);
                plain->Write(offset, s.cpu);
              }
            }
          }
          Graphics(*plain, kBitMask, s.bit_mask);  // the fast card's register was never written
        }
        ExpectSameCards(*fast, *plain);
      }
    }
  }
  pc::AllowAvx512(allowed);
}

// Through the memory map: runs that stay in the window go to the card in
// one piece, the others byte by byte, and both must match xchgb calls.
class ExchangeRunThroughMemory : public ::testing::Test {
 protected:
  struct Snapshot {
    std::vector<uint32_t> planes;
    uint32_t latches = 0;
  };
  // Something for the exchanges to keep, set/reset on planes 0 and 2 only,
  // and a bit mask: the CPU byte counts on two planes.
  static void Prepare() {
    ResetMachine();
    for (uint32_t at = 0; at < kPlaneBytes; at += 7) {
      pokeb(0xA000, static_cast<uint16_t>(at), static_cast<uint8_t>(at >> 3));
    }
    outport(0x3CE, 0x0501);
    outport(0x3CE, 0x0300);
    outport(0x3CE, 0x6608);
  }
  static Snapshot Take() {
    const Vga& vga = TheMachine().vga();
    Snapshot shot;
    for (uint32_t at = 0; at < kPlaneBytes; ++at) {
      uint32_t word = 0;
      for (int plane = 0; plane < 4; ++plane) {
        word |= static_cast<uint32_t>(vga.PlaneByte(plane, static_cast<uint16_t>(at)))
                << (8 * plane);
      }
      shot.planes.push_back(word);
    }
    shot.latches = vga.Latches();
    return shot;
  }
};

TEST_F(ExchangeRunThroughMemory, MatchesXchgbCallsAlsoAtTheWindowsEdges) {
  struct MemoryBox {
    uint16_t segment;
    uint16_t offset;
    uint32_t count;
    uint32_t rows;
    uint16_t stride;
  };
  const MemoryBox boxes[] = {
      {0xA800, 0x0010, 40, 1, 0},   // page 1
      {0xAFFF, 0x0008, 16, 1, 0},   // out of the window at B0000h
      {0xA000, 0xFFF8, 16, 1, 0},   // the offset wraps to A000:0000
      {0x9FFF, 0x0000, 32, 1, 0},   // into the window from below
      {0xA800, 0x0123, 7, 30, 80},  // a box on page 1
      {0xA000, 0xFE00, 3, 9, 80},   // the box's last rows wrap to A000:0000
      {0xAF00, 0x0F00, 2, 8, 80},   // its rows leave the window at B0000h
      {0xA000, 0x0000, 5, 6, 2},    // overlapping rows
  };
  for (const MemoryBox& box : boxes) {
    SCOPED_TRACE(testing::Message() << std::hex << box.segment << ":" << box.offset << ", "
                                    << std::dec << box.rows << " x " << box.count);
    Prepare();
    if (box.rows == 1) {
      xchgb_run(box.segment, box.offset, box.count, 0x3C);
    } else {
      xchgb_rows(box.segment, box.offset, box.count, box.rows, box.stride, 0x3C);
    }
    const Snapshot fast = Take();
    Prepare();
    for (uint32_t row = 0; row < box.rows; ++row) {
      for (uint32_t i = 0; i < box.count; ++i) {
        xchgb(box.segment, static_cast<uint16_t>(box.offset + row * box.stride + i), 0x3C);
      }
    }
    const Snapshot plain = Take();
    EXPECT_EQ(fast.planes, plain.planes);
    EXPECT_EQ(fast.latches, plain.latches);
  }
}

}  // namespace
}  // namespace pc
