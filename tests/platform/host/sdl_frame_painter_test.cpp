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
