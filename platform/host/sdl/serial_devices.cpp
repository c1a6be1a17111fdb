#include "platform/host/sdl/serial_devices.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

std::string OptionText(int port, const std::string& name) {
  return "--com" + std::to_string(port) + "=" + name;
}

}  // namespace

SerialDevices::~SerialDevices() {
  for (Device& device : devices_) Close(device);
}

void SerialDevices::Close(Device& device) {
  if (device.fd < 0) return;
  if (device.restore) tcsetattr(device.fd, TCSANOW, &device.saved);
  close(device.fd);
  device.fd = -1;
}

bool SerialDevices::Open(const std::string (&devices)[4], std::string& error) {
  for (std::size_t i = 0; i < devices_.size(); ++i) {
    if (devices[i].empty()) continue;
    Device& device = devices_[i];
    device.name = devices[i];
    device.fd = open(devices[i].c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (device.fd < 0) {
      error = OptionText(static_cast<int>(i) + 1, devices[i]) + ": " + std::strerror(errno);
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
  return port >= 1 && port <= 4 && !devices_[static_cast<std::size_t>(port - 1)].name.empty();
}

void SerialDevices::Pump(InputSink& sink) {
  for (std::size_t i = 0; i < devices_.size(); ++i) {
    Device& device = devices_[i];
    if (device.fd < 0) continue;
    const int port = static_cast<int>(i) + 1;
    if (const char* why = Drain(device, port, sink)) {
      std::fprintf(stderr, "mglide: %s: %s; COM%d shows no activity from now on\n",
                   OptionText(port, device.name).c_str(), why, port);
      Close(device);
    }
  }
}

// The bytes that wait come first, then the hang-up: a tty that hung up reads
// as empty, so only poll tells. A file that is no tty has ended when it reads
// as empty.
const char* SerialDevices::Drain(Device& device, int port, InputSink& sink) {
  uint8_t buffer[256];
  for (;;) {
    const ssize_t got = read(device.fd, buffer, sizeof buffer);
    if (got > 0) {
      sink.SerialBytes(port, buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      if (isatty(device.fd) == 0) return "end of file";
      break;
    } else if (errno != EINTR) {
      if (errno != EAGAIN && errno != EWOULDBLOCK) return std::strerror(errno);
      break;
    }
  }
  pollfd state{device.fd, POLLIN, 0};
  if (poll(&state, 1, 0) < 0) return std::strerror(errno);
  return (state.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ? "hung up" : nullptr;
}

}  // namespace host::sdl
