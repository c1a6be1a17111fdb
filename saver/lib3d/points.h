// The point records the library exchanges with the scene. Their byte layouts
// are fixed (little-endian, no padding) because the scene embeds them in its
// own records and the point plotters walk them by byte stride.
#pragma once

#include <cstdint>

namespace lib3d {

// World frame: x east, y up (the ground is y = 0), z south; 1 unit = 1/10 inch.
struct WorldPoint {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
};

// A point on the ground (y = 0).
struct GroundPoint {
  int16_t x = 0;
  int16_t z = 0;
};

// Screen pixel, y downward: viewport-relative or absolute, as the user says.
struct ScreenPoint {
  int16_t x = 0;
  int16_t y = 0;
};

#pragma pack(push, 1)
// Output of Viewer::Project: visible is 1 when on screen within the margins.
struct VisibleScreenPoint {
  int16_t x = 0;
  int16_t y = 0;
  uint8_t visible = 0;
};

// Entry of a coloured point list: the colour is a palette index.
struct ColouredScreenPoint {
  int16_t x = 0;
  int16_t y = 0;
  uint8_t colour = 0;
};
#pragma pack(pop)

static_assert(sizeof(WorldPoint) == 12);
static_assert(sizeof(GroundPoint) == 4);
static_assert(sizeof(ScreenPoint) == 4);
static_assert(sizeof(VisibleScreenPoint) == 5);
static_assert(sizeof(ColouredScreenPoint) == 5);

// Set in a screen x that cannot be drawn: the x then reads negative and every
// point plotter skips the entry.
constexpr uint16_t NOT_VISIBLE = 0x8000;

// Screen points embedded in the caller's own records: x at byte 0, y at
// byte 2 and, in coloured lists, the colour at byte 4 of each entry.
struct PointList {
  const void* base = nullptr;
  int16_t count = 0;
  int16_t stride = 0;  // bytes from one entry to the next
};

}  // namespace lib3d
