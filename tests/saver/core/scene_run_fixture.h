// The scene fixture with the animation started, as the program starts it:
// the eye placed and aimed, the first rate window open, no command pending.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "saver/core/animation_loop.h"
#include "saver/core/commands.h"
#include "saver/core/cycle.h"
#include "saver/core/frame_timing.h"
#include "saver/core/run_options.h"
#include "tests/saver/scene/scene_fixture.h"

namespace core_test {

class SceneRunFixture : public scene_test::SceneFixture {
 protected:
  // A scene of the tests' own; one started before is ended first.
  void StartScene(const std::function<void(saver::Settings&)>& adjust = {}) {
    EndScene();
    saver::RunOptions = {};
    saver::Commands = {};
    saver::Rate = {};
    saver::restartFlag = 0;
    ASSERT_NO_FATAL_FAILURE(BuildScene(adjust));
    saver::ClearHelpFlags();
    saver::StartAnimation();
    saver::StartRateWindow();
  }
};

}  // namespace core_test
