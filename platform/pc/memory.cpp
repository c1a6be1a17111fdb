// The memory map outside the video window: the BIOS data area at 0040:0000,
// and nothing else (reads FFh, writes ignored).
#include "platform/pc/memory.h"

#include "platform/pc/bios_data_area.h"
#include "platform/pc/machine.h"

namespace pc::detail {

namespace {

constexpr uint32_t kBiosDataArea = 0x400;
constexpr uint32_t kBiosDataAreaBytes = 0x100;

bool InBiosDataArea(uint32_t linear) {
  return linear - kBiosDataArea < kBiosDataAreaBytes;
}

}  // namespace

uint8_t ReadOtherMemory(uint32_t linear) {
  if (!InBiosDataArea(linear)) return 0xFF;
  return TheMachine().bios_data().Read(static_cast<uint16_t>(linear - kBiosDataArea));
}

void WriteOtherMemory(uint32_t linear, uint8_t value) {
  if (!InBiosDataArea(linear)) return;
  TheMachine().bios_data().Write(static_cast<uint16_t>(linear - kBiosDataArea), value);
}

}  // namespace pc::detail
