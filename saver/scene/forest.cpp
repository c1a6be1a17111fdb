#include "saver/scene/forest.h"

#include <cstdio>
#include <new>
#include <utility>

#include "platform/dos/dos.h"
#include "saver/core/camera_director.h"
#include "saver/core/random.h"
#include "saver/lib3d/fatal.h"

namespace scene {
namespace {

constexpr int16_t kRemovalFrames = 3;
constexpr int16_t kReplantFrames = 3;
constexpr int16_t kFullErases = 2;  // one for each display page

}  // namespace

Forest::Forest(const SceneEnvironment& environment, saver::Settings& settings, int16_t treeCount,
               int32_t half_width, int32_t forest_depth)
    : halfWidth(half_width),
      depth(forest_depth),
      replantSpread(static_cast<int32_t>(forest_depth * 0.05)),
      settings_(settings) {
  trees_.reset(new (std::nothrow) std::unique_ptr<Tree>[treeCount]);
  if (!trees_) {
    lib3d::FatalMessage("Mem:tree pointers");
  }
  // The forest draws its own sequence of random numbers from the clock.
  dos::srand(static_cast<unsigned>(dos::time(nullptr)));
  for (int16_t j = 0; j < treeCount; ++j) {
    trees_[j].reset(new (std::nothrow) Tree(environment));
    if (!trees_[j]) {
      char message[32];
      std::snprintf(message, sizeof message, "Mem:adding tree %d", j);
      lib3d::FatalMessage(message);
    }
    Tree& t = *trees_[j];
    const int32_t x = saver::random(static_cast<int16_t>(halfWidth)) * 2 - halfWidth;
    const int32_t z = depth - saver::random(static_cast<int16_t>(depth)) * 2;
    t.GrowTree(x, 0, z);
    ++built_;
    t.branchColour = j % 2 == 0 ? kBranchColourA : kBranchColourB;
    t.ClearTrunkEraseCounters();
  }
}

int16_t Forest::AddTree() {
  if (active_ >= built_) {
    return 0;
  }
  Tree& t = tree(active_);
  t.visibleState = TreeVisibility::Shown;
  t.ClearTrunkEraseCounters();
  ++active_;
  settings_.trees = active_;
  return 1;
}

int16_t Forest::RemoveTree() {
  for (int16_t i = static_cast<int16_t>(active_ - 1); i >= 0; --i) {
    if (tree(i).removalCountdown == 0) {
      tree(i).removalCountdown = kRemovalFrames;
      return 1;
    }
  }
  return 0;
}

// A tree whose base has passed the far edge waits three frames (both pages
// erased of it) before it is planted again; it still moves meanwhile.
void Forest::MoveTrees(int32_t speed) {
  for (int16_t i = 0; i < active_; ++i) {
    Tree& t = tree(i);
    if (t.replantCountdown != 0 || t.vertex(0).world.z <= depth) {
      t.Translate(0, 0, speed);
    } else {
      t.replantCountdown = kReplantFrames;
    }
  }
}

void Forest::UpdateForDraw() {
  FinishRemovals();
  FinishReplanting();
  const bool groundView = saver::Director.InGroundView();
  for (int16_t i = 0; i < active_; ++i) {
    Tree& t = tree(i);
    if (!groundView && t.visibleState == TreeVisibility::HeldBack) {
      t.visibleState = TreeVisibility::Shown;
    }
    t.Project();
  }
}

// A tree that has left changes places with the last active tree, so that
// the tree leaving the active set is always the one that has left, and a
// tree brought in while it was leaving keeps being drawn and erased. Index
// i is then looked at again for the tree moved into it.
void Forest::FinishRemovals() {
  for (int16_t i = 0; i < active_;) {
    Tree& t = tree(i);
    if (t.removalCountdown != 0 && --t.removalCountdown == 0) {
      t.depthKey = 0;
      std::swap(trees_[i], trees_[active_ - 1]);
      --active_;
      settings_.trees = active_;
    } else {
      ++i;
    }
  }
}

void Forest::FinishReplanting() {
  for (int16_t i = 0; i < active_; ++i) {
    Tree& t = tree(i);
    if (t.replantCountdown != 0 && --t.replantCountdown == 0) {
      Replant(t);
    }
  }
}

// Planted again near the -z edge; during a ground view it stays hidden
// until the view ends, so no tree appears out of nothing in front of the eye.
void Forest::Replant(Tree& t) {
  const int32_t x = saver::random(static_cast<int16_t>(halfWidth)) * 2 - halfWidth;
  const int32_t z = saver::random(static_cast<int16_t>(replantSpread)) - depth;
  const lib3d::WorldPoint& base = t.vertex(0).world;
  t.Translate(x - base.x, 0, z - base.z);
  t.visibleState =
      saver::Director.InGroundView() ? TreeVisibility::HeldBack : TreeVisibility::Shown;
  t.ClearTrunkEraseCounters();
}

void Forest::EraseTrees() {
  for (int16_t i = 0; i < active_; ++i) {
    tree(i).Erase();
  }
}

void Forest::ForceFullErase() {
  for (int16_t i = 0; i < active_; ++i) {
    Tree& t = tree(i);
    t.eraseCountdown = kFullErases;
    t.sevenLineErases = kFullErases;
  }
}

}  // namespace scene
