// A scene set up as the program sets it up, on a freshly powered-on virtual
// PC, with the settings each test asks for, and taken down again after the
// test. The core tests' SceneRunFixture builds on it to start the animation.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/dos/dos.h"
#include "platform/pc/machine.h"
#include "saver/core/scene_seam.h"
#include "saver/core/scene_setup.h"
#include "saver/core/settings.h"

namespace scene_test {

class SceneFixture : public ::testing::Test {
 protected:
  // `adjust` changes the settings before the scene is made from them.
  void BuildScene(const std::function<void(saver::Settings&)>& adjust = {}) {
    pc::ResetMachine();
    ASSERT_TRUE(saver::AllocateSettingsRecords());
    if (adjust) {
      adjust(settings());
    }
    saver::SetUpScene();
  }

  void SetUpFlock(int16_t maxBirds, int16_t birds) {
    BuildScene([=](saver::Settings& s) {
      s.max_birds = maxBirds;
      s.birds = birds;
    });
  }

  void TearDown() override { EndScene(); }

  static void EndScene() {
    saver::DestroySceneObjects();
    if (saver::Objects.graphics) {
      saver::Objects.graphics->Close();
    }
    saver::DestroyGraphics();
    saver::ReleaseSettingsRecords();
  }

  static saver::Settings& settings() { return saver::LiveSettings(); }
  static scene::Flock& flock() { return *saver::Objects.flock; }
  static scene::Scene& sceneList() { return *saver::Objects.scene; }
  static lib3d::Graphics& graphics() { return *saver::Objects.graphics; }
  static scene::Ground& ground() { return *saver::Objects.ground; }
  static scene::Forest& forest() { return *saver::Objects.forest; }
  static lib3d::Viewer& viewer() { return *saver::Objects.viewer; }
};

}  // namespace scene_test
