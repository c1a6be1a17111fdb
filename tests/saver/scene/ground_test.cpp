#include "saver/scene/ground.h"

#include <gtest/gtest.h>

#include <set>

#include "night_fixture.h"
#include "platform/pc/vga.h"
#include "saver/core/hsl_colour.h"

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
