#include "platform/host/sdl/serial_devices.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
    if (master_ >= 0) close(master_);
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

// Pumps until standard error has something to say (the hang-up may take a
// moment to reach the device), then a few times more; returns what it said.
std::string PumpUntilSaid(SerialDevices& serial, NullSink& sink) {
  testing::internal::CaptureStderr();
  for (int tries = 0; tries < 100; ++tries) {
    serial.Pump(sink);
    usleep(1000);
  }
  return testing::internal::GetCapturedStderr();
}

TEST_F(SerialDevicesTest, AHungUpDeviceIsDroppedWithOneLineAndItsPortStaysPresent) {
  SerialDevices serial;
  std::string error;
  const std::string devices[4] = {device_, "", "", ""};
  ASSERT_TRUE(serial.Open(devices, error)) << error;
  close(master_);  // the far end goes away, as an unplugged adapter does
  master_ = -1;
  SerialSink sink;
  const std::string said = PumpUntilSaid(serial, sink);
  EXPECT_EQ(said.rfind("mglide: --com1=" + device_ + ": ", 0), 0u) << said;
  EXPECT_TRUE(said.ends_with("; COM1 shows no activity from now on\n")) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_TRUE(serial.Present(1));
  EXPECT_EQ(sink.received[1], "");
}

TEST(SerialDevices, AFileThatEndsGivesItsBytesThenIsDropped) {
  std::string name = (std::filesystem::temp_directory_path() / "mg_serial_XXXXXX").string();
  const int fd = mkstemp(name.data());
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "xyz", 3), 3);
  close(fd);
  SerialDevices serial;
  std::string error;
  const std::string devices[4] = {"", "", "", name};
  ASSERT_TRUE(serial.Open(devices, error)) << error;
  SerialSink sink;
  const std::string said = PumpUntilSaid(serial, sink);
  unlink(name.c_str());
  EXPECT_EQ(sink.received[4], "xyz");
  EXPECT_EQ(said, "mglide: --com4=" + name + ": end of file; COM4 shows no activity from now on\n");
  EXPECT_TRUE(serial.Present(4));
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
