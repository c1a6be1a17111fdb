// Renders the ground text's dot font through the kernel, the VGA scan-out
// and the PNG writer: every glyph of codes 32 to 127, twelve to a row, each
// column and row of a glyph two pixels apart, under its code, and
// each glyph's advance (width and spacing) marked under it.
//
// Usage: dot_font_sheet OUTPUT.png   (the repository keeps docs/dot_font.png)
#include <cstdio>
#include <memory>
#include <string>

#include "platform/bgi/graphics.h"
#include "platform/host/png_writer.h"
#include "platform/pc/machine.h"
#include "platform/pc/vga.h"
#include "saver/scene/glyph_table.h"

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
  bgi::outtextxy(kLeft, 4, "The ground text's dot font, codes 32 to 127 (grey: each glyph's advance)");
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
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  int driver = bgi::VGA;
  int mode = bgi::VGAMED;
  bgi::initgraph(&driver, &mode, "");
  if (bgi::graphresult() != bgi::grOk) {
    std::fprintf(stderr, "%s: graphics mode not available\n", argv[0]);
    return 1;
  }
  DrawSheet();
  auto picture = std::make_unique<host::Picture>();
  pc::TheMachine().vga().ScanOut(*picture);
  bgi::closegraph();
  std::string error;
  if (!host::WritePng(argv[1], *picture, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  return 0;
}
