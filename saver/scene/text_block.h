// The ground text's dots: the lines of one three-line message turned into
// single-pixel points on the ground (y = 0) in the dot font, projected and
// plotted on the drawing page, erased from it two frames later, moved with
// the ground, and shown in one colour through palette colour 3.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "saver/lib3d/graphics.h"
#include "saver/lib3d/points.h"
#include "saver/lib3d/viewer.h"

namespace scene {

// Marker values of a line's x and z: centre the line on that axis.
inline constexpr int32_t kCentreOnX = 70000;
inline constexpr int32_t kCentreOnZ = 90000;
inline constexpr int16_t kTextColour = 3;

// The layout of one line. Orientation 0 writes along +x with the rows going
// toward +z; 1, 2 and 3 turn that by a quarter turn each on the ground.
struct TextLine {
  const char* text = "";
  int32_t x = 0;            // world x of the line's start, or kCentreOnX
  int32_t z = 0;            // world z of the line's start, or kCentreOnZ
  int16_t columnStep = 16;  // world units per glyph column
  int16_t rowStep = 32;     // world units per glyph row
  int16_t orientation = 0;  // 0..3
};

// A dot and the screen points it was last drawn at on page 0 and page 1, in
// absolute screen coordinates: the record the point plotters walk.
struct TextDot {
  lib3d::GroundPoint position{};
  std::array<lib3d::ScreenPoint, 2> page{};
};
static_assert(sizeof(TextDot) == 12);

// The line's width in world units: every glyph's width in column steps,
// and the spacing of all but the last (each product taken in 16 bits).
int32_t LineWidth(const TextLine& line);

class TextBlock {
 public:
  // Room for `capacity` dots; ends the program with "Mem:font_points" when
  // they cannot be had.
  TextBlock(lib3d::Viewer& viewer, lib3d::Graphics& graphics, int16_t rows, int16_t capacity);
  TextBlock(const TextBlock&) = delete;
  TextBlock& operator=(const TextBlock&) = delete;

  // The glyph of `code` at the pen, in the line's orientation, in 16-bit
  // arithmetic; the pen moves on past it. The capacity is not checked: the
  // block is made for the largest text it will hold.
  void AddGlyph(const TextLine& line, uint8_t code);
  // Resolves the three lines' centre markers round `shift`, builds every
  // dot, and starts a new random strong colour at lightness 0 (black).
  void BuildText(TextLine* lines, int32_t shift);
  // hue, saturation and lightness into palette colour 3.
  void SetTextColour() const;
  // draw 1: projects and plots on the drawing page; 0: erases what was
  // drawn there.
  void DrawText(int16_t draw);
  void MoveText(int16_t dz);
  // 1 if a dot of the last frame's projection (the page not being drawn)
  // lay on the 640 x 350 screen.
  int16_t AnyDotOnScreen() const;

  const TextDot& dot(int16_t i) const { return dots_[i]; }

  int16_t visible = 0;  // 0 until the first text is built
  int16_t count = 0;    // dots in use
  int16_t capacity = 0;
  int16_t rows = 0;
  lib3d::WorldPoint pen{};         // y unused; only the low 16 bits of x and z enter the dots
  std::array<int16_t, 2> drawn{};  // drawn on page 0 / 1 and not erased there yet
  uint8_t black = 0;               // draw in colour 0 instead of colour 3
  double fadeStep = 0.05;
  double hue = 0.0;
  double saturation = 0.0;
  double lightness = 0.0;

 private:
  void ResolveCentre(TextLine& line, int32_t shift) const;

  lib3d::Viewer& viewer_;
  lib3d::Graphics& graphics_;
  std::unique_ptr<TextDot[]> dots_;
};

}  // namespace scene
