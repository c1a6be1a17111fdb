#include "saver/scene/triangle.h"

#include <gtest/gtest.h>

#include <utility>

#include "saver/core/animation_loop.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

using scene::ShadeMode;
using scene::WingColour;

struct WingCase {
  ShadeMode mode;
  int32_t innerY, outerY;
  int16_t front;
  int8_t colour;
};

TEST(WingColour, FollowsTheSlopeAndTheSideFacingTheEye) {
  const WingCase cases[] = {
      // Nearly level (a rise of 2 or less either way): dark whatever the side.
      {ShadeMode::kPlusXWing, 100, 102, 1, 2},
      {ShadeMode::kMinusXWing, 100, 98, 0, 2},
      // The rise is judged on its low 16 bits: 65537 reads as 1.
      {ShadeMode::kPlusXWing, 0, 65537, 1, 2},
      // A rise of 3 is a slope.
      {ShadeMode::kMinusXWing, 100, 103, 1, 15},
      {ShadeMode::kMinusXWing, 100, 103, 0, 10},
      {ShadeMode::kMinusXWing, 100, 97, 0, 15},
      {ShadeMode::kMinusXWing, 100, 97, 1, 10},
      {ShadeMode::kPlusXWing, 100, 103, 1, 10},
      {ShadeMode::kPlusXWing, 100, 103, 0, 15},
      {ShadeMode::kPlusXWing, 100, 97, 0, 10},
      {ShadeMode::kPlusXWing, 100, 97, 1, 15},
  };
  for (const WingCase& c : cases) {
    EXPECT_EQ(WingColour(c.mode, c.innerY, c.outerY, c.front), c.colour)
        << static_cast<int>(c.mode) << " " << c.innerY << " " << c.outerY << " " << c.front;
  }
}

class TriangleTest : public SceneFixture {
 protected:
  void SetUp() override {
    SetUpFlock(1, 1);
    saver::StartAnimation();
  }

  // Puts the corners of the lead bird's triangle t at these drawing-page points.
  void PlaceCorners(int t, const lib3d::ScreenPoint (&corners)[3]) {
    scene::Bird& b = flock().bird(0);
    for (int i = 0; i < 3; ++i) {
      lib3d::VisibleScreenPoint& s =
          b.vertices[b.triangle(t).vertex[i]].screen[graphics().activePage];
      s.x = corners[i].x;
      s.y = corners[i].y;
    }
  }
};

TEST_F(TriangleTest, FacesFrontByTheTurnOfItsCornersOnScreen) {
  const scene::Bird& b = flock().bird(0);
  PlaceCorners(0, {{10, 10}, {20, 30}, {0, 30}});  // clockwise on the screen (y down)
  EXPECT_EQ(b.FacesFront(b.triangle(0)), 0);
  PlaceCorners(0, {{10, 10}, {0, 30}, {20, 30}});
  EXPECT_EQ(b.FacesFront(b.triangle(0)), 1);
}

TEST_F(TriangleTest, SwappingTheCornersSwapsTheTwoWingGreys) {
  scene::Bird& b = flock().bird(0);
  b.flapPhase = 0;  // wings high: every wing triangle slopes
  b.SetWingPose();
  b.ProjectVertices();
  b.PrepareTriangles();
  const int wing = 9;  // +x inner wing, corners 3, 4, 10
  const int8_t before = b.triangle(wing).colour;
  ASSERT_TRUE(before == 10 || before == 15);
  std::swap(b.triangle(wing).vertex[1], b.triangle(wing).vertex[2]);
  b.PrepareTriangles();
  EXPECT_EQ(b.triangle(wing).colour, before == 10 ? 15 : 10);
}

TEST_F(TriangleTest, DepthKeyIsTheMeanOfItsCornersTruncatedTowardZero) {
  scene::Bird& b = flock().bird(0);
  b.ProjectVertices();
  const scene::Triangle& t = b.triangle(4);
  b.vertices[t.vertex[0]].depth = 10;
  b.vertices[t.vertex[1]].depth = 10;
  b.vertices[t.vertex[2]].depth = 12;
  b.PrepareTriangles();
  EXPECT_EQ(t.depthKey, 10);
  b.vertices[t.vertex[0]].depth = -10;
  b.vertices[t.vertex[1]].depth = -10;
  b.vertices[t.vertex[2]].depth = -12;
  b.PrepareTriangles();
  EXPECT_EQ(t.depthKey, -10);  // toward zero
}

}  // namespace
}  // namespace scene_test
