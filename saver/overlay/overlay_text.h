// Text of the overlays (the status panel, the help screen, the limit message
// and the password lock's prompts): the small stroked font at size 4, drawn
// through the Graphics device on both display pages, so that a page flip
// never shows a stale overlay.
#pragma once

#include <cstdint>

#include "saver/lib3d/graphics.h"

namespace overlay {

// Palette indexes of the overlays' text.
enum Colour : int16_t {
  kErase = 0,      // the background: text drawn again in it is erased
  kLabel = 4,      // status labels and limit messages
  kPrompt = 6,     // password prompts
  kSeparator = 7,  // help separators
  kTitle = 8,      // titles and help keys
  kValue = 12,     // status values and help descriptions
  kMessage = 15,   // password messages and entry
};

// settextstyle: the small font, horizontal, size 4.
void SetTextStyle();

// Runs `draw` on the hidden page and then on the drawing page again, when
// the current viewport's slot asks for fixed content on both pages (every
// slot the program defines does); otherwise once, on the drawing page.
template <typename Draw>
void OnBothPages(lib3d::Graphics& graphics, Draw&& draw) {
  if (graphics.viewports[graphics.currentViewport].bothPages != 0) {
    graphics.FlipActivePage();
    draw();
    graphics.FlipActivePage();
  }
  draw();
}

// `text` as it is (no format) at (x, y) of the current viewport in `colour`,
// over its background box, on the drawing page.
void Print(lib3d::Graphics& graphics, int16_t x, int16_t y, int16_t colour, const char* text);
// The same on both pages.
void PrintOnBothPages(lib3d::Graphics& graphics, int16_t x, int16_t y, int16_t colour,
                      const char* text);

}  // namespace overlay
