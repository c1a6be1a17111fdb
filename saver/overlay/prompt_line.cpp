/*
 * Draws and erases single prompt lines; erasing repeats the drawing in kErase, so it needs the
 * same text and y.
 */
#include "saver/overlay/prompt_line.h"

#include "saver/lib3d/graphics.h"
#include "saver/overlay/overlay_text.h"

namespace overlay {

void DrawPromptLine(const char* text, int16_t y, int16_t colour) {
  SetTextStyle();
  const int16_t x = text[0] == '.' ? 12 : 10;
  PrintOnBothPages(lib3d::TheGraphics(), x, y, colour, text);
}

void ErasePromptLine(const char* text, int16_t y) {
  DrawPromptLine(text, y, kErase);
}

}  // namespace overlay
