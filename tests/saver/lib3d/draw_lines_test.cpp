// Single lines and strings of lines against a plain reference: each
// line's pixels walked one at a time, the pixels of one row in one byte
// merged into one exchange, with every register sent before its use. After
// every line the planes, the latches and the graphics controller must be as
// the reference leaves them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/ports.h"
#include "platform/pc/vga.h"
#include "saver/lib3d/draw_line.h"
#include "saver/lib3d/line_clipper.h"
#include "saver/lib3d/vga_registers.h"
#include "tests/saver/lib3d/lib3d_fixture.h"
#include "tests/saver/lib3d/line_walk.h"

namespace lib3d {
namespace {

using lib3d_test::CardState;

CardState Take() { return lib3d_test::TakeCard(pc::kPageBytes); }

// A patterned page 0 and registers unlike any a line leaves, so that a line
// that draws nothing must leave them all alone.
void PrepareCard() {
  RestoreVgaState();
  for (uint16_t at = 0; at < pc::kPageBytes; ++at) {
    pc::pokeb(0xA000, at, static_cast<uint8_t>(at * 37 + 11));
  }
  pc::outport(0x3CE, 0x0300);  // set/reset 3
  pc::outport(0x3CE, 0x0501);  // enable set/reset on planes 0 and 2
  pc::outport(0x3CE, 0x1003);  // AND
  pc::outport(0x3CE, 0x5A08);  // bit mask
  pc::outportb(0x3CE, 5);      // the mode register selected
  pc::peekb(0xA000, 123);      // latches
}

// The line as DrawLine must draw it (the same clip rules), byte by byte.
void ReferenceLine(const LineEnds& relative, uint8_t colour, int16_t combine) {
  const Rect clip = ClipRect;
  LineEnds line{relative.x1 + clip.left, relative.y1 + clip.top, relative.x2 + clip.left,
                relative.y2 + clip.top};
  if (line.y2 < line.y1) line = {line.x2, line.y2, line.x1, line.y1};
  if (!BothInside(line, clip)) {
    if (clip.top > line.y2 || clip.bottom < line.y1 || !DifferencesFit16(line)) return;
    LineEnds after_vertical;
    const ClipResult result = ClipLine(line, clip, after_vertical);
    if (result == ClipResult::kYReject || result == ClipResult::kXReject) return;
  }
  pc::outport(0x3CE, static_cast<uint16_t>((combine != 0 ? 0x18 : 0x00) << 8 | 3));
  pc::outport(0x3CE, static_cast<uint16_t>(colour << 8 | 0));
  pc::outport(0x3CE, 0x0F01);
  const std::vector<lib3d_test::Pixel> pixels =
      lib3d_test::WalkPixels(line.x1, line.y1, line.x2, line.y2);
  for (size_t i = 0; i < pixels.size();) {
    const auto offset = static_cast<uint16_t>(pixels[i].y * 80 + pixels[i].x / 8);
    uint8_t mask = 0;
    for (; i < pixels.size() && pixels[i].y * 80 + pixels[i].x / 8 == offset; ++i) {
      mask = static_cast<uint8_t>(mask | 0x80 >> (pixels[i].x % 8));
    }
    pc::outport(0x3CE, static_cast<uint16_t>(mask << 8 | 8));
    pc::xchgb(DrawPage, offset, 0xFF);
  }
}

class DrawLinesTest : public lib3d_test::Lib3dTest {};

TEST_F(DrawLinesTest, SingleLinesAndRunsLeaveWhatTheReferenceLeaves) {
  const LineEnds lines[] = {
      {0, 400, 50, 360},      // wholly below: nothing drawn
      {-30000, 5, 30000, 5},  // differences beyond 16 bits: nothing drawn
      {100, 100, 30, 120},    // x-major leftward
      {100, 100, 170, 130},   // x-major rightward, crossing the last line's bytes
      {100, 100, 90, 200},    // y-major leftward
      {101, 100, 116, 180},   // y-major rightward
      {700, 0, 650, 300},     // wholly right: nothing drawn
      {-50, -20, -10, 400},   // wholly left, beyond the top and the bottom: nothing drawn
      {-300, 100, 50, 700},   // left of the clip once cut at the bottom: nothing drawn
      {-20, 10, 20, 10},      // clipped at the left edge
      {3, 0, 3, 349},         // vertical, whole height
      {8, 50, 23, 50},        // horizontal, two whole bytes
      {5, 5, 5, 5},           // a single point
      {639, 0, 0, 349},       // corner to corner
  };
  struct Ink {
    uint8_t colour;
    int16_t combine;
  };
  for (const Ink pen : {Ink{9, 0}, Ink{6, 1}, Ink{0, 0}}) {
    for (size_t n = 0; n <= std::size(lines); ++n) {
      SCOPED_TRACE(testing::Message() << "colour " << int{pen.colour} << " combine " << pen.combine
                                      << ", " << n << " lines");
      PrepareCard();
      for (size_t i = 0; i < n; ++i) ReferenceLine(lines[i], pen.colour, pen.combine);
      const CardState reference = Take();
      PrepareCard();
      for (size_t i = 0; i < n; ++i) {
        const LineEnds& l = lines[i];
        DrawLine(static_cast<int16_t>(l.x1), static_cast<int16_t>(l.y1), static_cast<int16_t>(l.x2),
                 static_cast<int16_t>(l.y2), pen.colour, pen.combine);
      }
      EXPECT_TRUE(reference == Take()) << "single lines";
      PrepareCard();
      std::vector<ScreenLine> run;
      for (size_t i = 0; i < n; ++i) {
        const LineEnds& l = lines[i];
        run.push_back({static_cast<int16_t>(l.x1), static_cast<int16_t>(l.y1),
                       static_cast<int16_t>(l.x2), static_cast<int16_t>(l.y2)});
      }
      DrawLines(run.data(), static_cast<int>(run.size()), pen.colour, pen.combine);
      EXPECT_TRUE(reference == Take()) << "one string of lines";
    }
  }
}

// Steep lines are walked a pixel column at a time, the others a row at a
// time: both sides of the slope that divides them, both directions, and
// starts at every bit of a byte; on the shown page and, with the other page
// shown, off it.
TEST_F(DrawLinesTest, SteepLinesOfEverySlopeLeaveWhatTheReferenceLeaves) {
  pc::Vga& vga = pc::TheMachine().vga();
  for (const uint16_t shown : {0x0000, 0x8000}) {
    vga.SetDisplayStart(shown);
    for (const int dy : {1, 8, 9, 16, 17, 63, 64, 65}) {
      for (const int dx :
           {-(dy - 1), -dy / 3, -(dy / 8) - 1, -(dy / 8), 0, dy / 8, dy / 8 + 1, dy / 3, dy - 1}) {
        SCOPED_TRACE(testing::Message() << "shown " << shown << " dx " << dx << " dy " << dy);
        const LineEnds line{100 + dy, 20, 100 + dy + dx, 20 + dy};
        PrepareCard();
        ReferenceLine(line, 6, 1);
        const CardState reference = Take();
        PrepareCard();
        DrawLine(static_cast<int16_t>(line.x1), static_cast<int16_t>(line.y1),
                 static_cast<int16_t>(line.x2), static_cast<int16_t>(line.y2), 6, 1);
        EXPECT_TRUE(reference == Take());
      }
    }
  }
  vga.SetDisplayStart(0);
}

}  // namespace
}  // namespace lib3d
