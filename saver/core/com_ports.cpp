#include "saver/core/com_ports.h"

#include "platform/dos/dos.h"

namespace saver {

ComPortTable comPorts;

void ReadComPortTable() {
  constexpr uint16_t kBiosDataSegment = 0x0040;
  for (int port = 0; port < kComPortCount; ++port) {
    comPorts.base[port] = dos::peek(kBiosDataSegment, static_cast<uint16_t>(2 * port));
  }
  comPorts.lineStatus = 0;
}

}  // namespace saver
