// The drawing state shared by the Graphics device and the direct EGA/VGA
// drawing routines: one instance for the whole program, written by the
// device's mode and viewport operations, read by every primitive.
#pragma once

#include <cstdint>

namespace lib3d {

// Inclusive rectangle in absolute screen coordinates.
struct Rect {
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
};

struct PixelAspect {
  int16_t xasp = 1;
  int16_t yasp = 1;
};

constexpr uint16_t kPage0Segment = 0xA000;
constexpr uint16_t kPage1Segment = 0xA800;
constexpr uint16_t kBytesPerRow = 80;

// The selected viewport's clip rectangle; (0, 0, 300, 200) until the mode opens.
inline Rect ClipRect{0, 0, 300, 200};
// The kernel's pixel aspect, 1 : 1 until the mode opens.
inline PixelAspect Aspect{};
// Video segment of the page being drawn.
inline uint16_t DrawPage = kPage0Segment;

// The clip rectangle's left and right columns as byte columns and single-bit
// masks, for the polygon filler's boundary codes.
struct ClipColumns {
  uint16_t leftByte = 0;
  uint16_t rightByte = 37;
  uint8_t leftMask = 0x80;
  uint8_t rightMask = 0x08;
};
inline ClipColumns ClipEdges{};

}  // namespace lib3d
