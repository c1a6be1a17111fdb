/*
 * Aims, moves and projects through a Viewer and compares its state with fixed numbers. Angles are
 * tenths of a degree, with heading 0 along -z, 900 along +x, and pitch positive upward. The
 * fixture sets the global clip rectangle and aspect, SetMagnification derives centre and scales
 * from them, AimAtTarget derives heading and pitch from eye and target, and UpdateMatrix then
 * brings the matrices in line. LookNorth makes these calls in that order.
 */
#include "saver/lib3d/viewer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/graphics.h"

namespace lib3d {
namespace {

constexpr Rect kFullScreen{0, 0, 639, 349};
constexpr Rect kHelpViewport{0, 50, 639, 205};
constexpr PixelAspect kKernelAspect{7750, 10000};

// The clip rectangle and aspect of an open 640 x 350 mode, and a device whose
// current slot is the whole screen (the projection reads the slot).
class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // viewer_ is constructed before SetUp runs, so its constructor saw the earlier globals; a test
    // that depends on centre or scales must call SetMagnification first.
    ClipRect = kFullScreen;
    Aspect = kKernelAspect;
    graphics_.viewports[1] = {0, 0, 639, 349, 1, 0};
    graphics_.currentViewport = 1;
  }
  void TearDown() override {
    ClipRect = {0, 0, 300, 200};
    Aspect = {};
  }

  // Eye at the origin looking north, level, magnification 50.
  Viewer& LookNorth() {
    viewer_.SetMagnification(50);
    viewer_.SetPosition(0, 0, 0);
    viewer_.SetTarget(0, 0, -1000);
    viewer_.AimAtTarget();
    viewer_.UpdateMatrix();
    return viewer_;
  }

  Graphics graphics_;
  Viewer viewer_;
};

TEST(ViewerStartUp, UsesTheStartUpClipRectangleAndSquarePixels) {
  ClipRect = {0, 0, 300, 200};
  Aspect = {};
  const Viewer viewer;
  EXPECT_EQ(viewer.GetCentreX(), 150);
  EXPECT_EQ(viewer.GetCentreY(), 100);
  EXPECT_EQ(viewer.GetScaleX(), 200);
  EXPECT_EQ(viewer.GetScaleY(), 200);
  EXPECT_EQ(viewer.GetMagnification(), 50.0f);
}

TEST_F(ViewerTest, SetMagnificationScalesOnBothSceneViewports) {
  struct Case {
    int16_t magnification;
    int32_t scale_x, scale_y;
  };
  // The horizontal scale is larger by 10000 / 7750: magnification 20 gives 80 vertically, and 80 /
  // 0.775 = 103.2 is kept as 103. At 50 the vertical scale is 199, not 200, so the rounding is
  // pinned too.
  const Case cases[] = {{20, 103, 80},  {50, 258, 199},  {60, 309, 240},
                        {92, 474, 368}, {100, 516, 399}, {200, 1032, 799}};
  // centre_y counts from the viewport's own top, not the screen's: (205 - 50 + 1) / 2 = 78. The
  // scales must not depend on the viewport.
  const struct {
    Rect clip;
    int16_t centre_y;
  } viewports[] = {{kFullScreen, 175}, {kHelpViewport, 78}};
  for (const auto& viewport : viewports) {
    ClipRect = viewport.clip;
    for (const Case& c : cases) {
      viewer_.SetMagnification(c.magnification);
      EXPECT_EQ(viewer_.GetCentreX(), 320);
      EXPECT_EQ(viewer_.GetCentreY(), viewport.centre_y);
      EXPECT_EQ(viewer_.GetScaleX(), c.scale_x) << c.magnification;
      EXPECT_EQ(viewer_.GetScaleY(), c.scale_y) << c.magnification;
    }
  }
}

TEST_F(ViewerTest, ZoomKeepsTheMagnificationWhenTheResultIsNotPositive) {
  viewer_.SetMagnification(50);
  // 50 - 60 is negative, so 50 stays. Zooming in by 2.5 gives 52.5, whose fraction is dropped, and
  // the scale follows without another SetMagnification.
  EXPECT_EQ(viewer_.ZoomOut(60.0f), 50.0f);
  EXPECT_EQ(viewer_.ZoomIn(2.5f), 52.0f);
  EXPECT_EQ(viewer_.GetScaleY(), 207);
  EXPECT_EQ(viewer_.ZoomOut(2.0f), 50.0f);
}

TEST_F(ViewerTest, AimAtTargetGivesCompassHeadingAndPitch) {
  struct Case {
    double x, y, z;
    Angle heading, pitch;
  };
  // Angles are truncated: atan(300 / 400) is 36.87 degrees, hence 368, and atan(100 / 500) is
  // 11.31, hence 113, or 3600 - 113 = 3487 downward. South-west is -143.13 degrees, cut to -1431
  // before 3600 is added, hence 2169 and not 2168.
  const Case cases[] = {
      {300, 100, -400, 368, 113},    // north-east, upward
      {300, -100, -400, 368, 3487},  // downward
      {-300, 0, 400, 2169, 0},       // south-west
      {0, 0, -5, 0, 0},              // north
  };
  for (const Case& c : cases) {
    Viewer viewer;
    viewer.SetPosition(10, 20, 30);
    viewer.SetTarget(10 + c.x, 20 + c.y, 30 + c.z);
    viewer.AimAtTarget();
    EXPECT_EQ(viewer.GetHeading(), c.heading) << c.x << "," << c.y << "," << c.z;
    EXPECT_EQ(viewer.GetPitch(), c.pitch) << c.x << "," << c.y << "," << c.z;
    EXPECT_DOUBLE_EQ(viewer.GetDistance(), std::hypot(c.x, c.z));
  }
}

TEST_F(ViewerTest, AimAtTargetChangesNothingWhenEyeAndTargetStayed) {
  viewer_.SetTarget(300, 100, -400);
  viewer_.AimAtTarget();
  const double distance = viewer_.Distance();  // the 3D length replaces the ground distance
  viewer_.AimAtTarget();
  // Aiming afresh would put the ground distance 500 back in place of about 509.9.
  EXPECT_EQ(viewer_.GetDistance(), distance);
  EXPECT_EQ(viewer_.GetPitch(), 113);
}

TEST_F(ViewerTest, AimAtTargetStraightUpGivesPitch900AndKeepsTheHeading) {
  viewer_.SetTarget(0, 500, 0);
  viewer_.AimAtTarget();
  EXPECT_EQ(viewer_.GetPitch(), 900);
  EXPECT_EQ(viewer_.GetHeading(), 0);
}

TEST_F(ViewerTest, AimAtTargetAfterAHeightChangeOnlyKeepsTheHeading) {
  viewer_.SetTarget(300, 100, -400);
  viewer_.AimAtTarget();
  viewer_.Turn(100);
  viewer_.SetTarget(300, 400, -400);
  // Only the height differs from the last aim, so the turned heading 368 + 100 = 468 survives. The
  // pitch is atan(400 / 500), 38.66 degrees.
  viewer_.AimAtTarget();
  EXPECT_EQ(viewer_.GetPitch(), 386);
  EXPECT_EQ(viewer_.GetHeading(), 468);
}

TEST_F(ViewerTest, UpdateMatrixFollowsHeadingAndPitch) {
  LookNorth();
  // The rows are screen right, screen down and depth in world axes, hence the negative y in the
  // middle row. 1.0 is 65536 here and 1024 in the projection matrix, so 0.70711 becomes 46341 and
  // 724.
  const FixedMatrix north{{{65536, 0, 0}, {0, -65536, 0}, {0, 0, -65536}}};
  EXPECT_EQ(viewer_.GetMatrix(), north);
  const ProjMatrix north_proj{{{1024, 0, 0}, {0, -1024, 0}, {0, 0, -1024}}};
  EXPECT_EQ(viewer_.GetProjMatrix(), north_proj);

  viewer_.Turn(900);  // east: depth grows along +x, screen right is south
  viewer_.UpdateMatrix();
  const FixedMatrix east{{{0, 0, 65536}, {0, -65536, 0}, {65536, 0, 0}}};
  EXPECT_EQ(viewer_.GetMatrix(), east);

  viewer_.SetTarget(0, 1000, -1000);  // 45 degrees up; dx and dz as aimed, so still east
  viewer_.AimAtTarget();
  viewer_.UpdateMatrix();
  EXPECT_EQ(viewer_.GetPitch(), 450);
  EXPECT_EQ(viewer_.GetHeading(), 900);
  EXPECT_EQ(viewer_.GetMatrix()[2], (std::array<Fixed, 3>{46341, 46341, 0}));
  EXPECT_EQ(viewer_.GetMatrix()[1], (std::array<Fixed, 3>{46341, -46341, 0}));
  EXPECT_EQ(viewer_.GetProjMatrix()[2], (std::array<int32_t, 3>{724, 724, 0}));
}

TEST_F(ViewerTest, OrbitMovesTheEyeRoundTheTargetAtTheGroundDistance) {
  LookNorth();
  // Orbit moves the eye but leaves the heading, which Turn(10) then brings back onto the target.
  // The returned 1800 is the direction from the target to the eye before the move.
  EXPECT_EQ(viewer_.Orbit(10), 1800);
  viewer_.Turn(10);
  EXPECT_EQ(viewer_.GetX(), -17);  // 1000 x sin 1 degree, to the west
  EXPECT_EQ(viewer_.GetZ(), 0);    // -0.15, truncated
  EXPECT_EQ(viewer_.GetY(), 0);
  EXPECT_EQ(viewer_.GetHeading(), 10);
  const Triple& eye = viewer_.GetEye();
  EXPECT_NEAR(std::hypot(eye.x, eye.z + 1000), 1000.0, 1e-9);
}

TEST_F(ViewerTest, MotionsKeepTheIntegerAndFloatingCopiesApart) {
  viewer_.SetPosition(0.5, 10.5, -0.5);
  EXPECT_EQ(viewer_.GetY(), 10);
  EXPECT_EQ(viewer_.GetZ(), 0);
  viewer_.Raise(3);
  viewer_.Lower(1);
  viewer_.MoveZ(2);
  EXPECT_EQ(viewer_.GetY(), 12);
  EXPECT_EQ(viewer_.GetEye().y, 12.5);
  EXPECT_EQ(viewer_.GetZ(), 2);  // the double is 1.5: the copies now differ by one
  EXPECT_EQ(viewer_.GetEye().z, 1.5);
}

TEST_F(ViewerTest, MoveForwardAndPointAtFollowTheDirectionConvention) {
  LookNorth();
  viewer_.Turn(900);
  viewer_.MoveForward(100);
  EXPECT_EQ(viewer_.GetX(), 100);
  EXPECT_EQ(viewer_.GetZ(), 0);
  EXPECT_EQ(viewer_.GetStep().x, 100.0);

  struct Case {
    Angle heading, pitch;
    WorldPoint expected;
  };
  const Case cases[] = {{900, 0, {110, 20, 30}},
                        {0, 900, {10, 120, 30}},
                        {450, 0, {717, 20, -677}},  // 1000 x 0.70711, truncated
                        {1800, 2700, {10, -80, 30}}};
  for (const Case& c : cases) {
    WorldPoint out{};
    const int32_t length = c.heading == 450 ? 1000 : 100;
    viewer_.PointAt({10, 20, 30}, out, c.heading, c.pitch, length);
    EXPECT_EQ(out.x, c.expected.x) << c.heading << "/" << c.pitch;
    EXPECT_EQ(out.y, c.expected.y) << c.heading << "/" << c.pitch;
    EXPECT_EQ(out.z, c.expected.z) << c.heading << "/" << c.pitch;
  }
}

TEST_F(ViewerTest, ProjectDividesByDepthAndTestsTheMargins) {
  LookNorth();
  struct Case {
    WorldPoint point;
    int16_t visible, x, y;
    int32_t depth;
  };
  // With scales 258 and 199 at distance 1000, 1434 lands 369.97 right of centre, cut to 369, so
  // 689 is just within 639 + 50; 1435 gives 690. Depth is the distance times 128.
  const Case cases[] = {
      {{0, 0, -1000}, 1, 320, 175, 128000},
      {{100, 50, -1000}, 1, 345, 166, 128000},  // 25.8 and -9.95 truncate toward zero
      {{1434, 0, -1000}, 1, 689, 175, 128000},  // 50 pixels right of the viewport
      {{1435, 0, -1000}, 0, 690, 175, 128000},
      {{0, 0, 1000}, 0, 77, 88, -128000},  // behind the eye: x and y untouched
      {{0, 0, 0}, 0, 77, 88, 0},
  };
  for (const Case& c : cases) {
    VisibleScreenPoint out{77, 88, 9};
    int32_t depth = 1;
    EXPECT_EQ(viewer_.Project(c.point, out, depth, 50, 50), c.visible) << c.point.x;
    EXPECT_EQ(out.visible, c.visible) << c.point.x;
    EXPECT_EQ(out.x, c.x) << c.point.x;
    EXPECT_EQ(out.y, c.y) << c.point.x;
    EXPECT_EQ(depth, c.depth) << c.point.x;
  }
}

TEST_F(ViewerTest, ProjectGroundPointMarksPointsBehindOrTooFarOut) {
  LookNorth();
  viewer_.Raise(100);
  struct Case {
    GroundPoint point;
    int16_t x, y;
  };
  // The eye is 100 above the ground, so y is 175 + 19 (19.9 truncated). A rejected point keeps its
  // y and only gets bit 15 of x set, 0x0123 becoming 0x8123. An accepted -999 is negative too, so
  // the sign alone does not tell them apart.
  const Case cases[] = {
      {{2635, -1000}, 999, 194},
      {{2636, -1000}, static_cast<int16_t>(0x8123), 77},  // x would be 1000
      {{-5116, -1000}, -999, 194},
      {{-5117, -1000}, static_cast<int16_t>(0x8123), 77},  // x would be -1000
      {{0, 1000}, static_cast<int16_t>(0x8123), 77},       // behind the eye
  };
  for (const Case& c : cases) {
    ScreenPoint out{0x0123, 77};
    viewer_.ProjectGroundPoint(c.point, out);
    EXPECT_EQ(out.x, c.x) << c.point.x << "," << c.point.z;
    EXPECT_EQ(out.y, c.y) << c.point.x << "," << c.point.z;
  }
}

}  // namespace
}  // namespace lib3d
