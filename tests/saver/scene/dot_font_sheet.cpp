// Renders the ground text's dot font through the kernel, the VGA scan-out
// and the PNG writer: every glyph of codes 32 to 127, twelve to a row, each
// column and row of a glyph two pixels apart, under its code, and
// each glyph's advance (width and spacing) marked under it.
//
// Usage: dot_font_sheet OUTPUT.png   (the repository keeps docs/dot_font.png)
#include <string>

#include "platform/bgi/graphics.h"
#include "saver/scene/glyph_table.h"
#include "tests/platform/bgi/picture_sheet.h"

namespace {

constexpr int kPerRow = 12;
constexpr int kCellWidth = 52;
constexpr int kCellHeight = 40;
constexpr int kLeft = 8;
constexpr int kTop = 20;
constexpr int kDotColour = 14;
constexpr int kLabelColour = 8;
constexpr int kAdvanceColour = 7;

void DrawGlyph(int code, int x, int y) {
  const scene::Glyph& glyph = scene::GlyphFor(static_cast<uint8_t>(code));
  for (int r = 0; r < scene::kGlyphRows; ++r) {
    for (int c = 0; c < glyph.width; ++c) {
      if (scene::HasDot(glyph, r, c)) {
        bgi::putpixel(x + 2 * c, y + 2 * r, kDotColour);
      }
    }
  }
  // The advance, one mark every second column, below the lowest row.
  for (int c = 0; c < glyph.width + glyph.spacing; c += 2) {
    bgi::putpixel(x + 2 * c, y + 2 * scene::kGlyphRows + 1, kAdvanceColour);
  }
}

void DrawSheet() {
  bgi::setcolor(15);
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 4);
  bgi::outtextxy(kLeft, 4,
                 "The ground text's dot font, codes 32 to 127 (grey: each glyph's advance)");
  bgi::setcolor(kLabelColour);
  for (int code = scene::kFirstGlyphCode; code < scene::kFirstGlyphCode + scene::kGlyphCount;
       ++code) {
    const int entry = code - scene::kFirstGlyphCode;
    const int x = kLeft + entry % kPerRow * kCellWidth;
    const int y = kTop + entry / kPerRow * kCellHeight;
    bgi::outtextxy(x, y, std::to_string(code).c_str());
    DrawGlyph(code, x, y + 9);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return bgi_test::DrawPictureSheet(argc, argv, DrawSheet);
}
