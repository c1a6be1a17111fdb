/*
 * Five 16-bit port writes, index low and value high: 0xFF08 puts FFh into register 8.
 */
#include "saver/lib3d/vga_registers.h"

namespace lib3d {

void RestoreVgaState() {
  pc::outport(kGraphicsIndexPort, 0x0005);
  pc::outport(kGraphicsIndexPort, 0x0003);
  pc::outport(kGraphicsIndexPort, 0xFF08);
  pc::outport(kGraphicsIndexPort, 0x0001);
  pc::outport(kSequencerIndexPort, 0x0F02);
}

}  // namespace lib3d
