// The serial controllers (8250/16450 UARTs) behind COM1..COM4, as far as a
// program that only watches them sees: the receive buffer at base + 0 and
// the line status register at base + 5.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace pc {

// Line status register bits.
enum LineStatus : uint8_t {
  kDataReady = 0x01,
  kOverrunError = 0x02,
  kTransmitterHoldingEmpty = 0x20,
  kTransmitterEmpty = 0x40,
};

class Uarts {
 public:
  static constexpr int kPorts = 4;
  // The standard base addresses of COM1..COM4.
  static uint16_t BaseAddress(int port);

  void SetPresent(int port, bool present);
  bool Present(int port) const;

  // A byte arrives on the line. One that comes before the previous byte was
  // read overwrites it and sets the overrun error.
  void Receive(int port, uint8_t byte);

  // An IN from a present UART's receive buffer (clears data ready) or line
  // status register (clears the error bits); empty for any other port. The
  // transmitter always reports empty: nothing is ever sent.
  std::optional<uint8_t> Read(uint16_t io_port);

 private:
  struct Uart {
    bool present = false;
    uint8_t received = 0;
    bool data_ready = false;
    bool overrun = false;
  };

  static bool Exists(int port) { return port >= 1 && port <= kPorts; }

  std::array<Uart, kPorts> uarts_{};
};

}  // namespace pc
