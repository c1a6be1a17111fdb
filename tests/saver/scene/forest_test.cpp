#include "saver/scene/forest.h"

#include <gtest/gtest.h>

#include <vector>

#include "night_fixture.h"
#include "platform/dos/dos.h"

namespace scene_test {
namespace {

using scene::TreeVisibility;

class ForestTest : public NightFixture {
 protected:
  void SetUpForest(int16_t maxTrees, int16_t trees) {
    BuildScene([&](saver::Settings& s) {
      s.max_trees = maxTrees;
      s.trees = trees;
    });
  }

  // Moves tree i so that its base stands at z.
  void PlaceBaseAt(int16_t i, int32_t z) {
    scene::Tree& t = forest().tree(i);
    t.Translate(0, 0, z - t.vertex(0).world.z);
  }

  static int32_t BaseZ(int16_t i) { return forest().tree(i).vertex(0).world.z; }

  // n frames of the forest's own work: move, then finish and project.
  static void Frames(int n, int32_t speed) {
    for (int f = 0; f < n; ++f) {
      forest().MoveTrees(speed);
      forest().UpdateForDraw();
    }
  }
};

TEST_F(ForestTest, PlantsEveryTreeInTheStripWithAlternatingBranchColours) {
  SetUpForest(40, 40);
  EXPECT_EQ(forest().built(), 40);
  EXPECT_EQ(forest().active(), 40);
  EXPECT_EQ(forest().replantSpread, 750);
  for (int16_t i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    const lib3d::WorldPoint& base = forest().tree(i).vertex(0).world;
    EXPECT_GE(base.x, -6000);
    EXPECT_LE(base.x, 5998);
    EXPECT_EQ(base.x % 2, 0);
    EXPECT_EQ(base.y, 0);
    EXPECT_GE(base.z, -14998);
    EXPECT_LE(base.z, 15000);
    EXPECT_EQ(base.z % 2, 0);
    EXPECT_EQ(forest().tree(i).branchColour, i % 2 == 0 ? 4 : 6);
  }
}

// The forest seeds the random numbers from the clock itself, so its trees do
// not depend on what was drawn before it.
TEST_F(ForestTest, PlantsTheSameTreesWhateverWasDrawnBefore) {
  SetUpForest(10, 10);
  std::vector<int32_t> first;
  for (int16_t i = 0; i < 10; ++i) {
    first.push_back(BaseZ(i));
    first.push_back(forest().tree(i).height);
  }
  dos::srand(12345);
  dos::rand();
  scene::Forest again(*saver::Objects.environment, settings(), 10, 6000, 15000);
  std::vector<int32_t> second;
  for (int16_t i = 0; i < 10; ++i) {
    second.push_back(again.tree(i).vertex(0).world.z);
    second.push_back(again.tree(i).height);
  }
  EXPECT_EQ(first, second);
}

struct EdgeCase {
  int32_t baseZ;
  int32_t afterOneFrame;
  int16_t replantCountdown;
};

TEST_F(ForestTest, ReplantsOnlyATreePastTheNearEdge) {
  const EdgeCase cases[] = {{15000, 15050, 0}, {15001, 15001, 3}, {14960, 15010, 0}};
  SetUpForest(3, 3);
  for (int16_t i = 0; i < 3; ++i) {
    PlaceBaseAt(i, cases[i].baseZ);
  }
  forest().MoveTrees(50);
  for (int16_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].baseZ);
    EXPECT_EQ(BaseZ(i), cases[i].afterOneFrame);
    EXPECT_EQ(forest().tree(i).replantCountdown, cases[i].replantCountdown);
  }
}

// Waiting to be replanted, the tree still moves for three frames (so both
// pages are erased of it), then stands again near the far edge.
TEST_F(ForestTest, ReplantsNearTheFarEdgeAfterThreeFrames) {
  SetUpForest(5, 5);
  PlaceBaseAt(2, 15001);
  const int16_t height = forest().tree(2).height;
  Frames(1, 50);
  Frames(2, 50);
  EXPECT_EQ(forest().tree(2).replantCountdown, 0);
  const lib3d::WorldPoint& base = forest().tree(2).vertex(0).world;
  EXPECT_GE(base.z, -15000);
  EXPECT_LE(base.z, -14251);
  EXPECT_GE(base.x, -6000);
  EXPECT_LE(base.x, 5998);
  EXPECT_EQ(forest().tree(2).vertex(1).world.y, height);
  EXPECT_EQ(forest().tree(2).visibleState, TreeVisibility::Shown);
}

// A tree replanted during a ground view would pop up out of nothing in front
// of the eye; it waits for the view to end, then shows where it has got to.
TEST_F(ForestTest, HoldsBackATreeReplantedDuringAGroundView) {
  SetUpForest(5, 5);
  EnterGroundView();
  PlaceBaseAt(0, 15001);
  Frames(4, 50);
  EXPECT_EQ(forest().tree(0).visibleState, TreeVisibility::HeldBack);
  const int32_t planted = BaseZ(0);
  Frames(10, 50);
  EXPECT_EQ(forest().tree(0).visibleState, TreeVisibility::HeldBack);
  LeaveGroundView();
  Frames(1, 50);
  EXPECT_EQ(forest().tree(0).visibleState, TreeVisibility::Shown);
  EXPECT_EQ(BaseZ(0), planted + 11 * 50);
}

TEST_F(ForestTest, RemovesDownToNoneAndAddsBackOneByOne) {
  SetUpForest(3, 3);
  EXPECT_EQ(forest().RemoveTree(), 1);
  EXPECT_EQ(forest().tree(2).removalCountdown, 3);
  EXPECT_EQ(forest().RemoveTree(), 1);
  EXPECT_EQ(forest().RemoveTree(), 1);
  EXPECT_EQ(forest().RemoveTree(), 0) << "every tree is already leaving";
  Frames(2, 50);
  EXPECT_EQ(settings().trees, 3);
  Frames(1, 50);
  EXPECT_EQ(settings().trees, 0);
  EXPECT_EQ(forest().active(), 0);
  EXPECT_EQ(forest().RemoveTree(), 0);
  for (int16_t n = 1; n <= 3; ++n) {
    EXPECT_EQ(forest().AddTree(), 1);
    EXPECT_EQ(settings().trees, n);
  }
  EXPECT_EQ(forest().AddTree(), 0);
}

// A tree brought in while another is leaving stays in the scene; the one
// that leaves the active set is the one that was removed.
TEST_F(ForestTest, ATreeAddedDuringARemovalStays) {
  SetUpForest(5, 3);
  scene::Tree* leaving = &forest().tree(2);
  forest().RemoveTree();
  Frames(1, 50);
  forest().AddTree();
  scene::Tree* added = &forest().tree(3);
  Frames(2, 50);
  EXPECT_EQ(forest().active(), 3);
  EXPECT_EQ(settings().trees, 3);
  bool addedActive = false;
  for (int16_t i = 0; i < forest().active(); ++i) {
    EXPECT_NE(&forest().tree(i), leaving);
    addedActive = addedActive || &forest().tree(i) == added;
  }
  EXPECT_TRUE(addedActive);
}

TEST_F(ForestTest, ForceFullEraseOwesEveryActiveTreeTwoFullWidthErases) {
  SetUpForest(4, 2);
  forest().ForceFullErase();
  for (int16_t i = 0; i < 4; ++i) {
    const int16_t owed = i < 2 ? 2 : 0;
    EXPECT_EQ(forest().tree(i).eraseCountdown, owed);
    EXPECT_EQ(forest().tree(i).sevenLineErases, owed);
  }
}

}  // namespace
}  // namespace scene_test
