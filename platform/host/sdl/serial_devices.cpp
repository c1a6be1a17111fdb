#include "platform/host/sdl/serial_devices.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host::sdl {

namespace {

// Raw input: no line editing, no echo, no signals from the line, and no wait
// for a modem's carrier; a read returns whatever is there.
void MakeRaw(termios& settings) {
  cfmakeraw(&settings);
  settings.c_cflag |= CLOCAL | CREAD;
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
}

}  // namespace

SerialDevices::~SerialDevices() {
  for (Device& device : devices_) {
    if (device.fd < 0) continue;
    if (device.restore) tcsetattr(device.fd, TCSANOW, &device.saved);
    close(device.fd);
  }
}

bool SerialDevices::Open(const std::string (&devices)[4], std::string& error) {
  for (std::size_t i = 0; i < devices_.size(); ++i) {
    if (devices[i].empty()) continue;
    Device& device = devices_[i];
    device.fd = open(devices[i].c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (device.fd < 0) {
      error = "--com" + std::to_string(i + 1) + "=" + devices[i] + ": " + std::strerror(errno);
      return false;
    }
    if (tcgetattr(device.fd, &device.saved) == 0) {
      termios raw = device.saved;
      MakeRaw(raw);
      device.restore = tcsetattr(device.fd, TCSANOW, &raw) == 0;
    }
  }
  return true;
}

bool SerialDevices::Present(int port) const {
  return port >= 1 && port <= 4 && devices_[static_cast<std::size_t>(port - 1)].fd >= 0;
}

void SerialDevices::Pump(InputSink& sink) {
  uint8_t buffer[256];
  for (std::size_t i = 0; i < devices_.size(); ++i) {
    if (devices_[i].fd < 0) continue;
    ssize_t got = 0;
    while ((got = read(devices_[i].fd, buffer, sizeof buffer)) > 0) {
      sink.SerialBytes(static_cast<int>(i) + 1, buffer, static_cast<std::size_t>(got));
    }
  }
}

}  // namespace host::sdl
