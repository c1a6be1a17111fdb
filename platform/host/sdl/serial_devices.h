// The serial devices behind COM1..COM4 (--com1=DEVICE ...): ttys read without
// blocking, whose bytes reach the virtual UARTs. A port without a device is
// absent, as an empty slot of the BIOS port table is.
#pragma once

#include <termios.h>

#include <array>
#include <string>

#include "platform/host/host.h"

namespace host::sdl {

class SerialDevices {
 public:
  SerialDevices() = default;
  SerialDevices(const SerialDevices&) = delete;
  SerialDevices& operator=(const SerialDevices&) = delete;
  ~SerialDevices();

  // Opens every configured device (an empty name configures none). A tty is
  // put in raw mode, so every byte arrives at once, not a line at a time.
  // False, with the reason in `error`, when a device cannot be opened.
  bool Open(const std::string (&devices)[4], std::string& error);

  bool Present(int port) const;  // port 1..4
  // Every byte waiting on a device, delivered as SerialBytes(port, ...).
  void Pump(InputSink& sink);

 private:
  struct Device {
    int fd = -1;
    bool restore = false;  // a tty whose settings we changed
    termios saved{};
  };
  std::array<Device, 4> devices_{};
};

}  // namespace host::sdl
