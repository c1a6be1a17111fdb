#include "platform/host/sdl/server_stretch.h"

#include <gtest/gtest.h>

namespace host::sdl {
namespace {

// Window sizes whose picture area the server can stretch exactly, and sizes
// where the margin of a fraction is too thin for 16.16 fixed point (768 rows:
// 350 / 768 = 175 / 384) and the program stretches the picture itself.
TEST(ServerStretch, IsUsedOnlyWhereEveryPixelLandsRight) {
  const struct {
    int w, h;
    bool exact;
  } cases[] = {
      {640, 480, true},   {1440, 1080, true},  {800, 600, true},   {320, 240, true},
      {1280, 960, true},  {1920, 1440, true},  {1024, 768, false}, {666, 500, false},
      {1001, 751, false}, {0, 480, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExactServerStretch(c.w, c.h).has_value(), c.exact) << c.w << " x " << c.h;
  }
}

TEST(ServerStretch, TheTransformFoundLandsEveryPixelAndAnotherOffsetDoesNot) {
  const auto stretch = ExactServerStretch(1440, 1080);
  ASSERT_TRUE(stretch.has_value());
  EXPECT_TRUE(StretchesExactly(640, 1440, stretch->column_step, stretch->column_offset));
  EXPECT_TRUE(StretchesExactly(350, 1080, stretch->row_step, stretch->row_offset));
  // A quarter of a picture pixel off puts some pixel on its neighbour.
  EXPECT_FALSE(StretchesExactly(640, 1440, stretch->column_step, stretch->column_offset + 16384));
  EXPECT_FALSE(StretchesExactly(350, 1080, stretch->row_step, stretch->row_offset - 16384));
  // Scale 1: a centre x + 0.5 lands on pixel x with an offset from just
  // over -0.5 to 0.5, the server's step back by one unit included.
  EXPECT_TRUE(StretchesExactly(640, 640, 65536, 0));
  EXPECT_TRUE(StretchesExactly(640, 640, 65536, -32767));
  EXPECT_TRUE(StretchesExactly(640, 640, 65536, 32768));
  EXPECT_FALSE(StretchesExactly(640, 640, 65536, -32768));
  EXPECT_FALSE(StretchesExactly(640, 640, 65536, 32769));
}

}  // namespace
}  // namespace host::sdl
