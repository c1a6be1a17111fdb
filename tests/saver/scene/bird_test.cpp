/*
 * Checks one bird's model, grey shading, flapping, gliding and height changes in a flock that
 * holds only the lead bird. Vertices and wing tables are kept in world coordinates, so the model
 * tests subtract the bird's position before comparing. Animate advances the flap phase, and the
 * wing vertices must then agree with the table entry for that phase. That only works while the
 * tables move up and down with the body, which the flapping and height tests check from two sides.
 */
#include "saver/scene/bird.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/bgi/graphics.h"
#include "platform/pc/machine.h"
#include "platform/pc/vga.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

using scene::Bird;

class BirdTest : public SceneFixture {
 protected:
  void SetUp() override { SetUpFlock(1, 1); }
  Bird& lead() { return flock().bird(0); }
};

// Where one vertex is expected, relative to the bird's position.
struct Offset {
  int vertex;
  int32_t x, y, z;
};

// Pins the model's numbers for one size. The body vertices have fixed offsets and are compared in
// full, while the wing vertices change x and y with the flap phase, so only their z is compared
// here.
TEST_F(BirdTest, BuildModelAtSize8SetsTheBodyVertices) {
  const Bird& b = lead();
  const std::array<int32_t, 19> expected = {17, 37, 21, 28, 64, 0, 2,  28, 28, 27,
                                            32, 19, 60, 38, 4,  4, -2, -8, 0};
  EXPECT_EQ(b.sizeParameters, expected);
  const Offset body[] = {{0, 0, 4, 0},    {1, 0, -8, 0},   {2, 0, -2, -19}, {3, 8, 0, 0},
                         {4, 4, 0, 28},   {5, 0, 0, 60},   {6, 0, 0, 38},   {7, 18, 0, 64},
                         {8, -18, 0, 64}, {14, -4, 0, 28}, {15, -8, 0, 0}};
  for (const Offset& o : body) {
    SCOPED_TRACE(o.vertex);
    const lib3d::WorldPoint& w = b.vertices[o.vertex].world;
    EXPECT_EQ(w.x - b.position.x, o.x);
    EXPECT_EQ(w.y - b.position.y, o.y);
    EXPECT_EQ(w.z - b.position.z, o.z);
  }
  // Vertices 9 to 13 belong to the +x wing and 16 to 20 to the -x wing; both list the same five z
  // offsets, because the wings mirror each other in x alone.
  const std::array<std::pair<int, int32_t>, 10> wingZ = {{{9, 0},
                                                          {10, 28},
                                                          {11, 2},
                                                          {12, 27},
                                                          {13, 32},
                                                          {16, 0},
                                                          {17, 28},
                                                          {18, 2},
                                                          {19, 27},
                                                          {20, 32}}};
  for (const auto& [vertex, z] : wingZ) {
    EXPECT_EQ(b.vertices[vertex].world.z - b.position.z, z) << vertex;
  }
  EXPECT_EQ(b.bob, 1.0);
}

// The +x wing's joints as (x, y) offsets from the bird's position, per phase.
constexpr int32_t kWing[9][3][2] = {
    {{12, 12}, {14, 18}, {17, 53}},   {{13, 11}, {16, 17}, {22, 52}},
    {{14, 11}, {18, 16}, {33, 48}},   {{17, 9}, {22, 12}, {48, 36}},
    {{19, 5}, {25, 6}, {60, 14}},     {{21, 0}, {27, -3}, {59, -19}},
    {{20, -5}, {25, -10}, {45, -40}}, {{18, -8}, {22, -14}, {30, -50}},
    {{17, -9}, {19, -16}, {18, -52}},
};

// The -x wing must be the +x wing with x negated and y unchanged: in phase 0 the tips lie at (17,
// 53) and (-17, 53). Adding joint to the first table's index relies on the three tables of a wing
// being consecutive.
TEST_F(BirdTest, BuildModelAtSize8FillsTheWingTables) {
  const Bird& b = lead();
  for (int phase = 0; phase < 9; ++phase) {
    for (int joint = 0; joint < 3; ++joint) {
      SCOPED_TRACE(testing::Message() << "phase " << phase << " joint " << joint);
      const scene::WingEntry& plus = b.wingTables[scene::kPlusXJoint1 + joint][phase];
      const scene::WingEntry& minus = b.wingTables[scene::kMinusXJoint1 + joint][phase];
      EXPECT_EQ(plus.x - b.position.x, kWing[phase][joint][0]);
      EXPECT_EQ(plus.y - b.position.y, kWing[phase][joint][1]);
      EXPECT_EQ(minus.x - b.position.x, -kWing[phase][joint][0]);
      EXPECT_EQ(minus.y - b.position.y, kWing[phase][joint][1]);
    }
  }
}

struct GreyCase {
  int16_t brightness, contrast;
  uint8_t light, mid, dark;  // 6-bit levels of colours 15, 10 and 2
};

class BirdGreys : public BirdTest, public testing::WithParamInterface<GreyCase> {};

// The settings are changed before Shade is called, since the greys are expected to follow the
// values in force at that moment.
TEST_P(BirdGreys, ShadeSetsTheThreeGreyRegisters) {
  const GreyCase& c = GetParam();
  settings().brightness = c.brightness;
  settings().contrast = c.contrast;
  lead().Shade();
  bgi::palettetype palette{};
  bgi::getpalette(&palette);
  const std::pair<int, uint8_t> expected[] = {{15, c.light}, {10, c.mid}, {2, c.dark}};
  for (const auto& [colour, level] : expected) {
    // A colour number does not name a DAC register directly: the palette entry gives the register,
    // so the level is read through it.
    const auto rgb = pc::TheMachine().vga().DacRegister(palette.colors[colour]);
    // Equal red, green and blue make the colour a grey. The outer parentheses keep the commas
    // inside the braces from splitting the macro's arguments.
    EXPECT_EQ(rgb, (std::array<uint8_t, 3>{level, level, level})) << "colour " << colour;
  }
}

INSTANTIATE_TEST_SUITE_P(BrightnessAndContrast, BirdGreys,
                         testing::Values(GreyCase{16, 15, 41, 37, 28}, GreyCase{1, 20, 8, 2, 0}));

// A bird that cannot glide: it is already behind its home.
void PreventGlides(Bird& b) {
  // Larger z is farther back, and a glide starts only when position.z is at most home.z. Moving
  // home instead of the bird leaves its vertices and wing tables in step with its position.
  b.home.z = b.position.z - 1;
}

TEST_F(BirdTest, FlapCycleTakes16FramesAndReturnsTheBody) {
  Bird& b = lead();
  PreventGlides(b);
  b.flapPhase = 0;
  b.flapDirection = 1;
  // The phase was set by hand, so the wing vertices have to be brought to the matching table
  // entries before the first frame.
  b.SetWingPose();
  const int32_t backY = b.vertices[0].world.y;
  // One whole cycle of 16 frames and the first frame of the next, so that entries 0 and 16 can be
  // compared.
  const std::vector<int16_t> expected = {1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1};
  std::vector<int16_t> phases;
  std::vector<int32_t> rise;
  for (size_t frame = 0; frame < expected.size(); ++frame) {
    b.Animate();
    phases.push_back(b.flapPhase);
    rise.push_back(b.vertices[0].world.y - backY);
    EXPECT_EQ(b.vertices[13].world.y, b.wingTables[scene::kPlusXTip][b.flapPhase].y);
  }
  EXPECT_EQ(phases, expected);
  // Eight frames up, eight down: back at its height one cycle later.
  EXPECT_EQ(rise[16], rise[0]);
  // Heights are measured against the first frame's rise, not against zero, so the test does not
  // depend on how far the body moves in that frame.
  EXPECT_EQ(*std::max_element(rise.begin(), rise.end()) - rise[0], 8);
  EXPECT_EQ(*std::min_element(rise.begin(), rise.end()), rise[0]);
  // The gap of one unit set by PreventGlides is still there, which shows that flapping alone does
  // not move the bird in z.
  EXPECT_EQ(b.position.z, b.home.z + 1);
}

// Runs the bird until it has glided and come home again, checking each frame.
TEST_F(BirdTest, GlideStartsAtMidPhaseDriftsBackAndReturnsHome) {
  Bird& b = lead();
  b.home = b.position;
  // A fixed seed makes the glides start on the same frames in each run.
  dos::srand(1);
  int glides = 0;
  int32_t farthest = 0;
  // The frame limit ends the loop if glides stop coming, and the count after it then fails. The
  // loop also ends as soon as the third glide starts, so only the first two are followed all the
  // way home.
  for (int frame = 0; frame < 5000 && glides < 3; ++frame) {
    const int16_t wasGliding = b.gliding;
    const int32_t z = b.position.z;
    b.Animate();
    const int32_t step = b.position.z - z;
    if (b.gliding) {
      EXPECT_EQ(b.flapPhase, 4);
      EXPECT_EQ(b.flapDirection, 0);
      EXPECT_GE(step, 1);
      EXPECT_LE(step, 4);
      if (!wasGliding) {
        // Uses z from before Animate, because the bird has already drifted back by the time
        // gliding is seen to be set.
        EXPECT_LE(z, b.home.z) << "a glide starts only at or ahead of home";
        ++glides;
      }
    }
    if (b.returning) {
      // A returning bird comes forward by at most one unit a frame; it may still drift backwards
      // while the glide slows down.
      EXPECT_GE(step, -1);
    }
    farthest = std::max(farthest, b.position.z - b.home.z);
    if (!b.gliding && !b.returning) {
      EXPECT_EQ(b.position.z, b.home.z);
    }
  }
  EXPECT_EQ(glides, 3);
  EXPECT_GT(farthest, 200);  // about 60 frames of 1 to 4 units, then slowing
}

TEST_F(BirdTest, HeightChangeMovesTheWingTablesWithTheBird) {
  Bird& b = lead();
  // A copy, not a reference, so that it keeps the height from before the change.
  const scene::WingEntry tip = b.wingTables[scene::kMinusXTip][3];
  const int32_t back = b.vertices[0].world.y;
  b.ChangeHeight(-1, 10);
  EXPECT_EQ(b.wingTables[scene::kMinusXTip][3].y, tip.y - 10);
  EXPECT_EQ(b.wingTables[scene::kMinusXTip][3].x, tip.x);
  EXPECT_EQ(b.vertices[0].world.y, back - 10);
  b.SetWingPose();
  EXPECT_EQ(b.vertices[20].world.y, b.wingTables[scene::kMinusXTip][b.flapPhase].y);
}

}  // namespace
}  // namespace scene_test
