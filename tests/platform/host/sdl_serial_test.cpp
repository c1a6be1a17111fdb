#include "platform/host/sdl/serial_devices.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/host/null_sink.h"

namespace host::sdl {
namespace {

// Remembers the bytes that reach each port.
class SerialSink : public NullSink {
 public:
  void SerialBytes(int port, const uint8_t* bytes, std::size_t count) override {
    received[static_cast<std::size_t>(port)].append(reinterpret_cast<const char*>(bytes), count);
  }
  std::string received[5];
};

// A pseudo-terminal stands in for the serial line: what is written to its
// master arrives on the device the host opens.
class SerialDevicesTest : public testing::Test {
 protected:
  void SetUp() override {
    char name[256];
    ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    device_ = name;
  }
  void TearDown() override {
    close(master_);
    close(slave_);
  }
  int master_ = -1, slave_ = -1;
  std::string device_;
};

TEST_F(SerialDevicesTest, BytesOfAConfiguredPortArriveWithoutWaitingForALine) {
  SerialDevices serial;
  std::string error;
  const std::string devices[4] = {"", device_, "", ""};
  ASSERT_TRUE(serial.Open(devices, error)) << error;
  EXPECT_FALSE(serial.Present(1));
  EXPECT_TRUE(serial.Present(2));
  EXPECT_FALSE(serial.Present(3));
  EXPECT_FALSE(serial.Present(0));
  EXPECT_FALSE(serial.Present(5));

  SerialSink sink;
  serial.Pump(sink);  // nothing waiting: no bytes and no blocking
  EXPECT_EQ(sink.received[2], "");

  ASSERT_EQ(write(master_, "ab\x03z", 4), 4);  // no newline, and a Ctrl-C that raw mode passes on
  for (int tries = 0; tries < 100 && sink.received[2].size() < 4; ++tries) {
    usleep(1000);
    serial.Pump(sink);
  }
  EXPECT_EQ(sink.received[2], std::string("ab\x03z"));
  EXPECT_EQ(sink.received[1], "");
}

TEST_F(SerialDevicesTest, TheTtySettingsAreRestoredWhenClosed) {
  termios before{};
  ASSERT_EQ(tcgetattr(slave_, &before), 0);
  {
    SerialDevices serial;
    std::string error;
    const std::string devices[4] = {device_, "", "", ""};
    ASSERT_TRUE(serial.Open(devices, error)) << error;
    termios raw{};
    ASSERT_EQ(tcgetattr(slave_, &raw), 0);
    EXPECT_EQ(raw.c_lflag & ICANON, 0u);
  }
  termios after{};
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
}

TEST(SerialDevices, ADeviceThatCannotBeOpenedIsNamedInTheError) {
  SerialDevices serial;
  std::string error;
  const std::string devices[4] = {"", "", "/nonexistent/ttyS9", ""};
  EXPECT_FALSE(serial.Open(devices, error));
  EXPECT_EQ(error, "--com3=/nonexistent/ttyS9: No such file or directory");
}

}  // namespace
}  // namespace host::sdl
