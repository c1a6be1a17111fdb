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

  // Port 1..4 has a device configured; it stays present after the device
  // failed, as a UART does whose line went quiet.
  bool Present(int port) const;
  // Every byte waiting on a device, delivered as SerialBytes(port, ...). A
  // device that fails (unplugged, hung up, a read error) is dropped with one
  // line on standard error; its port then shows no activity.
  void Pump(InputSink& sink);

 private:
  struct Device {
    std::string name;      // as given; empty for a port without a device
    int fd = -1;           // -1 once dropped
    bool restore = false;  // a tty whose settings we changed
    termios saved{};
  };
  // Reads what waits on `device`; why the device failed, or null.
  static const char* Drain(Device& device, int port, InputSink& sink);
  static void Close(Device& device);

  std::array<Device, 4> devices_{};
};

}  // namespace host::sdl
