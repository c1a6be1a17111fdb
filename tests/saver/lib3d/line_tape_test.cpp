// Lines drawn and kept on a tape, then drawn again from it, against the
// same strings walked every time: both pages' planes, the latches, the
// graphics controller and the shown-page flag must end as the walks leave
// them, whatever the tape holds.
#include "saver/lib3d/line_tape.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/host/host.h"
#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/ports.h"
#include "platform/pc/vga.h"
#include "saver/lib3d/draw_line.h"
#include "saver/lib3d/vga_registers.h"
#include "tests/saver/lib3d/lib3d_fixture.h"

namespace lib3d {
namespace {

using lib3d_test::CardState;

CardState Take() { return lib3d_test::TakeCard(pc::kPlaneBytes); }

// Both pages patterned, the shown page from `displayStart` on and scanned
// out, registers unlike any a line leaves.
void PrepareCard(int page, uint16_t displayStart) {
  RestoreVgaState();
  for (uint32_t at = 0; at < 0x10000; ++at) {
    pc::pokeb(kPage0Segment, static_cast<uint16_t>(at), static_cast<uint8_t>(at * 37 + 11));
  }
  pc::Vga& vga = pc::TheMachine().vga();
  vga.SetDisplayStart(displayStart);
  host::Picture picture;
  vga.ScanOut(picture);
  pc::outport(0x3CE, 0x1003);  // AND
  pc::outport(0x3CE, 0x5A08);  // bit mask
  pc::outportb(0x3CE, 5);      // the mode register selected
  pc::peekb(kPage0Segment, 123);
  DrawPage = page == 0 ? kPage0Segment : kPage1Segment;
}

struct Slotted {
  ScreenLine line;
  uint8_t slot = 0;
  bool kept = false;  // whether drawing it keeps it on the tape
};

struct TapeCase {
  const char* name;
  int page;
  int16_t drawViewport;
  std::vector<Slotted> drawn;
  int16_t eraseViewport;
  std::vector<Slotted> erased;  // `kept` unused
  uint16_t displayStart = 0;
};

// The lines of the first case, each walked its own way.
const std::vector<Slotted> kMixed = {
    {{100, 100, 30, 120}, 0, true},   // x-major leftward
    {{101, 100, 116, 180}, 1, true},  // y-major, a pixel a row
    {{3, 0, 4, 349}, 2, false},       // steep: walked by columns
    {{8, 50, 40, 51}, 3, true},       // whole bytes rightward
    {{60, 60, 10, 61}, 4, true},      // whole bytes leftward
    {{700, 0, 650, 300}, 5, true},    // wholly right: kept with no writes
    {{-20, 10, 20, 30}, 6, true},     // clipped at the left edge
    {{98, 101, 106, 130}, 7, true},   // crosses the first lines' bytes
};

std::vector<Slotted> Lines(std::initializer_list<int> indexes) {
  std::vector<Slotted> lines;
  for (const int i : indexes) lines.push_back(kMixed[i]);
  return lines;
}

const TapeCase kCases[] = {
    {"the same string on the hidden page", 1, 1, kMixed, 1, kMixed},
    {"the same string on the shown page", 0, 1, kMixed, 1, kMixed},
    {"a wider erase: lines around the kept ones", 1, 1, Lines({1, 3, 4}), 1, kMixed},
    {"a narrower erase in another order", 1, 1, kMixed, 1, Lines({7, 4, 0, 6})},
    {"a slot holding other ends",
     1,
     1,
     Lines({0, 1}),
     1,
     {{{100, 100, 31, 120}, 0}, {{101, 100, 116, 181}, 1}}},
    {"the viewport changed since", 1, 1, kMixed, 2, kMixed},
    {"drawn and erased in a viewport off the corner",
     1,
     2,
     {{{50, -60, 90, 40}, 0, true}, {{10, 10, 200, 12}, 1, true}, {{5, 0, 7, 300}, 2, false}},
     2,
     {{{50, -60, 90, 40}, 0}, {{10, 10, 200, 12}, 1}, {{5, 0, 7, 300}, 2}}},
    {"more writes than the tape holds",
     1,
     1,
     {{{0, 0, 600, 300}, 0, true}, {{0, 10, 600, 310}, 1, false}, {{20, 20, 40, 21}, 2, true}},
     1,
     {{{0, 0, 600, 300}, 0}, {{0, 10, 600, 310}, 1}, {{20, 20, 40, 21}, 2}}},
    {"one line off the shown page, the next on it (shown from row 240)",
     0,
     1,
     {{{10, 10, 40, 20}, 0, true}, {{30, 250, 70, 262}, 1, true}},
     1,
     {{{10, 10, 40, 20}, 0}, {{30, 250, 70, 262}, 1}},
     240 * 80},
};

class LineTapeTest : public lib3d_test::Lib3dTest {
 protected:
  // Draws the case's lines in colour 9 and erases them in colour 0, kept
  // and sent from the tape or walked each time.
  CardState Run(const TapeCase& c, bool taped) {
    PrepareCard(c.page, c.displayStart);
    tape_.Clear();
    graphics_->SelectViewport(c.drawViewport);
    std::vector<ScreenLine> lines;
    std::vector<uint8_t> slots;
    for (const Slotted& s : c.drawn) {
      lines.push_back(s.line);
      slots.push_back(s.slot);
    }
    const int drawn = static_cast<int>(lines.size());
    if (taped) {
      DrawAndKeepLines(lines.data(), slots.data(), drawn, 9, 0, tape_);
      for (const Slotted& s : c.drawn) {
        EXPECT_EQ(tape_.Find(s.slot, s.line, ClipRect) != nullptr, s.kept)
            << "slot " << int{s.slot};
      }
    } else {
      DrawLines(lines.data(), drawn, 9, 0);
    }
    graphics_->SelectViewport(c.eraseViewport);
    lines.clear();
    slots.clear();
    for (const Slotted& s : c.erased) {
      lines.push_back(s.line);
      slots.push_back(s.slot);
    }
    const int erased = static_cast<int>(lines.size());
    if (taped) {
      DrawLinesFromTape(lines.data(), slots.data(), erased, 0, 0, tape_);
    } else {
      DrawLines(lines.data(), erased, 0, 0);
    }
    return Take();
  }

  LineTape tape_;
};

TEST_F(LineTapeTest, LinesFromTheTapeLeaveWhatTheWalkLeaves) {
  for (const TapeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const CardState walked = Run(c, false);
    const CardState taped = Run(c, true);
    EXPECT_TRUE(walked.planes == taped.planes);
    EXPECT_EQ(walked.latches, taped.latches);
    EXPECT_EQ(walked.registers, taped.registers);
    EXPECT_EQ(walked.index, taped.index);
    EXPECT_EQ(walked.shownWritten, taped.shownWritten);
  }
}

}  // namespace
}  // namespace lib3d
