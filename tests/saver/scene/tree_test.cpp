#include "saver/scene/tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "night_fixture.h"
#include "tests/saver/lib3d/lib3d_fixture.h"

namespace scene_test {
namespace {

using lib3d_test::InkCount;
using lib3d_test::PixelAt;
using scene::TrunkBand;

class TreeTest : public NightFixture {
 protected:
  void SetUp() override {
    BuildScene();
    // Level with the tree's lower half, looking south along x = 0.
    viewer().SetPosition(0, 500, -3000);
    viewer().SetTarget(0, 500, 0);
    viewer().AimAtTarget();
    viewer().UpdateMatrix();
  }

  int page() const { return graphics().activePage; }
};

struct BandCase {
  int32_t depthKey;
  TrunkBand band;
  std::vector<int> row;  // colours from 4 pixels left of the base to 4 right
};

// Near trunks are bands of alternating browns, tapering from the base to the
// top; each step of distance narrows the band by two lines.
TEST_F(TreeTest, DrawsTheTrunkBandByDepthKey) {
  const BandCase cases[] = {
      {1, TrunkBand::Seven, {0, 9, 14, 9, 14, 9, 14, 9, 0}},
      {199999, TrunkBand::Seven, {0, 9, 14, 9, 14, 9, 14, 9, 0}},
      {200000, TrunkBand::Five, {0, 0, 9, 14, 9, 14, 9, 0, 0}},
      {799999, TrunkBand::Five, {0, 0, 9, 14, 9, 14, 9, 0, 0}},
      {800000, TrunkBand::Three, {0, 0, 0, 9, 14, 9, 0, 0, 0}},
      {1199999, TrunkBand::Three, {0, 0, 0, 9, 14, 9, 0, 0, 0}},
      {1200000, TrunkBand::One, {0, 0, 0, 0, 9, 0, 0, 0, 0}},
  };
  scene::Tree tree(*saver::Objects.environment);
  tree.GrowTree(0, 0, 0);
  tree.Project();
  const lib3d::VisibleScreenPoint base = tree.vertex(0).page[page()];
  const lib3d::VisibleScreenPoint top = tree.vertex(1).page[page()];
  ASSERT_EQ(base.visible, 1);
  ASSERT_EQ(top.visible, 1);
  ASSERT_EQ(base.x, top.x);
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.depthKey);
    EXPECT_EQ(scene::TrunkBandAt(c.depthKey), c.band);
    tree.depthKey = c.depthKey;
    tree.Draw();
    std::vector<int> row;
    for (int dx = -4; dx <= 4; ++dx) {
      row.push_back(PixelAt(page(), base.x + dx, base.y));
    }
    EXPECT_EQ(row, c.row);
    // Erasing the page it was drawn on leaves nothing, whatever the width.
    tree.Erase();
    EXPECT_EQ(InkCount(page()), 0);
  }
}

// Twelve whorls of three branches each, climbing the trunk; the branches of
// a whorl start at one height, about a third of a turn apart, and droop.
TEST_F(TreeTest, GrowsTwelveWhorlsOfThreeDroopingBranches) {
  for (int t = 0; t < 20; ++t) {
    scene::Tree tree(*saver::Objects.environment);
    SCOPED_TRACE(tree.height);
    ASSERT_GE(tree.height, 720);
    ASSERT_LE(tree.height, 1800);
    tree.GrowTree(100, 0, -200);
    const lib3d::WorldPoint base = tree.vertex(0).world;
    const lib3d::WorldPoint top = tree.vertex(1).world;
    EXPECT_EQ(top.x, 100);
    EXPECT_EQ(top.y, tree.height);
    EXPECT_EQ(top.z, -200);
    int32_t previousWhorlY = 0;
    for (int k = 1; k <= 36; ++k) {
      const scene::TreeSegment& segment = tree.segment(k);
      ASSERT_EQ(segment.from, 2 * k);
      ASSERT_EQ(segment.to, 2 * k + 1);
      const lib3d::WorldPoint& from = tree.vertex(segment.from).world;
      const lib3d::WorldPoint& to = tree.vertex(segment.to).world;
      EXPECT_EQ(from.x, base.x);
      EXPECT_EQ(from.z, base.z);
      // The top whorl may sit a whorl step (about 0.052 H) above the trunk.
      EXPECT_GT(from.y, tree.height * 0.35);
      EXPECT_LE(from.y, tree.height * 1.06);
      EXPECT_LT(to.y, from.y) << "branch " << k << " does not droop";
      if (k % 3 != 1) {
        EXPECT_EQ(from.y, tree.vertex(segment.from - 2).world.y);
      } else {
        EXPECT_GT(from.y, previousWhorlY);
        previousWhorlY = from.y;
      }
    }
  }
}

TEST_F(TreeTest, IsNotDrawnWithAVertexBehindTheEye) {
  scene::Tree tree(*saver::Objects.environment);
  tree.GrowTree(0, 0, 0);
  int32_t reach = 0;  // how far the branch tips reach north of the trunk
  for (int k = 1; k <= 36; ++k) {
    reach = std::max(reach, -tree.vertex(2 * k + 1).world.z);
  }
  // Standing just in front of the eye: the trunk base is ahead and on the
  // screen, a branch tip reaches a unit behind the eye.
  tree.GrowTree(0, 0, -3000 + reach - 1);
  tree.Project();
  ASSERT_EQ(tree.vertex(0).page[page()].visible, 1);
  EXPECT_EQ(tree.depthKey, 0);

  tree.GrowTree(0, 0, 0);
  tree.Project();
  EXPECT_GT(tree.depthKey, 0);
}

}  // namespace
}  // namespace scene_test
