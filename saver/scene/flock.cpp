#include "saver/scene/flock.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "saver/core/random.h"
#include "saver/lib3d/fatal.h"

namespace scene {
namespace {

constexpr int16_t kPlacementAttempts = 15;
constexpr int32_t kBirdSpacing = 200;
constexpr int16_t kRemovalFrames = 3;

// Differences are judged on their low 16 bits, as the 16-bit original did.
bool Near(int32_t a, int32_t b) {
  return std::abs(static_cast<int32_t>(static_cast<int16_t>(a - b))) < kBirdSpacing;
}

}  // namespace

Flock::Flock(lib3d::Graphics& graphics, lib3d::Viewer& viewer, saver::Settings& settings,
             int16_t count, int32_t x, int32_t y, int32_t z)
    : settings_(settings), viewer_(viewer) {
  birds_.reset(new (std::nothrow) std::unique_ptr<Bird>[count]);
  if (!birds_) {
    lib3d::FatalMessage("Mem:bird");
  }
  for (int16_t i = 0; i < count; ++i) {
    birds_[i].reset(new (std::nothrow) Bird(graphics, viewer, settings, x, y, z));
    if (!birds_[i]) {
      lib3d::FatalMessage("Mem:bird");
    }
  }
  count_ = count;
  settings_.max_birds = count;
  position = {x, y, z};
}

void Flock::PrepareBirds() {
  for (int16_t i = 0; i < settings_.max_birds; ++i) {
    bird(i).BuildModel(kBirdSize);
    if (i > 0) {
      PlaceBird(i);
    }
  }
}

void Flock::PlaceBird(int16_t i) {
  Bird& b = bird(i);
  const lib3d::WorldPoint& lead = bird(0).position;
  b.Translate(lead.x - b.position.x, lead.y - b.position.y, lead.z - b.position.z);
  // The first three followers keep close to the lead bird; the rest spread
  // wider. Pitch and heading are each drawn uniformly, so the directions
  // crowd toward the poles.
  for (int16_t attempts = 0;;) {
    const lib3d::WorldPoint p = b.position;
    const int16_t distance =
        static_cast<int16_t>(i < 4 ? saver::random(50) + 200 : saver::random(700) + 200);
    const lib3d::Angle pitch = saver::random(3600);
    const lib3d::Angle heading = saver::random(3600);
    lib3d::WorldPoint q{};
    viewer_.PointAt(p, q, heading, pitch, distance);
    b.Translate(q.x - p.x, q.y - p.y, q.z - p.z);
    if (!TooCloseToEarlierBird(i) || ++attempts >= kPlacementAttempts) {
      break;
    }
    b.Translate(p.x - q.x, p.y - q.y, p.z - q.z);
  }
  b.home = b.position;
}

bool Flock::TooCloseToEarlierBird(int16_t i) const {
  const lib3d::WorldPoint& p = bird(i).position;
  for (int16_t j = 0; j < i; ++j) {
    const lib3d::WorldPoint& other = bird(j).position;
    if (Near(p.x, other.x) && Near(p.y, other.y) && Near(p.z, other.z)) {
      return true;
    }
  }
  return false;
}

void Flock::AnimateBirds() {
  for (int16_t i = 0; i < settings_.birds; ++i) {
    bird(i).Animate();
  }
}

void Flock::UpdateForDraw() {
  // A leaving bird stays active for three frames, so that both display pages
  // erase it before it stops being erased.
  for (int16_t j = 0; j < settings_.birds;) {
    Bird& b = bird(j);
    if (b.removalCountdown != 0 && --b.removalCountdown == 0) {
      b.ClearDepthKeys();
      RetireBird(j);
    } else {
      ++j;
    }
  }
  for (int16_t i = 0; i < settings_.birds; ++i) {
    bird(i).ProjectVertices();
  }
  for (int16_t i = 0; i < settings_.birds; ++i) {
    Bird& b = bird(i);
    if (b.IsVisible()) {
      b.PrepareTriangles();
    } else {
      b.ClearDepthKeys();
    }
  }
}

void Flock::RetireBird(int16_t j) {
  // A bird added while this one was leaving sits above it. It changes places
  // with the leaving bird, so that the bird that stops being drawn and erased
  // is always the one that has left, and the newcomer's image keeps being
  // erased. Index j is then looked at again for the bird moved into it.
  const int16_t last = static_cast<int16_t>(settings_.birds - 1);
  std::swap(birds_[j], birds_[last]);
  --settings_.birds;
}

void Flock::EraseBirds() {
  for (int16_t i = 0; i < settings_.birds; ++i) {
    bird(i).EraseBox();
  }
}

int16_t Flock::AddBird() {
  if (settings_.birds >= settings_.max_birds) {
    return 0;
  }
  PlaceBird(settings_.birds);
  ++settings_.birds;
  return 1;
}

int16_t Flock::RemoveBird() {
  // The lead bird never leaves; the last removable active bird does.
  for (int16_t i = static_cast<int16_t>(settings_.birds - 1); i >= 1; --i) {
    if (bird(i).removalCountdown == 0) {
      bird(i).removalCountdown = kRemovalFrames;
      return 1;
    }
  }
  return 0;
}

void Flock::ChangeFlockHeight(int16_t direction, int32_t amount) {
  for (int16_t i = 0; i < settings_.birds; ++i) {
    bird(i).ChangeHeight(direction, amount);
  }
  if (direction == 1) {
    position.y += amount;
  } else if (direction == -1) {
    position.y -= amount;
  }
}

void Flock::Reshade() {
  bird(0).Shade();
}

int16_t Flock::AnyBirdVisible() const {
  for (int16_t i = 0; i < settings_.birds; ++i) {
    if (bird(i).IsVisible()) {
      return 1;
    }
  }
  return 0;
}

}  // namespace scene
