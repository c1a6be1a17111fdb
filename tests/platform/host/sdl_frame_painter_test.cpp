#include "platform/host/sdl/frame_painter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/platform/host/band_picture.h"

namespace host::sdl {
namespace {

uint32_t Pack(Rgb c) {
  return 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

// A target with padding at the end of every line, as real surfaces have, and
// filled with garbage so that unpainted pixels show.
class FramePainterTest : public testing::Test {
 protected:
  void UseTarget(int width, int height) {
    width_ = width;
    height_ = height;
    pitch_ = width * 4 + 36;
    memory_.assign(static_cast<std::size_t>(pitch_ * height) / 4, 0xDEADBEEFu);
    painter_.SetTarget(
        {reinterpret_cast<uint8_t*>(memory_.data()), pitch_, width, height, {0, 0, width, height}}, Pack);
  }
  uint32_t At(int x, int y) const { return memory_[static_cast<std::size_t>(y * pitch_ / 4 + x)]; }

  // Every pixel of the 4:3 area (lines first..end of it) shows its picture
  // pixel by nearest neighbour: column x * 640 / w, row y * 350 / h.
  void ExpectShows(const Picture& picture, Rect area, int first = 0, int end = -1) const {
    for (int y = first; y < (end < 0 ? area.h : end); ++y) {
      for (int x = 0; x < area.w; ++x) {
        const int sx = x * 640 / area.w;
        const int sy = y * 350 / area.h;
        const uint8_t colour = picture.pixels[static_cast<std::size_t>(sy * kScreenWidth + sx)];
        ASSERT_EQ(At(area.x + x, area.y + y), Pack(picture.colours[colour])) << x << ", " << y;
      }
    }
  }

  FramePainter painter_;
  std::vector<uint32_t> memory_;
  int width_ = 0, height_ = 0, pitch_ = 0;
};

TEST_F(FramePainterTest, FirstPictureIsPaintedWholeAt4By3) {
  UseTarget(640, 480);
  const auto picture = Bands();
  EXPECT_EQ(painter_.Paint(*picture), (std::vector<Rect>{{0, 0, 640, 480}}));
  ExpectShows(*picture, {0, 0, 640, 480});
}

TEST_F(FramePainterTest, LetterboxBarsArePaintedBlack) {
  UseTarget(1000, 600);  // 4:3 is 800 x 600: bars of 100 left and right
  const auto picture = Bands();
  EXPECT_EQ(painter_.Paint(*picture), (std::vector<Rect>{{0, 0, 1000, 600}}));
  ExpectShows(*picture, {100, 0, 800, 600});
  for (int y = 0; y < 600; y += 7) {
    ASSERT_EQ(At(0, y), Pack({}));
    ASSERT_EQ(At(99, y), Pack({}));
    ASSERT_EQ(At(900, y), Pack({}));
    ASSERT_EQ(At(999, y), Pack({}));
  }
}

TEST_F(FramePainterTest, OnlyChangedRowsAreRepaintedAndReported) {
  UseTarget(640, 480);
  auto picture = Bands();
  painter_.Paint(*picture);
  EXPECT_TRUE(painter_.Paint(*picture).empty());

  // Rows 0 and 1 (lines 0..2, row 0 shown twice) and row 100 (line 138 only).
  picture->pixels[5] = 15;
  picture->pixels[kScreenWidth + 7] = 15;
  picture->pixels[100 * kScreenWidth + 639] = 15;
  std::fill(memory_.begin(), memory_.end(), 0xDEADBEEFu);  // what is not repainted stays garbage
  EXPECT_EQ(painter_.Paint(*picture), (std::vector<Rect>{{0, 0, 640, 3}, {0, 138, 640, 1}}));
  ExpectShows(*picture, {0, 0, 640, 480}, 0, 3);
  ExpectShows(*picture, {0, 0, 640, 480}, 138, 139);
  EXPECT_EQ(At(0, 3), 0xDEADBEEFu);
  EXPECT_EQ(At(0, 137), 0xDEADBEEFu);
}

// Gives pixels x..x + count - 1 of row y colour 15 and marks their groups changed.
void ChangePixels(Picture& picture, int x, int y, int count) {
  std::fill_n(&picture.pixels[static_cast<std::size_t>(y * kScreenWidth + x)], count, uint8_t{15});
  for (int group = x / 8; group <= (x + count - 1) / 8; ++group) {
    picture.changed[static_cast<std::size_t>(y)][static_cast<std::size_t>(group / 64)] |=
        uint64_t{1} << (group % 64);
  }
}

// A picture scanned over the painted one: the runs of its marked groups are
// reported as bands of 8 rows (11 lines at 640 x 480), a rectangle for each
// run of a band's marked columns, runs up to 32 columns apart joined, and
// the band's rows with marks are painted over those runs.
TEST_F(FramePainterTest, MarkedGroupsAreReportedAsRunsOfMarkedColumnsOfBands) {
  UseTarget(640, 480);
  auto picture = Bands();
  picture->serial = 1;
  picture->changed.fill({~uint64_t{0}, 0xFFFF});
  EXPECT_EQ(painter_.Paint(*picture), (std::vector<Rect>{{0, 0, 640, 480}}));
  picture->serial = 2;
  picture->scanned_over = 1;
  picture->changed.fill({});
  ChangePixels(*picture, 0, 0, 8);    // group 0 alone: group 9 starts 64 columns on
  ChangePixels(*picture, 74, 3, 2);   // groups 9 and 10, in two rows: one run
  ChangePixels(*picture, 80, 7, 3);
  ChangePixels(*picture, 320, 3, 1);  // groups 40 and 44 (24 apart) one, 50 (40 on) another
  ChangePixels(*picture, 352, 5, 1);
  ChangePixels(*picture, 400, 0, 1);
  ChangePixels(*picture, 632, 9, 8);  // band 1, the last group
  ChangePixels(*picture, 0, 349, 8);  // the last band, 6 rows: lines 472..479
  std::fill(memory_.begin(), memory_.end(), 0xDEADBEEFu);
  EXPECT_EQ(painter_.Paint(*picture), (std::vector<Rect>{{0, 0, 8, 11},
                                                         {72, 0, 16, 11},
                                                         {320, 0, 40, 11},
                                                         {400, 0, 8, 11},
                                                         {632, 11, 8, 11},
                                                         {0, 472, 8, 8}}));
  // The rows with marks are painted over the reported runs, the rest of the
  // target is left as it was: rows 0 and 3 are lines 0..1 and 5, row 1 (line
  // 2) has no marks, and column 100 is in no run.
  for (const int line : {0, 1, 5}) {
    for (const Rect& run : {Rect{0, 0, 8, 0}, Rect{72, 0, 16, 0}, Rect{320, 0, 40, 0}}) {
      for (int x = run.x; x < run.x + run.w; ++x) {
        const uint8_t colour = picture->pixels[static_cast<std::size_t>(line * 350 / 480 * kScreenWidth + x)];
        ASSERT_EQ(At(x, line), Pack(picture->colours[colour])) << x << ", " << line;
      }
    }
    EXPECT_EQ(At(100, line), 0xDEADBEEFu);
  }
  EXPECT_EQ(At(639, 13), Pack(picture->colours[15]));
  EXPECT_EQ(At(7, 479), Pack(picture->colours[15]));
  EXPECT_EQ(At(0, 2), 0xDEADBEEFu);
  EXPECT_EQ(At(0, 300), 0xDEADBEEFu);
  picture->serial = 3;
  picture->scanned_over = 2;
  picture->changed.fill({});
  EXPECT_TRUE(painter_.Paint(*picture).empty());
}

// The memory may hold only the picture's area of a wider window: the picture
// is painted into it at its place, the bars are left to others, and the
// rectangles reported are the window's.
TEST(FramePainter, AreaHeldByTheMemoryIsPaintedAtItsPlaceInTheWindow) {
  FramePainter painter;
  std::vector<uint32_t> memory(800 * 600, 0xDEADBEEFu);  // the 4:3 area of 1000 x 600
  painter.SetTarget({reinterpret_cast<uint8_t*>(memory.data()), 800 * 4, 1000, 600, {100, 0, 800, 600}},
                    Pack);
  auto picture = Bands();
  picture->serial = 1;
  EXPECT_EQ(painter.Paint(*picture), (std::vector<Rect>{{0, 0, 1000, 600}}));
  for (int y = 0; y < 600; y += 5) {
    for (int x = 0; x < 800; x += 3) {
      const uint8_t colour = picture->pixels[static_cast<std::size_t>(y * 350 / 600 * kScreenWidth + x * 640 / 800)];
      ASSERT_EQ(memory[static_cast<std::size_t>(y * 800 + x)], Pack(picture->colours[colour])) << x << ", " << y;
    }
  }
  picture->serial = 2;
  picture->scanned_over = 1;
  picture->changed.fill({});
  // Row 10 is the area's line 18, in the band of lines 14..27; group 1
  // (columns 8..15) is the area's columns 10..19: the window's 110..119.
  ChangePixels(*picture, 8, 10, 2);
  EXPECT_EQ(painter.Paint(*picture), (std::vector<Rect>{{110, 14, 10, 14}}));
  EXPECT_EQ(memory[18 * 800 + 12], Pack(picture->colours[15]));
  EXPECT_EQ(memory[18 * 800 + 13], Pack(picture->colours[(10 / 25 + 10 / 80) % 16]));
}

// Marks speak of the picture scanned over: after any other picture they are
// not trusted, and the picture is compared row by row.
TEST_F(FramePainterTest, MarksOfAPictureThatDoesNotFollowThePaintedOneAreNotTrusted) {
  UseTarget(640, 480);
  auto picture = Bands();
  picture->serial = 1;
  painter_.Paint(*picture);
  picture->serial = 3;
  picture->scanned_over = 2;
  picture->changed.fill({});
  picture->pixels[100 * kScreenWidth + 9] = 15;  // changed, not marked
  EXPECT_EQ(painter_.Paint(*picture), (std::vector<Rect>{{0, 138, 640, 1}}));
  ExpectShows(*picture, {0, 0, 640, 480});
}

TEST_F(FramePainterTest, ChangedColourRepaintsEverything) {
  UseTarget(640, 480);
  auto picture = Bands();
  painter_.Paint(*picture);
  picture->colours[3] = {1, 2, 3};
  std::fill(memory_.begin(), memory_.end(), 0xDEADBEEFu);
  EXPECT_EQ(painter_.Paint(*picture), (std::vector<Rect>{{0, 0, 640, 480}}));
  ExpectShows(*picture, {0, 0, 640, 480});
}

TEST_F(FramePainterTest, InvalidatedOrResizedTargetIsRepaintedWhole) {
  UseTarget(640, 480);
  const auto picture = Bands();
  painter_.Paint(*picture);
  painter_.Invalidate();
  EXPECT_EQ(painter_.Paint(*picture), (std::vector<Rect>{{0, 0, 640, 480}}));

  UseTarget(1280, 960);  // the window grew: everything again, from the kept picture
  EXPECT_EQ(painter_.Repaint(), (std::vector<Rect>{{0, 0, 1280, 960}}));
  ExpectShows(*picture, {0, 0, 1280, 960});
  EXPECT_TRUE(painter_.Paint(*picture).empty());
}

// A window shorter than 350 lines cannot show every row: a change in a row it
// skips reports nothing, a change in the next shown row reports its line.
TEST_F(FramePainterTest, RowsAShortWindowSkipsReportNothing) {
  UseTarget(320, 240);  // line 3 shows row 4 (3 * 350 / 240 = 4.4); row 3 is skipped
  auto picture = Bands();
  painter_.Paint(*picture);
  picture->pixels[3 * kScreenWidth] = 15;
  EXPECT_TRUE(painter_.Paint(*picture).empty());
  picture->pixels[4 * kScreenWidth] = 15;
  EXPECT_EQ(painter_.Paint(*picture), (std::vector<Rect>{{0, 3, 320, 1}}));
  ExpectShows(*picture, {0, 0, 320, 240});
}

TEST(FramePainter, WithoutTargetKeepsThePictureForLater) {
  FramePainter painter;
  const auto picture = Bands();
  EXPECT_TRUE(painter.Paint(*picture).empty());
  std::vector<uint32_t> memory(640 * 480);
  painter.SetTarget({reinterpret_cast<uint8_t*>(memory.data()), 640 * 4, 640, 480, {0, 0, 640, 480}}, Pack);
  painter.Repaint();
  EXPECT_EQ(memory[0], Pack(picture->colours[0]));
  EXPECT_EQ(memory[479 * 640 + 639], Pack(picture->colours[picture->pixels[349 * 640 + 639]]));
}

}  // namespace
}  // namespace host::sdl
