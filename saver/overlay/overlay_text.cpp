/*
 * Sets the overlays' font and prints their strings on one page or both.
 */
#include "saver/overlay/overlay_text.h"

#include "platform/bgi/graphics.h"

namespace overlay {
namespace {

constexpr int kTextSize = 4;

}  // namespace

void SetTextStyle() {
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, kTextSize);
}

void Print(lib3d::Graphics& graphics, int16_t x, int16_t y, int16_t colour, const char* text) {
  // Passed as the argument of "%s", so a percent sign in the text is printed as it stands.
  graphics.PrintAt(x, y, colour, "%s", text);
}

void PrintOnBothPages(lib3d::Graphics& graphics, int16_t x, int16_t y, int16_t colour,
                      const char* text) {
  OnBothPages(graphics, [&] { Print(graphics, x, y, colour, text); });
}

}  // namespace overlay
