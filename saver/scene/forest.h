// The forest: a strip of firs standing on the ground along the flock's track.
// Like the ground lights the trees stream toward +z; a tree whose base passes
// the +z edge is planted again at a random x near the -z edge. The forest
// builds all `max_trees` trees at once; trees 0 to active - 1 are in the
// scene, and `trees` in the live settings always equals active.
#pragma once

#include <cstdint>
#include <memory>

#include "saver/core/settings.h"
#include "saver/scene/scene_environment.h"
#include "saver/scene/tree.h"

namespace scene {

class Forest {
 public:
  // treeCount trees at x = random(half_width) * 2 - half_width and
  // z = forest_depth - random(forest_depth) * 2, none active yet. Reseeds the random
  // numbers from the clock first. Ends the program when a tree cannot be
  // allocated.
  Forest(const SceneEnvironment& environment, saver::Settings& settings, int16_t treeCount,
         int32_t half_width, int32_t forest_depth);
  Forest(const Forest&) = delete;
  Forest& operator=(const Forest&) = delete;

  // 1 when one more tree was brought in, 0 when all built trees are in.
  int16_t AddTree();
  // 1 when a tree starts leaving, 0 when none can.
  int16_t RemoveTree();
  void MoveTrees(int32_t speed);
  // Finishes removals and replantings and sets every active tree's depth key.
  void UpdateForDraw();
  void EraseTrees();
  // Every active tree erases at full trunk width on its next two erases.
  void ForceFullErase();

  int16_t active() const { return active_; }
  int16_t built() const { return built_; }
  Tree& tree(int16_t i) { return *trees_[i]; }

  const int32_t halfWidth;
  const int32_t depth;
  const int32_t replantSpread;

 private:
  void FinishRemovals();
  void FinishReplanting();
  void Replant(Tree& t);

  saver::Settings& settings_;
  std::unique_ptr<std::unique_ptr<Tree>[]> trees_;
  int16_t built_ = 0;
  int16_t active_ = 0;
};

}  // namespace scene
