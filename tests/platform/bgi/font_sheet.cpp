// Renders the small stroked font at sizes 4 and 5 through the kernel, the
// VGA scan-out and the PNG writer: every character 32..126, and a few lines
// set as the status panel and the password prompt set them.
//
// Usage: bgi_font_sheet OUTPUT.png   (the repository keeps docs/bgi_font.png)
#include <cstdio>
#include <memory>
#include <string>

#include "platform/bgi/graphics.h"
#include "platform/host/png_writer.h"
#include "platform/pc/machine.h"
#include "platform/pc/vga.h"

namespace {

void DrawCharacterRows(int size, int top) {
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, size);
  const int row_height = bgi::textheight("Hy") + 4;
  std::string row;
  int y = top;
  for (int c = 32; c <= 126; ++c) {
    row += static_cast<char>(c);
    if (row.size() == 48 || c == 126) {
      bgi::outtextxy(8, y, row.c_str());
      row.clear();
      y += row_height;
    }
  }
}

void DrawSamples(int size, int top) {
  static const char* const kSamples[] = {
      "East        feet   Target Rate: xx fps   Moonglide 4.0",
      "The quick brown fox jumps over the lazy dog: 0123456789",
      "ENTER CURRENT PASSWORD ..........  ENTRIES DON'T MATCH",
  };
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, size);
  int y = top;
  for (const char* sample : kSamples) {
    bgi::outtextxy(8, y, sample);
    y += bgi::textheight("Hy") + 4;
  }
}

void DrawSizeBlock(int size, int top, int colour) {
  bgi::setcolor(8);
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 4);
  bgi::outtextxy(8, top, size == 4 ? "size 4" : "size 5");
  bgi::setcolor(colour);
  const int rows_top = top + 14;
  DrawCharacterRows(size, rows_top);
  DrawSamples(size, rows_top + 2 * (bgi::textheight("Hy") + 4) + 6);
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
  DrawSizeBlock(4, 6, 15);
  DrawSizeBlock(5, 160, 14);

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
