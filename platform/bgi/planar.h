// Drawing into one page of the planar video memory the way a BGI driver does:
// through the graphics controller (ports 3CEh/3CFh) and the A000h window.
#pragma once

#include <cstdint>

namespace bgi {

// Segment of display page 0 or 1 (page 1 lies 32 KB above page 0).
constexpr uint16_t PageSegment(int page) {
  return static_cast<uint16_t>(0xA000 + page * 0x800);
}

// A pen of one colour on one page. While it exists, set/reset holds the
// colour for all four planes, so every CPU write stores the colour in the
// pixels that the bit mask selects and leaves the others as the latches held
// them (the read half of each exchange loads the latches). Its destructor
// restores the state the kernel promises its callers: enable set/reset 0,
// set/reset 0, bit mask FFh. Write mode 0, replace and the map mask 0Fh are
// expected on entry and never changed.
class PlanarPen {
 public:
  PlanarPen(uint16_t segment, uint8_t colour);
  ~PlanarPen();
  PlanarPen(const PlanarPen&) = delete;
  PlanarPen& operator=(const PlanarPen&) = delete;

  // Screen coordinates; the caller has clipped them to the screen.
  void Plot(int x, int y);
  void Span(int y, int left, int right);               // inclusive
  void Box(int top, int bottom, int left, int right);  // inclusive

 private:
  // The bit mask goes out only when it changes.
  void SendMask(uint8_t mask);
  void WriteMasked(uint16_t offset, uint8_t mask);
  // `bytes` byte columns from `first_byte` on, rows top..bottom.
  void Columns(int top, int bottom, int first_byte, int bytes, uint8_t mask);

  uint16_t segment_ = 0;
  uint8_t bit_mask_ = 0xFF;
};

// What the mode set leaves in the graphics controller and the sequencer:
// write mode 0, replace, no rotation, set/reset off, bit mask FFh, read map 0,
// colour don't care 0Fh, all four planes enabled.
void LoadModeRegisters();

// The colour number of a pixel, read plane by plane through read map select
// (left at plane 0 afterwards).
uint8_t ReadPixel(uint16_t segment, int x, int y);

}  // namespace bgi
