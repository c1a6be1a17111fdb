// The whole night scene set up as the program sets it up, with the settings
// each test asks for, and the camera director back in its idle state.
#pragma once

#include <gtest/gtest.h>

#include "saver/core/camera_director.h"
#include "scene_fixture.h"

namespace scene_test {

class NightFixture : public SceneFixture {
 protected:
  void TearDown() override {
    saver::Director = {};
    SceneFixture::TearDown();
  }

  static void EnterGroundView() { saver::Director.state = saver::CameraState::GroundView; }
  static void LeaveGroundView() { saver::Director.state = saver::CameraState::Idle; }
};

}  // namespace scene_test
