// A scene set up as the program sets it up, on a freshly powered-on virtual
// PC, with the flock size each test asks for.
#pragma once

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/pc/machine.h"
#include "saver/core/scene_seam.h"
#include "saver/core/scene_setup.h"
#include "saver/core/settings.h"

namespace scene_test {

class SceneFixture : public ::testing::Test {
 protected:
  void SetUpFlock(int16_t maxBirds, int16_t birds) {
    pc::ResetMachine();
    ASSERT_TRUE(saver::AllocateSettingsRecords());
    settings().max_birds = maxBirds;
    settings().birds = birds;
    saver::SetUpScene();
  }

  void TearDown() override {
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
};

}  // namespace scene_test
