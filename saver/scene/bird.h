// One white bird of the flock: the polygon model with flapping wings, a body
// that bobs with the strokes, occasional glides in which the bird falls behind
// its place and then flaps back to it, and the three bird greys.
//
// Each wing is a chain of three joints whose positions for the nine flap
// phases are computed once, in fixed point, when the model is built; the
// animation only copies the joints of the current phase into the wing
// vertices.
#pragma once

#include <array>
#include <cstdint>

#include "saver/core/settings.h"
#include "saver/lib3d/points.h"
#include "saver/scene/poly_model.h"

namespace scene {

constexpr int kFlapPhases = 9;
constexpr int kSizeParameters = 19;

struct WingEntry {
  int32_t x = 0, y = 0;
};
using WingTable = std::array<WingEntry, kFlapPhases>;

// The six wing tables: the -x wing's joint 1, joint 2 and tip, then the +x
// wing's.
enum WingTableIndex : int {
  kMinusXJoint1 = 0,
  kMinusXJoint2 = 1,
  kMinusXTip = 2,
  kPlusXJoint1 = 3,
  kPlusXJoint2 = 4,
  kPlusXTip = 5,
  kWingTables = 6,
};

class Bird : public PolyModel {
 public:
  // A bird at (x, y, z) with a random starting flap phase.
  Bird(lib3d::Graphics& graphics, lib3d::Viewer& viewer, const saver::Settings& settings, int32_t x,
       int32_t y, int32_t z);

  void BuildModel(int32_t size);
  void SetWingPose();
  void Shade();
  void Animate();
  void Translate(int32_t dx, int32_t dy, int32_t dz);
  void ChangeHeight(int16_t direction, int32_t amount);
  void MoveAlongZ(int32_t d);

  lib3d::WorldPoint position{};
  lib3d::WorldPoint home{};   // where the bird was placed; a glide returns to it
  int16_t flapDirection = 1;  // +1 downstroke, -1 upstroke, 0 gliding
  int16_t flapPhase = 0;      // 0 (wings highest) .. 8 (lowest)
  int16_t midPhase = 0;       // the phase at which a glide starts and is held
  double bob = 0;             // body rise per frame of the downstroke
  std::array<int32_t, 3> amplitudes{};
  double surgeSpeed = 0;  // z distance per frame while gliding and returning
  int16_t gliding = 0;
  int16_t returning = 0;
  std::array<int32_t, kSizeParameters> sizeParameters{};  // P1..P19 at index 0..18
  std::array<WingTable, kWingTables> wingTables{};
  double brightnessFactor = 0;
  double contrastFactor = 0;

 private:
  void SetBodyVertices();
  void SetTriangles();
  void BuildWingTables();
  void BuildWingJoint(int joint);
  void MoveBody(int32_t dy);
  void Flap();
  void Glide();
  void Return();
  int32_t P(int number) const { return sizeParameters[number - 1]; }

  const saver::Settings& settings_;
};

}  // namespace scene
