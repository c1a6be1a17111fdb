// The whole night scene set up as the program sets it up, with the settings
// each test asks for, and the camera director back in its idle state.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "saver/core/camera_director.h"
#include "scene_fixture.h"

namespace scene_test {

class NightFixture : public SceneFixture {
 protected:
  void SetUpNight(const std::function<void(saver::Settings&)>& adjust) {
    pc::ResetMachine();
    ASSERT_TRUE(saver::AllocateSettingsRecords());
    adjust(settings());
    saver::SetUpScene();
  }

  void TearDown() override {
    saver::Director = {};
    SceneFixture::TearDown();
  }

  static scene::Ground& ground() { return *saver::Objects.ground; }
  static scene::Forest& forest() { return *saver::Objects.forest; }
  static lib3d::Viewer& viewer() { return *saver::Objects.viewer; }
  static void EnterGroundView() { saver::Director.state = saver::CameraState::GroundView; }
  static void LeaveGroundView() { saver::Director.state = saver::CameraState::Idle; }
};

}  // namespace scene_test
