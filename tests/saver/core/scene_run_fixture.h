// A scene set up as the program sets it up, on a freshly powered-on virtual
// PC, with the settings each test asks for, and the animation started: the
// eye placed and aimed, the first rate window open, no command pending.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/pc/machine.h"
#include "saver/core/animation_loop.h"
#include "saver/core/commands.h"
#include "saver/core/cycle.h"
#include "saver/core/frame_timing.h"
#include "saver/core/limit_message.h"
#include "saver/core/run_options.h"
#include "saver/core/scene_seam.h"
#include "saver/core/scene_setup.h"
#include "saver/core/settings.h"

namespace core_test {

class SceneRunFixture : public ::testing::Test {
 protected:
  // A scene of the tests' own; one started before is ended first.
  void StartScene(const std::function<void(saver::Settings&)>& adjust = {}) {
    StopScene();
    pc::ResetMachine();
    saver::RunOptions = {};
    saver::Commands = {};
    saver::LimitMessage = {};
    saver::Rate = {};
    saver::restartFlag = 0;
    ASSERT_TRUE(saver::AllocateSettingsRecords());
    if (adjust) {
      adjust(settings());
    }
    saver::SetUpScene();
    saver::ClearHelpFlags();
    saver::StartAnimation();
    saver::StartRateWindow();
  }

  void TearDown() override { StopScene(); }

  static void StopScene() {
    saver::DestroySceneObjects();
    if (saver::Objects.graphics) {
      saver::Objects.graphics->Close();
    }
    saver::DestroyGraphics();
    saver::ReleaseSettingsRecords();
  }

  static saver::Settings& settings() { return saver::LiveSettings(); }
  static lib3d::Viewer& viewer() { return *saver::Objects.viewer; }
  static scene::Flock& flock() { return *saver::Objects.flock; }
  static scene::Ground& ground() { return *saver::Objects.ground; }
  static scene::Forest& forest() { return *saver::Objects.forest; }
};

}  // namespace core_test
