// The flock: owns every bird, lays them out in a loose random formation round
// the lead bird (bird 0), animates and prepares the active ones each frame,
// erases them, raises and lowers them together, and adds or removes birds one
// at a time while keeping the `birds` setting equal to the active count.
//
// The flock does not travel; the world streams past it. The active birds are
// always birds 0 to `birds` - 1, and each loop reads `birds` afresh.
#pragma once

#include <cstdint>
#include <memory>

#include "saver/core/settings.h"
#include "saver/lib3d/graphics.h"
#include "saver/lib3d/points.h"
#include "saver/lib3d/viewer.h"
#include "saver/scene/bird.h"

namespace scene {

// Every bird of the flock is built at this size.
constexpr int32_t kBirdSize = 8;

class Flock {
 public:
  // count birds at (x, y, z); sets `max_birds` to count. Ends the program
  // with "Mem:bird" when a bird cannot be allocated.
  Flock(lib3d::Graphics& graphics, lib3d::Viewer& viewer, saver::Settings& settings, int16_t count,
        int32_t x, int32_t y, int32_t z);
  Flock(const Flock&) = delete;
  Flock& operator=(const Flock&) = delete;

  void PrepareBirds();
  void PlaceBird(int16_t i);
  void AnimateBirds();
  void UpdateForDraw();
  void EraseBirds();
  int16_t AddBird();
  int16_t RemoveBird();
  void ChangeFlockHeight(int16_t direction, int32_t amount);
  void Reshade();
  int16_t AnyBirdVisible() const;

  int16_t count() const { return count_; }
  Bird& bird(int16_t i) { return *birds_[i]; }
  const Bird& bird(int16_t i) const { return *birds_[i]; }

  lib3d::WorldPoint position{};

 private:
  bool TooCloseToEarlierBird(int16_t i) const;
  void RetireBird(int16_t j);

  saver::Settings& settings_;
  lib3d::Viewer& viewer_;
  int16_t count_ = 0;
  std::unique_ptr<std::unique_ptr<Bird>[]> birds_;
};

}  // namespace scene
