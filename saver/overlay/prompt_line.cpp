#include "saver/overlay/prompt_line.h"

#include "platform/bgi/graphics.h"
#include "saver/lib3d/graphics.h"

namespace saver {
namespace {

constexpr int16_t kEraseColour = 0;
constexpr int kTextSize = 4;

int16_t LineX(const char* text) {
  return text[0] == '.' ? 12 : 10;
}

}  // namespace

void DrawPromptLine(const char* text, int16_t y, int16_t colour) {
  lib3d::Graphics& graphics = lib3d::TheGraphics();
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, kTextSize);
  const int16_t x = LineX(text);
  if (graphics.viewports[graphics.currentViewport].bothPages == 1) {
    graphics.FlipActivePage();
    graphics.PrintAt(x, y, colour, "%s", text);
    graphics.FlipActivePage();
  }
  graphics.PrintAt(x, y, colour, "%s", text);
}

void ErasePromptLine(const char* text, int16_t y) {
  DrawPromptLine(text, y, kEraseColour);
}

}  // namespace saver
