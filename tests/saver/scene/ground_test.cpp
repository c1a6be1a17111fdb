#include "saver/scene/ground.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "night_fixture.h"
#include "platform/pc/vga.h"
#include "saver/core/hsl_colour.h"
#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/plot_points.h"

namespace scene_test {
namespace {

class GroundTest : public NightFixture {
 protected:
  void SetUpGround(int16_t maxGround, int16_t lights) {
    BuildScene([&](saver::Settings& s) {
      s.max_ground = maxGround;
      s.ground = lights;
    });
  }

  // The palette colours of the lights first..last - 1.
  std::set<int> ColoursOf(int16_t first, int16_t last) {
    std::set<int> colours;
    for (int16_t i = first; i < last; ++i) {
      EXPECT_EQ(ground().light(i).page[0].colour, ground().light(i).page[1].colour);
      colours.insert(ground().light(i).page[0].colour);
    }
    return colours;
  }

  static void ExpectEvenOnTheGround(int16_t coordinate) {
    EXPECT_GE(coordinate, -15000);
    EXPECT_LE(coordinate, 14998);
    EXPECT_EQ(coordinate % 2, 0);
  }
};

struct RoundingCase {
  int16_t maxGround, ground;
  int16_t capacity, active;
};

TEST_F(GroundTest, RoundsCapacityAndActiveDownToWholeSteps) {
  const RoundingCase cases[] = {
      {4010, 130, 4000, 125}, {2000, 500, 2000, 500}, {124, 100, 100, 100}};
  for (const RoundingCase& c : cases) {
    SCOPED_TRACE(c.maxGround);
    SetUpGround(c.maxGround, c.ground);
    EXPECT_EQ(ground().Capacity(), c.capacity);
    EXPECT_EQ(ground().ActiveLightCount(), c.active);
    for (int16_t i = 0; i < c.active; ++i) {
      ExpectEvenOnTheGround(ground().light(i).position.x);
      ExpectEvenOnTheGround(ground().light(i).position.z);
    }
    EXPECT_EQ(ColoursOf(0, c.active), (std::set<int>{1, 5}));
    TearDown();
  }
}

// The 25 leaving lights stop being drawn at once and leave on the third
// frame, when both pages have been erased of them; a second request in
// that time removes no more.
TEST_F(GroundTest, RemovalTakesThreeFramesAndTwentyFiveLights) {
  SetUpGround(2000, 150);
  ground().light(130).page[0].x = 777;
  ground().light(130).page[1].x = 777;
  EXPECT_EQ(ground().RemoveLights(), 1);
  ground().DrawLights();
  EXPECT_EQ(ground().RemoveLights(), 1);
  ground().DrawLights();
  EXPECT_EQ(ground().ActiveLightCount(), 150);
  EXPECT_EQ(settings().ground, 150);
  // Copied out: the page records are packed, their fields unaligned.
  const int16_t page0 = ground().light(130).page[0].x, page1 = ground().light(130).page[1].x;
  EXPECT_EQ(page0, 777) << "a leaving light was projected";
  EXPECT_EQ(page1, 777);
  ground().DrawLights();
  EXPECT_EQ(ground().ActiveLightCount(), 125);
  EXPECT_EQ(settings().ground, 125);

  EXPECT_EQ(ground().RemoveLights(), 1);
  for (int frame = 0; frame < 3; ++frame) {
    ground().DrawLights();
  }
  EXPECT_EQ(settings().ground, 100);
  EXPECT_EQ(ground().RemoveLights(), 0);
  EXPECT_EQ(ground().removalCountdown, 0);
}

TEST_F(GroundTest, AddsTwentyFiveScatteredLightsUpToCapacity) {
  SetUpGround(150, 100);
  ground().light(120).position = {1, 1};
  EXPECT_EQ(ground().AddLights(), 1);
  EXPECT_EQ(settings().ground, 125);
  ExpectEvenOnTheGround(ground().light(120).position.x);
  EXPECT_EQ(ground().AddLights(), 1);
  EXPECT_EQ(ground().AddLights(), 0);
  EXPECT_EQ(ground().ActiveLightCount(), 150);
  EXPECT_EQ(settings().ground, 150);
}

struct RecycleCase {
  int16_t z, speed;
  bool groundView;
  bool recycled;
  int16_t zAfter;  // when not recycled
};

// Lights that pass z = 15000 come back at the far edge, except during a
// ground view, when the field must not change under the eye.
TEST_F(GroundTest, RecyclesPastTheNearEdgeOutsideGroundViews) {
  const RecycleCase cases[] = {
      {14990, 20, false, true, 0},       {14980, 20, false, false, 15000},
      {14990, 20, true, false, 15010},   {-20, 20, false, false, 0},
      {32760, 20, false, false, -32756},  // 16-bit wrap-around
  };
  SetUpGround(2000, 100);
  for (const RecycleCase& c : cases) {
    SCOPED_TRACE(c.z);
    c.groundView ? EnterGroundView() : LeaveGroundView();
    ground().light(0).position = {4, c.z};
    ground().MoveLights(c.speed);
    if (c.recycled) {
      EXPECT_EQ(ground().light(0).position.z, -15000);
      ExpectEvenOnTheGround(ground().light(0).position.x);
    } else {
      EXPECT_EQ(ground().light(0).position.z, c.zAfter);
      EXPECT_EQ(ground().light(0).position.x, 4);
    }
  }
}

struct LightView {
  int16_t left, top, right, bottom;  // the clip rectangle
  double eyeX, eyeY, eyeZ;
  double targetX, targetY, targetZ;
};

// Drawing the lights projects every record through the viewer and plots the
// list: the same records, pixels, latches and set/reset colour as
// Viewer::ProjectGroundPoint on each light and PlotColouredPoints after,
// in clip rectangles away from the corner, past the screen's left edge and
// wider than 32767 pixels, and from eyes high, low and on the ground (where many
// lights project too far out or lie behind).
TEST_F(GroundTest, DrawsWhatProjectingEachLightThenPlottingThemDraws) {
  const LightView views[] = {
      {0, 0, 639, 349, -350, 1900, -860, 0, 500, 3000},
      {0, 50, 639, 205, 2000, 300, 9000, -1000, 0, -4000},
      {100, 30, 500, 300, 0, 40, 14000, 300, 20, 0},
      {37, 0, 602, 349, 500, 6000, 0, 400, 0, 10},
      {-30, 0, 639, 349, -350, 1900, -860, 0, 500, 3000},
      {-32000, 0, 1000, 349, -350, 1900, -860, 0, 500, 3000},  // hidden records may come inside
  };
  constexpr int16_t kLights = 2000;
  SetUpGround(kLights, kLights);
  const pc::Vga& vga = pc::TheMachine().vga();
  for (const LightView& v : views) {
    SCOPED_TRACE(v.left);
    // Both pages alike, and the records of page 1 as those of page 0.
    graphics().ResetPages();
    graphics().ClearViewport();
    // Only the clip rectangle: the ground reads nothing else of the viewport.
    lib3d::ClipRect = {v.left, v.top, v.right, v.bottom};
    viewer().SetMagnification(0);
    viewer().SetPosition(v.eyeX, v.eyeY, v.eyeZ);
    viewer().SetTarget(v.targetX, v.targetY, v.targetZ);
    viewer().AimAtTarget();
    viewer().UpdateMatrix();
    ground().MoveLights(125);
    std::vector<scene::GroundLight> reference(kLights);
    for (int16_t i = 0; i < kLights; ++i) {
      ground().light(i).page[1] = ground().light(i).page[0];
      reference[i] = ground().light(i);
      lib3d::ColouredScreenPoint& record = reference[i].page[0];
      lib3d::ScreenPoint point{record.x, record.y};
      viewer().ProjectGroundPoint(reference[i].position, point);
      record.x = static_cast<int16_t>(point.x + lib3d::ClipRect.left);
      record.y = static_cast<int16_t>(point.y + lib3d::ClipRect.top);
    }
    lib3d::PlotColouredPoints({&reference[0].page[0], kLights, sizeof(scene::GroundLight)});
    const uint32_t latches = vga.Latches();
    const uint8_t colour = vga.GraphicsRegisterValue(pc::kSetReset);

    graphics().FlipActivePage();
    ground().DrawLights();
    int plotted = 0;
    for (int16_t i = 0; i < kLights; ++i) {
      const lib3d::ColouredScreenPoint want = reference[i].page[0], got = ground().light(i).page[1];
      ASSERT_EQ(got.x, want.x) << i;
      ASSERT_EQ(got.y, want.y) << i;
      plotted += want.x >= lib3d::ClipRect.left && want.x <= lib3d::ClipRect.right &&
                 want.y >= lib3d::ClipRect.top && want.y <= lib3d::ClipRect.bottom;
    }
    EXPECT_GT(plotted, 50);
    if (v.right - v.left < 32768) {
      EXPECT_LT(plotted, kLights);
    }
    for (uint16_t offset = 0; offset < pc::kPageBytes; ++offset) {
      for (int plane = 0; plane < 4; ++plane) {
        ASSERT_EQ(vga.PlaneByte(plane, static_cast<uint16_t>(0x8000 + offset)),
                  vga.PlaneByte(plane, offset))
            << offset;
      }
    }
    EXPECT_EQ(vga.Latches(), latches);
    EXPECT_EQ(vga.GraphicsRegisterValue(pc::kSetReset), colour);
    EXPECT_EQ(vga.GraphicsRegisterValue(pc::kBitMask), 0xFF);
    EXPECT_EQ(vga.GraphicsRegisterValue(pc::kEnableSetReset), 0);
  }
  graphics().SelectViewport(1);
}

std::array<uint8_t, 3> DacOf(int paletteColour) {
  const pc::Vga& vga = pc::TheMachine().vga();
  return vga.DacRegister(vga.PaletteEntry(paletteColour));
}

// Recycles every light once: the colours they take show which schemes are
// being drawn from.
std::set<int> RecycleAll(scene::Ground& g) {
  for (int16_t i = 0; i < g.ActiveLightCount(); ++i) {
    g.light(i).position.z = 15000;
  }
  g.MoveLights(1);
  std::set<int> colours;
  for (int16_t i = 0; i < g.ActiveLightCount(); ++i) {
    colours.insert(g.light(i).page[0].colour);
  }
  return colours;
}

TEST_F(GroundTest, ChangesSchemeEvery700FramesOutsideGroundViews) {
  SetUpGround(2000, 500);
  const auto colour1 = DacOf(1), colour5 = DacOf(5);
  const auto colour11 = DacOf(11), colour13 = DacOf(13);
  EnterGroundView();
  for (int frame = 0; frame < 800; ++frame) {
    ground().MoveLights(0);
  }
  LeaveGroundView();
  for (int frame = 0; frame < 699; ++frame) {
    ground().MoveLights(0);
  }
  EXPECT_EQ(ground().currentScheme, 0);
  ground().MoveLights(0);
  EXPECT_EQ(ground().currentScheme, 1);
  EXPECT_EQ(ground().previousScheme, 0);
  EXPECT_EQ(ground().schemeCountdown, 700);
  EXPECT_EQ(ground().mixingCountdown, 100);
  EXPECT_EQ(DacOf(1), colour1);
  EXPECT_EQ(DacOf(5), colour5);
  EXPECT_NE(DacOf(11), colour11);
  EXPECT_NE(DacOf(13), colour13);
  EXPECT_EQ(ColoursOf(0, 500), (std::set<int>{1, 5})) << "lights keep their colour until recycled";

  // For 100 frames recycled lights mix the two schemes; then only the new one.
  EXPECT_EQ(RecycleAll(ground()), (std::set<int>{1, 5, 11, 13}));
  for (int frame = 0; frame < 99; ++frame) {
    ground().MoveLights(0);
  }
  EXPECT_EQ(ground().mixingCountdown, 0);
  EXPECT_EQ(RecycleAll(ground()), (std::set<int>{11, 13}));
}

struct SchemeRange {
  double low, high;
};

// Each scheme is a strong bright colour and a paler darker one of one hue,
// programmed into the DAC register behind its palette colour.
TEST_F(GroundTest, SchemeColoursStayInTheirRanges) {
  SetUpGround(2000, 100);
  for (int change = 0; change < 20; ++change) {
    for (const scene::ColourScheme& scheme : ground().schemes) {
      const scene::SchemeColour& bright = scheme.colours[0];
      const scene::SchemeColour& pale = scheme.colours[1];
      EXPECT_EQ(pale.hue, bright.hue);
      const SchemeRange ranges[] = {
          {0.0, 0.99}, {0.6, 0.99}, {0.4, 0.99}, {0.3, 0.99}, {0.2, 0.49}};
      const double values[] = {bright.hue, bright.saturation, bright.lightness, pale.saturation,
                               pale.lightness};
      for (int v = 0; v < 5; ++v) {
        EXPECT_GE(values[v], ranges[v].low - 1e-9);
        EXPECT_LE(values[v], ranges[v].high + 1e-9);
      }
      for (const scene::SchemeColour& c : scheme.colours) {
        double r = 0, g = 0, b = 0;
        saver::HslToRgb(c.hue, c.saturation, c.lightness, r, g, b);
        const std::array<uint8_t, 3> expected = {static_cast<uint8_t>(r * 63),
                                                 static_cast<uint8_t>(g * 63),
                                                 static_cast<uint8_t>(b * 63)};
        EXPECT_EQ(DacOf(c.paletteColour), expected);
      }
    }
    ground().schemeCountdown = 1;
    ground().MoveLights(0);
  }
}

}  // namespace
}  // namespace scene_test
