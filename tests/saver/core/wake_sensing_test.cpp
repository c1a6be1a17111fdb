// After the password lock refused to let a wake-up end the run, the
// animation goes on from a fresh start of the sensing: a new mouse reference
// where the pointer rests now, and no key left waiting.
#include <gtest/gtest.h>

#include "platform/pc/bios_keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse_driver.h"
#include "saver/core/animation_loop.h"
#include "saver/core/run_options.h"
#include "saver/core/scene_setup.h"
#include "saver/core/wake_sensing.h"
#include "tests/saver/core/scene_run_fixture.h"

namespace saver {
namespace {

class WakeSensingTest : public core_test::SceneRunFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartScene());
    RunOptions.mouseSensing = 1;
    RunOptions.quietCountdown = 0;  // the quiet frames are long over
    SetUpMouseSensing();
    ASSERT_NE(Objects.mouse, nullptr);
  }

  static void Type(uint8_t scan) {
    pc::BiosKeyboard& keyboard = pc::TheMachine().keyboard();
    keyboard.KeyDown(scan, false, 0);
    keyboard.KeyUp(scan, false);
  }
};

TEST_F(WakeSensingTest, ARefusedQuitTakesANewReferenceAndDiscardsTheWaitingKeys) {
  pc::TheMachine().mouse().Move(200, 100);
  Type(0x1F);  // S
  Type(0x3B);  // F1, read as two characters
  Type(0x39);  // Space
  ResumeAfterRefusedQuit();
  EXPECT_EQ(Objects.mouse->referenceX, 200);
  EXPECT_EQ(Objects.mouse->referenceY, 100);
  EXPECT_TRUE(pc::TheMachine().TypeAheadEmpty());
  // The pointer where the reference was taken is no movement.
  EXPECT_EQ(WakePoll(), WakeEvent::kNone);
  pc::TheMachine().mouse().Move(203, 100);
  EXPECT_EQ(WakePoll(), WakeEvent::kMouseMoved);
}

}  // namespace
}  // namespace saver
