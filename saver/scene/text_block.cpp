/*
 * Lays three lines of text out as dots on the ground, then draws, moves and erases them as one
 * block. BuildText comes first: it resolves centring, walks the pen along each line through
 * AddGlyph and sets visible, without which DrawText and MoveText return at once. Each dot keeps a
 * world position and a screen point per page, so DrawText(0) erases what was plotted there even if
 * MoveText has run since.
 */
#include "saver/scene/text_block.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "saver/core/random.h"
#include "saver/lib3d/fatal.h"
#include "saver/lib3d/plot_points.h"
#include "saver/scene/glyph_table.h"
#include "saver/scene/ground_plot.h"
#include "saver/scene/palette_colour.h"

namespace scene {
namespace {

constexpr int16_t kDotStride = static_cast<int16_t>(sizeof(TextDot));
constexpr int16_t kScreenWidth = 640;
constexpr int16_t kScreenHeight = 350;

// Where a glyph's columns and rows run on the ground, as signs of x and z.
struct Axes {
  int columnX, columnZ;
  int rowX, rowZ;
};
constexpr Axes kOrientationAxes[4] = {
    {1, 0, 0, 1},    // columns along +x, rows toward +z
    {0, -1, 1, 0},   // columns along -z, rows toward +x
    {-1, 0, 0, -1},  // columns along -x, rows toward -z
    {0, 1, -1, 0},   // columns along +z, rows toward -x
};

const Axes& AxesOf(const TextLine& line) {
  // The mask keeps the index inside the table: 5 reads entry 1.
  return kOrientationAxes[line.orientation & 3];
}

// The width and spacing of a glyph in world units: a 16-bit product.
int16_t Columns(int columns, int16_t columnStep) {
  return static_cast<int16_t>(columns * columnStep);
}

}  // namespace

int32_t LineWidth(const TextLine& line) {
  int32_t width = 0;
  for (const char* c = line.text; *c != '\0'; ++c) {
    const Glyph& glyph = GlyphFor(static_cast<uint8_t>(*c));
    width += Columns(glyph.width, line.columnStep);
    // Spacing counts only between glyphs, so centring ignores the gap after the last one; an empty
    // line is 0 wide.
    if (c[1] != '\0') {
      width += Columns(glyph.spacing, line.columnStep);
    }
  }
  return width;
}

TextBlock::TextBlock(lib3d::Viewer& viewer, lib3d::Graphics& graphics, int16_t rowCount,
                     int16_t dotCapacity)
    : capacity(dotCapacity), rows(rowCount), viewer_(viewer), graphics_(graphics) {
  dots_.reset(new (std::nothrow) TextDot[static_cast<size_t>(std::max<int16_t>(capacity, 0))]());
  if (!dots_) {
    lib3d::FatalMessage("Mem:font_points");
  }
}

void TextBlock::AddGlyph(const TextLine& line, uint8_t code) {
  const Glyph& glyph = GlyphFor(code);
  const Axes& axes = AxesOf(line);
  const auto px = static_cast<int16_t>(pen.x);
  const auto pz = static_cast<int16_t>(pen.z);
  // Rows beyond the font's height are never looked up, however large rows is.
  const int lastRow = std::min<int>(rows, kGlyphRows);
  for (int r = 0; r < lastRow; ++r) {
    const int rowStep = r * line.rowStep;
    for (int c = 0; c < glyph.width; ++c) {
      if (HasDot(glyph, r, c)) {
        const int columnStep = c * line.columnStep;
        TextDot& dot = dots_[count++];
        // In orientation 1 with steps 16 and 32, row 1, column 3 lands at px + 32, pz - 48.
        dot.position.x = static_cast<int16_t>(px + columnStep * axes.columnX + rowStep * axes.rowX);
        dot.position.z = static_cast<int16_t>(pz + columnStep * axes.columnZ + rowStep * axes.rowZ);
      }
    }
  }
  const int16_t advance = Columns(glyph.width + glyph.spacing, line.columnStep);
  pen.x += advance * axes.columnX;
  pen.z += advance * axes.columnZ;
}

// A line written along x is centred on x, one written along z on z; the
// line's own direction decides on which side of the shift it starts.
void TextBlock::ResolveCentre(TextLine& line, int32_t shift) const {
  const Axes& axes = AxesOf(line);
  // With a width of 400, orientation 0 starts at shift - 200 and orientation 2 at shift + 200. The
  // result replaces the marker in the caller's line.
  const int32_t half = LineWidth(line) / 2;
  if (axes.columnX != 0 && line.x == kCentreOnX) {
    line.x = -half * axes.columnX + shift;
  }
  if (axes.columnZ != 0 && line.z == kCentreOnZ) {
    line.z = -half * axes.columnZ + shift;
  }
}

void TextBlock::BuildText(TextLine* lines, int32_t shift) {
  for (int i = 0; i < 3; ++i) {
    ResolveCentre(lines[i], shift);
  }
  // Old text must be erased from both pages before this, since an erase covers only the first
  // count dots.
  count = 0;
  for (int i = 0; i < 3; ++i) {
    pen.x = lines[i].x;
    pen.z = lines[i].z;
    for (const char* c = lines[i].text; *c != '\0'; ++c) {
      AddGlyph(lines[i], static_cast<uint8_t>(*c));
    }
  }
  visible = 1;
  // Hue falls in 0.00..0.99 and saturation in 0.80..0.99.
  hue = saver::random(100) / 100.0;
  saturation = saver::random(20) / 100.0 + 0.8;
  lightness = 0.0;
  fadeStep = 0.05;
  SetTextColour();
}

void TextBlock::SetTextColour() const {
  SetHslPaletteColour(kTextColour, hue, saturation, lightness);
}

void TextBlock::DrawText(int16_t draw) {
  if (visible == 0) {
    return;
  }
  const int page = graphics_.activePage;
  if (draw == 0) {
    // The count test keeps dots_[0] from being touched when the block is empty.
    if (drawn[page] != 0 && count > 0) {
      lib3d::ErasePoints({&dots_[0].page[page], count, kDotStride});
    }
    drawn[page] = 0;
    return;
  }
  const auto recordAt =
      static_cast<int32_t>(offsetof(TextDot, page) + page * sizeof(lib3d::ScreenPoint));
  const uint8_t colour = black != 0 ? 0 : static_cast<uint8_t>(kTextColour);
  // Stride and offset make the plotter fill only this page's points; the other page's stay for its
  // own erase.
  ProjectAndPlotGround(viewer_, {reinterpret_cast<uint8_t*>(dots_.get()), kDotStride, recordAt},
                       count, [colour](const uint8_t*) { return colour; });
  drawn[page] = 1;
}

void TextBlock::MoveText(int16_t dz) {
  if (visible == 0) {
    return;
  }
  for (int16_t i = 0; i < count; ++i) {
    // The sum wraps at 16 bits: 32760 + 10 becomes -32766.
    dots_[i].position.z = static_cast<int16_t>(dots_[i].position.z + dz);
  }
}

int16_t TextBlock::AnyDotOnScreen() const {
  const int page = 1 - graphics_.activePage;
  for (int16_t i = 0; i < count; ++i) {
    const lib3d::ScreenPoint& p = dots_[i].page[page];
    if (p.x >= 0 && p.x < kScreenWidth && p.y >= 0 && p.y < kScreenHeight) {
      return 1;
    }
  }
  return 0;
}

}  // namespace scene
