// The frame step polls the COM ports' line status while COM-port sensing is
// on, so that serial activity during a frame reaches the accumulator.
#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/pc/machine.h"
#include "platform/pc/uart.h"
#include "saver/core/com_ports.h"
#include "saver/core/frame_step.h"
#include "tests/saver/core/scene_run_fixture.h"

namespace saver {
namespace {

constexpr uint16_t kDataReady = 0x01;
constexpr uint16_t kOverrun = 0x02;

class ComPollsTest : public core_test::SceneRunFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartScene());
    pc::TheMachine().uarts().SetPresent(1, true);
    comPorts = {};
    comPorts.base[0] = 0x3F8;
  }

  static void TwoBytesArriveAtCom1() {
    pc::TheMachine().uarts().Receive(1, 'a');
    pc::TheMachine().uarts().Receive(1, 'b');
  }
};

TEST_F(ComPollsTest, AFrameKeepsTheOverrunThatReadingTheRegisterClears) {
  RunOptions.comSensing = 1;
  TwoBytesArriveAtCom1();
  FrameStep();
  EXPECT_EQ(comPorts.lineStatus & (kDataReady | kOverrun), kDataReady | kOverrun);
  // The UART itself no longer reports the overrun: a poll read it away.
  EXPECT_EQ(dos::inportb(0x3FD) & kOverrun, 0);
}

TEST_F(ComPollsTest, WithoutSensingTheFrameLeavesThePortsAlone) {
  RunOptions.comSensing = 0;
  TwoBytesArriveAtCom1();
  FrameStep();
  EXPECT_EQ(comPorts.lineStatus, 0);
  EXPECT_EQ(dos::inportb(0x3FD) & kOverrun, kOverrun);
}

}  // namespace
}  // namespace saver
