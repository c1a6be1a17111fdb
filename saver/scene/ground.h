// The ground lights: single coloured pixels on the ground plane (y = 0), a
// square of 30000 x 30000 units round the flock's track. The world streams
// past the flock, so every frame the lights move toward +z; a light that
// passes the +z edge comes back at the -z edge with a new x and colour.
//
// The colours come from two schemes of two palette colours each. Every 700
// frames the other scheme takes over with new colours; lights keep theirs
// until they are recycled, so the field changes colour from the -z edge on,
// and for 100 frames recycled lights mix the old scheme with the new.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "saver/core/settings.h"
#include "saver/lib3d/points.h"
#include "saver/lib3d/viewer.h"

namespace scene {

// Lights are added and removed this many at a time.
constexpr int16_t kLightStep = 25;
constexpr int16_t kMinLights = 100;
constexpr int16_t kGroundHalfSize = 15000;
constexpr int16_t kSchemeFrames = 700;
constexpr int16_t kMixingFrames = 100;

struct SchemeColour {
  double hue = 0.0;  // hue, saturation and lightness, each 0..1
  double saturation = 0.0;
  double lightness = 0.0;
  int16_t paletteColour = 0;
};

// A strong, bright colour and a paler, darker one of the same hue.
struct ColourScheme {
  std::array<SchemeColour, 2> colours{};
};

// The two page records form the point list the plotters walk (stride 14);
// both colour bytes always hold the light's palette colour.
struct GroundLight {
  lib3d::GroundPoint position{};
  std::array<lib3d::ColouredScreenPoint, 2> page{};
};
static_assert(sizeof(GroundLight) == 14);

class Ground {
 public:
  // Builds both schemes and scatters `ground` lights (rounded down to a
  // multiple of 25) among `max_ground` (likewise rounded). Ends the program
  // when the lights cannot be allocated.
  Ground(lib3d::Viewer& viewer, saver::Settings& settings);
  Ground(const Ground&) = delete;
  Ground& operator=(const Ground&) = delete;

  // New positions and colours for lights first to active - 1.
  void Scatter(int16_t first);
  // speed: the low 16 bits of `bird_speed`.
  void MoveLights(int16_t speed);
  void DrawLights();
  void EraseLights();
  // 1 when 25 lights were added, 0 at capacity.
  int16_t AddLights();
  // 1 when a removal of 25 lights starts or is already under way, 0 at 100
  // lights or fewer.
  int16_t RemoveLights();
  int16_t ActiveLightCount() const { return active; }
  int16_t Capacity() const { return capacity; }

  GroundLight& light(int16_t i) { return lights_[i]; }

  int16_t active = 0;  // lights 0 to active - 1, a multiple of 25
  int16_t schemeCountdown = kSchemeFrames;
  int16_t mixingCountdown = 0;
  int16_t currentScheme = 0;
  int16_t previousScheme = 0;
  std::array<ColourScheme, 2> schemes{};
  int16_t removalCountdown = 0;  // 3..1 while 25 lights leave
  int16_t capacity = 0;

 private:
  void NewColours(int16_t scheme);
  void Recycle(GroundLight& light);
  void ChangeScheme();
  void SetColour(GroundLight& light, int16_t scheme);
  void ProjectAndPlot(int page, int16_t count);

  lib3d::Viewer& viewer_;
  saver::Settings& settings_;
  std::unique_ptr<GroundLight[]> lights_;
};

}  // namespace scene
