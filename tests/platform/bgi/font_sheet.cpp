// Renders the small stroked font at sizes 4 and 5 through the kernel, the
// VGA scan-out and the PNG writer: every character 32..126, and a few lines
// set as the status panel and the password prompt set them. Lines follow one
// another a cell apart, as the overlay's rows do at size 4; the sheet's first
// line starts at y 0, so its top shows the cell's blank room above capitals.
//
// Usage: bgi_font_sheet OUTPUT.png   (the repository keeps docs/bgi_font.png)
#include <string>

#include "platform/bgi/graphics.h"
#include "tests/platform/bgi/picture_sheet.h"

namespace {

void DrawCharacterRows(int size, int top) {
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, size);
  const int row_height = bgi::textheight("Hy");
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
    y += bgi::textheight("Hy");
  }
}

void DrawSizeBlock(int size, int top, int colour) {
  bgi::setcolor(8);
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 4);
  bgi::outtextxy(8, top, size == 4 ? "size 4" : "size 5");
  bgi::setcolor(colour);
  const int rows_top = top + bgi::textheight("Hy");
  DrawCharacterRows(size, rows_top);
  DrawSamples(size, rows_top + 3 * bgi::textheight("Hy"));
}

}  // namespace

int main(int argc, char** argv) {
  return bgi_test::DrawPictureSheet(argc, argv, [] {
    DrawSizeBlock(4, 0, 15);
    DrawSizeBlock(5, 150, 14);
  });
}
