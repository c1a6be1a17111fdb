/*
 * Copies the BIOS port list, then gathers line status bits from the listed ports into one
 * accumulator, which a fresh table read clears.
 */
#include "saver/core/com_ports.h"

#include "platform/dos/dos.h"
#include "saver/core/run_options.h"

namespace saver {

ComPortTable comPorts;

void ReadComPortTable() {
  constexpr uint16_t kBiosDataSegment = 0x0040;
  for (int port = 0; port < kComPortCount; ++port) {
    // Entries are 16-bit words: port 2 is read at offset 4.
    comPorts.base[port] = dos::peek(kBiosDataSegment, static_cast<uint16_t>(2 * port));
  }
  comPorts.lineStatus = 0;
}

void PollComPorts() {
  if (RunOptions.comSensing == 0) {
    return;
  }
  constexpr uint16_t kLineStatusRegister = 5;
  for (const uint16_t base : comPorts.base) {
    if (base != 0) {
      comPorts.lineStatus = static_cast<uint16_t>(
          comPorts.lineStatus | dos::inportb(static_cast<uint16_t>(base + kLineStatusRegister)));
    }
  }
}

}  // namespace saver
