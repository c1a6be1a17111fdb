// The night scene for tests and benchmarks of presenting it: set up on the
// machine as it is, at the default settings' full detail (32 birds, 20
// trees, 2000 lights: where the automatic detail settles on a fast machine),
// with the automatic detail off and no frame delay, ready for frame steps.
#pragma once

#include "saver/core/animation_loop.h"
#include "saver/core/run_options.h"
#include "saver/core/scene_seam.h"
#include "saver/core/scene_setup.h"
#include "saver/core/settings.h"

namespace host {

inline void StartFullNightScene() {
  saver::AllocateSettingsRecords();
  saver::Settings& settings = saver::LiveSettings();
  settings.birds = settings.max_birds;
  settings.trees = settings.max_trees;
  settings.ground = settings.max_ground;
  settings.auto_detail = 0;
  saver::SetUpScene();
  saver::RunOptions.frameDelay_ms = 0;
  saver::StartAnimation();
}

inline void EndNightScene() {
  saver::DestroySceneObjects();
  saver::Objects.graphics->Close();
  saver::DestroyGraphics();
  saver::ReleaseSettingsRecords();
}

}  // namespace host
