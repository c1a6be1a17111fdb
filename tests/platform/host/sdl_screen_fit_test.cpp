#include "platform/host/sdl/screen_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace host::sdl {
namespace {

TEST(ScreenFit, WindowSizeIs640By480TimesScale) {
  EXPECT_EQ(WindowSizeForScale(1), (Point{640, 480}));
  EXPECT_EQ(WindowSizeForScale(3), (Point{1920, 1440}));
}

TEST(ScreenFit, PictureIsTheLargestCentred4By3Rectangle) {
  struct Case {
    int w, h;
    Rect fit;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},        // the window at scale 1
      {1280, 960, {0, 0, 1280, 960}},      // scale 2
      {1920, 1080, {240, 0, 1440, 1080}},  // wide desktop: bars left and right
      {1366, 768, {171, 0, 1024, 768}},
      {1000, 1000, {0, 125, 1000, 750}},  // tall window: bars above and below
      {1000, 500, {167, 0, 666, 500}},    // 666.67 wide: truncated
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitFourByThree(c.w, c.h), c.fit) << c.w << " x " << c.h;
  }
}

// At 640 x 480 the 350 rows are stretched by 480/350: every row is shown, in
// order, on one or two lines, and the stretch covers the whole height.
TEST(ScreenFit, RowsStretchOver480LinesInOrder) {
  std::vector<int> lines_per_row(350, 0);
  int previous = 0;
  for (int y = 0; y < 480; ++y) {
    const int row = SourceRow(y, 480);
    ASSERT_GE(row, previous);
    ASSERT_LE(row - previous, 1) << "row skipped at line " << y;
    ++lines_per_row[static_cast<std::size_t>(row)];
    previous = row;
  }
  EXPECT_EQ(SourceRow(0, 480), 0);
  EXPECT_EQ(SourceRow(479, 480), 349);
  int doubled = 0;
  for (int count : lines_per_row) {
    ASSERT_TRUE(count == 1 || count == 2);
    doubled += count == 2 ? 1 : 0;
  }
  EXPECT_EQ(doubled, 130);  // 480 - 350 rows are shown twice
}

TEST(ScreenFit, ColumnsRepeatWholeTimesAtWholeScales) {
  for (int x = 0; x < 640; ++x) ASSERT_EQ(SourceColumn(x, 640), x);
  for (int x = 0; x < 1920; ++x) ASSERT_EQ(SourceColumn(x, 1920), x / 3);
}

TEST(ScreenFit, WindowPositionsMapBackTo640By350) {
  struct Case {
    Rect picture;
    int x, y;
    Point screen;
  };
  const Rect window{0, 0, 640, 480};
  const Rect letterboxed{240, 0, 1440, 1080};
  const Case cases[] = {
      {window, 0, 0, {0, 0}},
      {window, 320, 240, {320, 175}},
      {window, 639, 479, {639, 349}},
      {window, 700, 500, {639, 349}},  // beyond the window (a drag): clamped
      {window, -3, -3, {0, 0}},
      {letterboxed, 960, 540, {320, 175}},
      {letterboxed, 100, 540, {0, 175}},  // on the left bar: the left edge
      {letterboxed, 1919, 1079, {639, 349}},
      {letterboxed, 241, 3, {0, 0}},  // 1440/640 = 2.25 window pixels per column
      {letterboxed, 243, 4, {1, 1}},
      {{0, 0, 0, 0}, 10, 10, {0, 0}},  // a minimised window shows nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowToScreen(c.picture, c.x, c.y), c.screen) << c.x << ", " << c.y;
  }
}

}  // namespace
}  // namespace host::sdl
