/*
 * Models each port as a one-byte receiver: Receive stores a byte and raises flags, and Read clears
 * them as the program collects the byte or the status. Port numbers count from 1, array slots from
 * 0.
 */
#include "platform/pc/uart.h"

namespace pc {

namespace {

constexpr std::array<uint16_t, Uarts::kPorts> kBaseAddresses{0x3F8, 0x2F8, 0x3E8, 0x2E8};
constexpr uint16_t kReceiveBuffer = 0;
constexpr uint16_t kLineStatusRegister = 5;

}  // namespace

uint16_t Uarts::BaseAddress(int port) {
  return Exists(port) ? kBaseAddresses[port - 1] : 0;
}

void Uarts::SetPresent(int port, bool present) {
  // Replaces the whole record, so a waiting byte and its flags are dropped even if the port was
  // already present.
  if (Exists(port)) uarts_[port - 1] = Uart{.present = present};
}

bool Uarts::Present(int port) const {
  return Exists(port) && uarts_[port - 1].present;
}

void Uarts::Receive(int port, uint8_t byte) {
  if (!Present(port)) return;
  Uart& uart = uarts_[port - 1];
  // Must run before data_ready is set below, or every byte would count as an overrun.
  uart.overrun |= uart.data_ready;
  uart.received = byte;
  uart.data_ready = true;
}

std::optional<uint8_t> Uarts::Read(uint16_t io_port) {
  for (int port = 1; port <= kPorts; ++port) {
    Uart& uart = uarts_[port - 1];
    if (!uart.present) continue;
    // Ports below the base wrap to large values and match neither register: 2F8h - 3F8h gives
    // FF00h.
    const uint16_t reg = static_cast<uint16_t>(io_port - BaseAddress(port));
    if (reg == kReceiveBuffer) {
      uart.data_ready = false;
      return uart.received;
    }
    if (reg == kLineStatusRegister) {
      const auto status = static_cast<uint8_t>(kTransmitterHoldingEmpty | kTransmitterEmpty |
                                               (uart.data_ready ? kDataReady : 0) |
                                               (uart.overrun ? kOverrunError : 0));
      uart.overrun = false;
      return status;
    }
  }
  return std::nullopt;
}

}  // namespace pc
