// The graphics controller (ports 3CEh index, 3CFh data). Its writes, and the
// write path state derived from them, are inline in vga.h.
#include "platform/pc/vga.h"

namespace pc {

uint8_t Vga::ReadGraphicsData() const {
  if (graphics_index_ >= kGraphicsRegisters) return 0xFF;
  return graphics_[graphics_index_];
}

}  // namespace pc
