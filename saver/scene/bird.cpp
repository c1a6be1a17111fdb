/*
 * Builds one bird at a given size and then moves it frame by frame. BuildModel scales a table of
 * multipliers into lengths, places the body vertices, and precomputes the wing joints for each
 * flap phase, starting from the two body vertices where the wings join. Each frame Animate steps
 * the flap phase, copies that phase's joints into the wing vertices, bobs the body and moves the
 * bird along z during a glide or the return from it. Vertices, wing tables and position all hold
 * world coordinates, so a sideways or vertical move of the whole bird must shift all three
 * together.
 */
#include "saver/scene/bird.h"

#include <cstdlib>
#include <utility>

#include "platform/bgi/graphics.h"
#include "saver/core/hsl_colour.h"
#include "saver/core/random.h"
#include "saver/lib3d/fixed.h"

namespace scene {
namespace {

// trunc (size x multiplier) gives P1..P19.
constexpr std::array<double, kSizeParameters> kSizeMultipliers = {
    2.2, 4.7, 2.7, 3.5, 8.0, 0.1, 0.3,   3.6,  3.5, 3.4,
    4.1, 2.4, 7.5, 4.8, 0.5, 0.5, -0.25, -1.0, 0.1};

// Body rows name a grey and leave outer and inner at 0; wing rows leave the colour at 0 and name
// two of their own vertices as outer and inner.
struct TriangleSpec {
  int16_t v0, v1, v2;
  int8_t colour;
  ShadeMode mode;
  uint8_t outer, inner;
};

constexpr ShadeMode kFixed = ShadeMode::kFixed;
constexpr ShadeMode kPlusX = ShadeMode::kPlusXWing;
constexpr ShadeMode kMinusX = ShadeMode::kMinusXWing;

// The body is eight triangles round the back, belly, head and body end, and
// the tail; each wing is an inner quad, a middle quad and a tip triangle.
constexpr std::array<TriangleSpec, kBirdTriangles> kTriangles = {{
    {2, 0, 3, kGreyDark, kFixed, 0, 0},  {2, 15, 0, kGreyDark, kFixed, 0, 0},
    {1, 2, 3, kGreyDark, kFixed, 0, 0},  {1, 15, 2, kGreyDark, kFixed, 0, 0},
    {0, 5, 3, kGreyLight, kFixed, 0, 0}, {0, 15, 5, kGreyMid, kFixed, 0, 0},
    {1, 3, 5, kGreyDark, kFixed, 0, 0},  {1, 5, 15, kGreyDark, kFixed, 0, 0},
    {6, 7, 8, kGreyDark, kFixed, 0, 0},  {3, 4, 10, 0, kPlusX, 10, 3},
    {3, 10, 9, 0, kPlusX, 10, 3},        {15, 16, 17, 0, kMinusX, 17, 15},
    {15, 17, 14, 0, kMinusX, 17, 15},    {9, 10, 12, 0, kPlusX, 12, 9},
    {9, 12, 11, 0, kPlusX, 12, 9},       {16, 18, 19, 0, kMinusX, 19, 16},
    {16, 19, 17, 0, kMinusX, 19, 16},    {11, 12, 13, 0, kPlusX, 13, 11},
    {18, 20, 19, 0, kMinusX, 20, 18},
}};

// One wing joint: its segment runs from the previous joint (or the wing
// root) and swings from the start angle, in steps largest at mid stroke.
struct JointSpec {
  lib3d::Angle startAngle;
  // The step shrinks by k tenths of the amplitude for each phase away from phase 4; f scales the
  // whole step.
  double k;
  double f;
};
constexpr std::array<JointSpec, 3> kJoints = {{{200, 2.0, 1.6}, {240, 1.7, 1.8}, {50, 1.9, 2.0}}};

// The wing vertices, each with the table it takes its x and y from.
struct WingVertex {
  int vertex;
  int table;
};
// Paired vertices such as 9 and 10 share one table entry and differ only in z, so the wing's front
// and back edges swing together.
constexpr std::array<WingVertex, 10> kWingVertices = {{{9, kPlusXJoint1},
                                                       {10, kPlusXJoint1},
                                                       {11, kPlusXJoint2},
                                                       {12, kPlusXJoint2},
                                                       {13, kPlusXTip},
                                                       {16, kMinusXJoint1},
                                                       {17, kMinusXJoint1},
                                                       {18, kMinusXJoint2},
                                                       {19, kMinusXJoint2},
                                                       {20, kMinusXTip}}};

// The body vertices, which bob with the wing strokes.
constexpr std::array<int, 11> kBodyVertices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 14, 15};

constexpr int kLastPhase = kFlapPhases - 1;
constexpr double kSurgeStep = 0.05;
constexpr double kGlideTopSpeed = 4.0;
constexpr int16_t kGlideChance = 25;

}  // namespace

Bird::Bird(lib3d::Graphics& graphics, lib3d::Viewer& viewer, const saver::Settings& settings,
           int32_t x, int32_t y, int32_t z)
    : PolyModel(graphics, viewer), settings_(settings) {
  flapPhase = saver::random(8);
  position = {x, y, z};
}

// The order matters: the parameters feed every later step, the wing tables need the amplitudes and
// the placed body vertices, and Shade needs the two factors.
void Bird::BuildModel(int32_t size) {
  for (int i = 0; i < kSizeParameters; ++i) {
    // Truncates toward zero: size 8 gives P1 = 17 from 17.6 and P6 = 0 from 0.8.
    sizeParameters[i] = static_cast<int32_t>(size * kSizeMultipliers[i]);
  }
  // The division is between integers: size 8 gives 9 / 9 = 1, while size 7 gives 8 / 9 = 0 and no
  // bob at all.
  bob = static_cast<double>(static_cast<int32_t>(size * 1.2) / 9);
  midPhase = 4;
  amplitudes = {175, 165, 212};
  SetBodyVertices();
  SetTriangles();
  BuildWingTables();
  SetWingPose();
  brightnessFactor = 0.035;
  contrastFactor = 0.0085;
  Shade();
}

void Bird::SetBodyVertices() {
  const int32_t h = P(1) / 2;
  const int32_t t = P(2) / 2;
  const double q = static_cast<double>(h) / static_cast<double>(P(13));
  // Half width at z = P8 on the straight line from h at z = 0 to the point at z = P13. At size 8
  // that is 8 - 28 x 8 / 60 = 4.27, cut to 4.
  const int32_t w = static_cast<int32_t>(h - P(8) * q);
  struct Offset {
    int vertex;
    int32_t x, y, z;
  };
  const Offset offsets[] = {
      {0, 0, P(16), 0},
      {1, 0, P(18), 0},
      {2, 0, P(17), -P(12)},
      {3, h, 0, 0},
      {4, w, 0, P(8)},
      {5, 0, 0, P(13)},
      {6, 0, 0, P(14)},
      {7, t, P(19), P(13) + P(15)},
      {8, -t, P(19), P(13) + P(15)},
      {14, -w, 0, P(8)},
      {15, -h, 0, 0},
  };
  for (const Offset& o : offsets) {
    vertices[o.vertex].world = {position.x + o.x, position.y + o.y, position.z + o.z};
  }
  // The wing vertices take x and y from the wing tables; their z is fixed.
  const std::array<std::array<int32_t, 2>, 10> wingZ = {{{9, P(6)},
                                                         {10, P(9)},
                                                         {11, P(7)},
                                                         {12, P(10)},
                                                         {13, P(11)},
                                                         {16, P(6)},
                                                         {17, P(9)},
                                                         {18, P(7)},
                                                         {19, P(10)},
                                                         {20, P(11)}}};
  for (const auto& [vertex, z] : wingZ) {
    vertices[vertex].world.z = position.z + z;
  }
}

void Bird::SetTriangles() {
  for (int i = 0; i < kBirdTriangles; ++i) {
    const TriangleSpec& shape = kTriangles[i];
    Triangle& t = triangle(i);
    t.vertex = {shape.v0, shape.v1, shape.v2};
    t.colour = shape.colour;
    t.shadeMode = shape.mode;
    t.outer = shape.outer;
    t.inner = shape.inner;
  }
}

void Bird::BuildWingTables() {
  // Each joint is added to the table of the joint before it, so they must be built from the root
  // outward.
  for (int joint = 0; joint < 3; ++joint) {
    BuildWingJoint(joint);
  }
}

void Bird::BuildWingJoint(int joint) {
  // Segment lengths from the 16-bit values of the parameters: root to joint 1,
  // joint 1 to joint 2, joint 2 to the tip.
  const int16_t reach[] = {static_cast<int16_t>(P(1) / 2), static_cast<int16_t>(P(3)),
                           static_cast<int16_t>(P(4)), static_cast<int16_t>(P(5))};
  const int32_t length = reach[joint + 1] - reach[joint];
  const JointSpec& joint_shape = kJoints[joint];
  const double amplitude = static_cast<int16_t>(amplitudes[joint]);
  WingTable& plus = wingTables[kPlusXJoint1 + joint];
  WingTable& minus = wingTables[kMinusXJoint1 + joint];
  lib3d::Angle a = joint_shape.startAngle;
  for (int i = 0; i < kFlapPhases; ++i) {
    lib3d::Fixed c = 0;
    lib3d::Fixed s = 0;
    lib3d::CosSin(a, c, s);
    // Whole units go to 16.16 fixed point and back, so length must stay below 32768. The shift
    // rounds negative results down, not toward zero.
    const int32_t dx = lib3d::FixedMul(length * 65536, s) >> 16;
    const int32_t dy = lib3d::FixedMul(length * 65536, c) >> 16;
    // The first joint hangs from the wing root, the outer ones from the same phase of the previous
    // joint.
    WingEntry plusBase{vertices[3].world.x, position.y};
    WingEntry minusBase{vertices[15].world.x, position.y};
    if (joint > 0) {
      plusBase = wingTables[kPlusXJoint1 + joint - 1][i];
      minusBase = wingTables[kMinusXJoint1 + joint - 1][i];
    }
    plus[i] = {plusBase.x + dx, plusBase.y + dy};
    minus[i] = {minusBase.x - dx, minusBase.y + dy};
    // For the first joint the step is 175 x 0.1 x 1.6 = 28 at phase 0 and 175 x 0.9 x 1.6 = 252 at
    // phase 4.
    const double step = amplitude * ((9 - joint_shape.k * std::abs(i - 4)) / 10) * joint_shape.f;
    a = static_cast<lib3d::Angle>(static_cast<int32_t>(a + step));
  }
}

void Bird::SetWingPose() {
  for (const WingVertex& w : kWingVertices) {
    const WingEntry& entry = wingTables[w.table][flapPhase];
    vertices[w.vertex].world.x = entry.x;
    vertices[w.vertex].world.y = entry.y;
  }
}

// Palette entries are shared, so shading one bird recolours the whole flock. With brightness and
// contrast both 10 the lightnesses are 0.45, 0.3975 and 0.3025, written as levels 28, 25 and 19 of
// 63.
void Bird::Shade() {
  bgi::palettetype palette{};
  bgi::getpalette(&palette);
  const double lightness15 = settings_.brightness * brightnessFactor + 0.1;
  const double lightness10 = lightness15 - ((settings_.contrast / 2) * contrastFactor + 0.01);
  const double lightness2 = lightness10 - (settings_.contrast * contrastFactor + 0.01);
  const std::array<std::pair<int8_t, double>, 3> greys = {
      {{kGreyLight, lightness15}, {kGreyMid, lightness10}, {kGreyDark, lightness2}}};
  for (const auto& [colour, lightness] : greys) {
    double r = 0, g = 0, b = 0;
    saver::HslToRgb(0, 0, lightness, r, g, b);
    bgi::setrgbpalette(palette.colors[colour], static_cast<int>(r * 63), static_cast<int>(g * 63),
                       static_cast<int>(b * 63));
  }
}

// A glide that starts in Flap already moves the bird in this frame; one that ends in Glide begins
// its return on the next. Flapping goes on during the return.
void Bird::Animate() {
  Flap();
  if (gliding) {
    Glide();
  } else if (returning) {
    Return();
  }
}

// A full cycle takes 16 frames, eight with the body rising and eight falling, so the bob cancels
// out. Direction 0 does nothing, which holds the wings still in a glide.
void Bird::Flap() {
  if (flapDirection == 1) {
    MoveBody(static_cast<int32_t>(bob));
    if (flapPhase >= kLastPhase) {
      flapDirection = -1;
      // Turns straight to the neighbouring phase, so the end phase is not shown twice.
      flapPhase = kLastPhase - 1;
    } else {
      ++flapPhase;
    }
    SetWingPose();
    // The random number is drawn before the z test, so swapping the two would change the sequence
    // later callers get. The z test keeps a bird still behind its place from gliding again.
    if (flapPhase == midPhase && saver::random(kGlideChance) == 0 && position.z <= home.z) {
      surgeSpeed = 1.0;
      flapDirection = 0;
      gliding = 1;
    }
  } else if (flapDirection == -1) {
    MoveBody(static_cast<int32_t>(-bob));
    if (flapPhase <= 0) {
      flapDirection = 1;
      flapPhase = 1;
    } else {
      --flapPhase;
    }
    SetWingPose();
  }
}

// Speed climbs from 1 to 4 in about 60 frames; since each move is cut to whole units, the bird
// drifts roughly 125 units.
void Bird::Glide() {
  if (surgeSpeed >= kGlideTopSpeed) {
    returning = 1;
    gliding = 0;
    flapDirection = 1;
  } else {
    surgeSpeed += kSurgeStep;
  }
  MoveAlongZ(static_cast<int32_t>(surgeSpeed));
}

// The bird first keeps drifting toward +z while its speed runs down to zero, then comes back at
// one unit a frame, so it cannot overshoot home.z.
void Bird::Return() {
  if (surgeSpeed > 0) {
    surgeSpeed -= kSurgeStep;
  } else {
    surgeSpeed = -1.0;
  }
  if (position.z > home.z) {
    MoveAlongZ(static_cast<int32_t>(surgeSpeed));
  } else {
    returning = 0;
  }
}

// Leaves position and the wing tables alone, so the bob never accumulates in them and the wing
// joints do not bob.
void Bird::MoveBody(int32_t dy) {
  for (int v : kBodyVertices) {
    vertices[v].world.y += dy;
  }
}

void Bird::Translate(int32_t dx, int32_t dy, int32_t dz) {
  for (BirdVertex& v : vertices) {
    v.world.x += dx;
    v.world.y += dy;
    v.world.z += dz;
  }
  // Without this the next SetWingPose would put the wings back at the old place. Home is not
  // moved; PlaceBird sets it after its last Translate.
  for (WingTable& table : wingTables) {
    for (WingEntry& e : table) {
      e.x += dx;
      e.y += dy;
    }
  }
  position.x += dx;
  position.y += dy;
  position.z += dz;
}

void Bird::ChangeHeight(int16_t direction, int32_t amount) {
  Translate(0, direction * amount, 0);
}

// The wing tables hold no z and need no change, but position.z must follow, as the glide and
// return tests compare it with home.z.
void Bird::MoveAlongZ(int32_t d) {
  for (BirdVertex& v : vertices) {
    v.world.z += d;
  }
  position.z += d;
}

}  // namespace scene
