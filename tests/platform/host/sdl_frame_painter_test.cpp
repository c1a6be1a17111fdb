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
    painter_.SetTarget({reinterpret_cast<uint8_t*>(memory_.data()), pitch_, width, height}, Pack);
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

// Marks the group of eight pixels at (x, y) changed and gives it colour 15.
void ChangeGroup(Picture& picture, int x, int y) {
  std::fill_n(&picture.pixels[static_cast<std::size_t>(y * kScreenWidth + x)], 8, uint8_t{15});
  picture.changed[static_cast<std::size_t>(y)][static_cast<std::size_t>(x / 8 / 64)] |=
      uint64_t{1} << (x / 8 % 64);
}

// A picture scanned over the painted one: its marked groups are painted and
// reported as bands of 8 rows (11 lines at 640 x 480), a band's groups up to
// two apart in one rectangle.
TEST_F(FramePainterTest, MarkedGroupsAreReportedAsBandsOfRows) {
  UseTarget(640, 480);
  auto picture = Bands();
  picture->serial = 1;
  picture->changed.fill({~uint64_t{0}, 0xFFFF});
  EXPECT_EQ(painter_.Paint(*picture), (std::vector<Rect>{{0, 0, 640, 480}}));
  picture->serial = 2;
  picture->scanned_over = 1;
  picture->changed.fill({});
  ChangeGroup(*picture, 40, 3);   // groups 5 and 7 of band 0: one rectangle,
  ChangeGroup(*picture, 56, 7);
  ChangeGroup(*picture, 320, 3);  // group 40 another
  ChangeGroup(*picture, 632, 9);  // band 1, the last group
  ChangeGroup(*picture, 0, 349);  // the last band, 6 rows: lines 472..479
  EXPECT_EQ(painter_.Paint(*picture),
            (std::vector<Rect>{{40, 0, 24, 11}, {320, 0, 8, 11}, {632, 11, 8, 11}, {0, 472, 8, 8}}));
  ExpectShows(*picture, {0, 0, 640, 480});
  picture->serial = 3;
  picture->scanned_over = 2;
  picture->changed.fill({});
  EXPECT_TRUE(painter_.Paint(*picture).empty());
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
  painter.SetTarget({reinterpret_cast<uint8_t*>(memory.data()), 640 * 4, 640, 480}, Pack);
  painter.Repaint();
  EXPECT_EQ(memory[0], Pack(picture->colours[0]));
  EXPECT_EQ(memory[479 * 640 + 639], Pack(picture->colours[picture->pixels[349 * 640 + 639]]));
}

}  // namespace
}  // namespace host::sdl
