// The memory map outside the video window: the BIOS data area at 0040:0000,
// and nothing else (reads FFh, writes ignored); and runs of exchanges.
#include "platform/pc/memory.h"

#include "platform/pc/bios_data_area.h"
#include "platform/pc/machine.h"

namespace pc::detail {

namespace {

constexpr uint32_t kBiosDataArea = 0x400;
constexpr uint32_t kBiosDataAreaBytes = 0x100;

bool InBiosDataArea(uint32_t linear) {
  // Unsigned subtraction lets one comparison test both ends: 3FFh wraps to FFFFFFFFh and fails,
  // 4FFh gives FFh and passes, 500h gives 100h and fails.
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

namespace pc {

void xchgb_run(uint16_t segment, uint16_t offset, uint32_t count, uint8_t value) {
  xchgb_rows(segment, offset, count, 1, 0, value);
}

namespace {

// Whether the box lies in the video window in one piece, not wrapping in
// its segment.
bool BoxInWindow(uint16_t segment, uint16_t offset, uint32_t count, uint32_t rows,
                 uint16_t stride) {
  // Distance from the first byte to just past the last: 3 rows of 10 at stride 80 span 2 * 80 + 10
  // = 170. Zero rows would wrap the subtraction, so callers rule that out first.
  const uint64_t span = static_cast<uint64_t>(rows - 1) * stride + count;
  const uint32_t linear = detail::LinearAddress(segment, offset);
  // The segment and the window can end at different places: A800:0000 starts at plane offset
  // 8000h, so only 8000h bytes remain before the window ends.
  return offset + span <= 0x10000u && detail::InVideoWindow(linear) &&
         detail::VideoOffset(linear) + span <= detail::kVideoWindowBytes;
}

}  // namespace

bool xchgb_edged_rows(uint16_t segment, uint16_t offset, uint32_t bytes, uint32_t rows,
                      uint16_t stride, uint8_t left_mask, uint8_t right_mask, uint8_t value) {
  // The first and last bytes of a row take different masks, so they must be two separate bytes.
  if (bytes < 2 || rows == 0 || !BoxInWindow(segment, offset, bytes, rows, stride)) return false;
  const uint16_t at = detail::VideoOffset(detail::LinearAddress(segment, offset));
  return detail::MachineVga().ExchangeEdgedRows(at, bytes, rows, stride, left_mask, right_mask,
                                                value);
}

void xchgb_rows(uint16_t segment, uint16_t offset, uint32_t count, uint32_t rows, uint16_t stride,
                uint8_t value) {
  if (count == 0 || rows == 0) return;
  const uint32_t linear = detail::LinearAddress(segment, offset);
  // The card wraps offsets at the window's 64 KB, not at the segment's end, so only a box that
  // wraps in neither may go to it whole.
  if (BoxInWindow(segment, offset, count, rows, stride)) {
    detail::MachineVga().ExchangeRows(detail::VideoOffset(linear), count, rows, stride, value);
    return;
  }
  for (uint32_t row = 0; row < rows; ++row) {
    // Cutting the sum to 16 bits wraps the row within its segment: offset FFF0h with stride 20h
    // puts row 1 at 0010h.
    const auto start = static_cast<uint16_t>(offset + row * stride);
    for (uint32_t i = 0; i < count; ++i) xchgb(segment, static_cast<uint16_t>(start + i), value);
  }
}

}  // namespace pc
