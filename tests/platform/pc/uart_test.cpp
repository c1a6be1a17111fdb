/*
 * Hands bytes to a freshly reset machine as serial input, then checks through port reads how the
 * receiver reports them. Arrive feeds them in by SerialBytes, and inportb looks at the status and
 * data ports. Reads change state, so the order of expectations matters: a status read drops the
 * overrun bit, a data read drops data ready.
 */
#include "platform/pc/uart.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/machine.h"
#include "platform/pc/ports.h"
#include "tests/platform/pc/fake_host.h"

namespace pc {
namespace {

constexpr uint16_t kCom1Data = 0x3F8, kCom1Status = 0x3FD, kCom2Status = 0x2FD;

class UartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachine();
    TheMachine().AttachHost(&host_);
  }
  void TearDown() override { ResetMachine(); }

  void Arrive(int port, std::vector<uint8_t> bytes) {
    TheMachine().SerialBytes(port, bytes.data(), bytes.size());
  }

  // The machine is given this object's address, so it has to live through the whole test.
  testing::FakeHost host_{{1, 2}};
};

// Bits 5 and 6: the transmitter is always empty.
TEST_F(UartTest, IdleLineReportsOnlyAnEmptyTransmitter) {
  EXPECT_EQ(inportb(kCom1Status), 0x60);
}

TEST_F(UartTest, DataReadyStaysUntilTheByteIsRead) {
  Arrive(1, {0x41});
  EXPECT_EQ(inportb(kCom1Status), 0x61);
  EXPECT_EQ(inportb(kCom1Status), 0x61) << "reading the status keeps data ready";
  EXPECT_EQ(inportb(kCom1Data), 0x41);
  EXPECT_EQ(inportb(kCom1Status), 0x60);
}

TEST_F(UartTest, SecondUnreadByteOverrunsAndReadingTheStatusClearsTheError) {
  Arrive(1, {0x41, 0x42});
  // 63h is the idle 60h plus data ready (bit 0) and overrun (bit 1); this read clears bit 1 alone,
  // so the next gives 61h.
  EXPECT_EQ(inportb(kCom1Status), 0x63);
  EXPECT_EQ(inportb(kCom1Status), 0x61);
  EXPECT_EQ(inportb(kCom1Data), 0x42) << "the later byte overwrote the first";
  Arrive(1, {0x43});
  EXPECT_EQ(inportb(kCom1Status), 0x61) << "no overrun after the byte was read";
}

TEST_F(UartTest, PortsAreIndependentAndAbsentOnesDoNotAnswer) {
  Arrive(2, {1, 2, 3});
  Arrive(3, {1, 2, 3});
  EXPECT_EQ(inportb(kCom1Status), 0x60);
  EXPECT_EQ(inportb(kCom2Status), 0x63);
  EXPECT_EQ(inportb(0x3ED), 0xFF);  // COM3 line status
}

}  // namespace
}  // namespace pc
