#include "saver/scene/flock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/dos/dos.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

double DistanceBetween(const lib3d::WorldPoint& a, const lib3d::WorldPoint& b) {
  return std::sqrt(std::pow(a.x - b.x, 2.0) + std::pow(a.y - b.y, 2.0) + std::pow(a.z - b.z, 2.0));
}

bool Crowded(const scene::Flock& f, int16_t i) {
  const lib3d::WorldPoint& p = f.bird(i).position;
  for (int16_t j = 0; j < i; ++j) {
    const lib3d::WorldPoint& q = f.bird(j).position;
    if (std::abs(p.x - q.x) < 200 && std::abs(p.y - q.y) < 200 && std::abs(p.z - q.z) < 200) {
      return true;
    }
  }
  return false;
}

class FlockTest : public SceneFixture {};

TEST_F(FlockTest, PlacesTheFirstThreeFollowersCloseAndTheRestWider) {
  SetUpFlock(64, 64);
  const lib3d::WorldPoint& lead = flock().bird(0).position;
  EXPECT_EQ(lead.x, 0);
  EXPECT_EQ(lead.y, settings().bird_elev);
  EXPECT_EQ(lead.z, 0);
  double widest = 0;
  for (int16_t i = 1; i < 64; ++i) {
    SCOPED_TRACE(i);
    const double d = DistanceBetween(flock().bird(i).position, lead);
    // Each coordinate is truncated on its own, so allow a unit or two.
    EXPECT_GE(d, 198.0);
    EXPECT_LE(d, i < 4 ? 251.0 : 901.0);
    if (i >= 4) {
      widest = std::max(widest, d);
    }
    const lib3d::WorldPoint& home = flock().bird(i).home;
    EXPECT_EQ(home.x, flock().bird(i).position.x);
    EXPECT_EQ(home.z, flock().bird(i).position.z);
  }
  EXPECT_GT(widest, 600.0);
}

// The random draws one placement takes (three per attempt), found by where
// the generator's next values sit in its sequence from the seed.
int DrawsTaken(unsigned seed, const std::function<void()>& place) {
  dos::srand(seed);
  place();
  std::vector<int> next(4);
  for (int& value : next) {
    value = dos::rand();
  }
  dos::srand(seed);
  std::vector<int> sequence(100 + next.size());
  for (int& value : sequence) {
    value = dos::rand();
  }
  for (int draws = 0; draws < 100; ++draws) {
    if (std::equal(next.begin(), next.end(), sequence.begin() + draws)) {
      return draws;
    }
  }
  return -1;
}

TEST_F(FlockTest, PlacementGivesUpCrowdedSpotsAfterFifteenAttempts) {
  SetUpFlock(64, 64);
  // Crowd the space round the lead bird with a lattice of 62 birds 400 units
  // apart, so most spots a newcomer draws are too close to one of them.
  const lib3d::WorldPoint lead = flock().bird(0).position;
  int16_t n = 1;
  for (int x = -600; x <= 600; x += 400) {
    for (int y = -600; y <= 600; y += 400) {
      for (int z = -600; z <= 600; z += 400) {
        if (n < 63) {
          scene::Bird& b = flock().bird(n++);
          b.Translate(lead.x + x - b.position.x, lead.y + y - b.position.y,
                      lead.z + z - b.position.z);
        }
      }
    }
  }
  int gaveUp = 0;
  int foundRoom = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    const int draws = DrawsTaken(seed, [&] { flock().PlaceBird(63); });
    ASSERT_EQ(draws % 3, 0);
    const int attempts = draws / 3;
    ASSERT_GE(attempts, 1);
    ASSERT_LE(attempts, 15);
    if (Crowded(flock(), 63)) {
      EXPECT_EQ(attempts, 15) << "seed " << seed;
      ++gaveUp;
    } else {
      ++foundRoom;
    }
  }
  EXPECT_GT(gaveUp, 0);
  EXPECT_GT(foundRoom, 0);
}

TEST_F(FlockTest, RemovedBirdVanishesAtOnceAndLeavesTheCountThreeFramesLater) {
  SetUpFlock(8, 4);
  // One removal a frame, as the keyboard can ask: the last bird first.
  struct Frame {
    bool remove;
    int16_t leaving;  // the bird whose removal starts
    int16_t birdsAfter;
  };
  const Frame frames[] = {{true, 3, 4}, {true, 2, 4}, {false, -1, 3}, {false, -1, 2}};
  for (const Frame& f : frames) {
    if (f.remove) {
      ASSERT_EQ(flock().RemoveBird(), 1);
      EXPECT_EQ(flock().bird(f.leaving).removalCountdown, 3);
    }
    flock().UpdateForDraw();
    EXPECT_EQ(settings().birds, f.birdsAfter);
  }
  for (int t = 0; t < scene::kBirdTriangles; ++t) {
    EXPECT_EQ(flock().bird(3).triangle(t).depthKey, 0);
    EXPECT_EQ(flock().bird(2).triangle(t).depthKey, 0);
  }
}

TEST_F(FlockTest, BirdAddedWhileAnotherLeavesTakesItsPlace) {
  SetUpFlock(8, 4);
  scene::Bird* leaving = &flock().bird(3);
  ASSERT_EQ(flock().RemoveBird(), 1);
  flock().UpdateForDraw();
  ASSERT_EQ(flock().AddBird(), 1);
  scene::Bird* added = &flock().bird(4);
  flock().UpdateForDraw();
  flock().UpdateForDraw();
  EXPECT_EQ(settings().birds, 4);
  // The bird that left is the inactive one; the newcomer stays active.
  EXPECT_EQ(&flock().bird(4), leaving);
  EXPECT_EQ(&flock().bird(3), added);
  EXPECT_EQ(added->removalCountdown, 0);
}

TEST_F(FlockTest, NeitherRemovesTheLeadNorAddsPastTheMaximum) {
  SetUpFlock(3, 1);
  EXPECT_EQ(flock().RemoveBird(), 0);
  EXPECT_EQ(flock().AddBird(), 1);
  EXPECT_EQ(flock().AddBird(), 1);
  EXPECT_EQ(settings().birds, 3);
  EXPECT_EQ(flock().AddBird(), 0);
  EXPECT_EQ(settings().birds, 3);
  EXPECT_EQ(flock().RemoveBird(), 1);
  EXPECT_EQ(flock().RemoveBird(), 1);
  EXPECT_EQ(flock().RemoveBird(), 0);  // both followers already leaving
}

TEST_F(FlockTest, HeightChangeMovesTheActiveBirdsAndThePosition) {
  SetUpFlock(4, 2);
  const int32_t active = flock().bird(1).position.y;
  const int32_t inactive = flock().bird(2).position.y;
  const int32_t flockY = flock().position.y;
  flock().ChangeFlockHeight(1, 10);
  EXPECT_EQ(flock().bird(1).position.y, active + 10);
  EXPECT_EQ(flock().bird(2).position.y, inactive);
  EXPECT_EQ(flock().position.y, flockY + 10);
  // A bird added later is placed from the lead bird, at the new height.
  ASSERT_EQ(flock().AddBird(), 1);
  EXPECT_LE(std::abs(flock().bird(2).position.y - flock().bird(0).position.y), 251);
}

}  // namespace
}  // namespace scene_test
