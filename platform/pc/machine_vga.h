// The machine's VGA as the memory map and the port space reach it: a cached
// pointer and an inline check, since the drawing code makes thousands of
// video memory and register accesses a frame.
#pragma once

#include "platform/pc/vga.h"

namespace pc::detail {

// The machine's VGA, looked up on first use; its destructor clears it.
inline Vga* machine_vga = nullptr;
Vga& LookUpMachineVga();

inline Vga& MachineVga() {
  return machine_vga != nullptr ? *machine_vga : LookUpMachineVga();
}

}  // namespace pc::detail
