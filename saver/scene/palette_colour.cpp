#include "saver/scene/palette_colour.h"

#include "platform/bgi/graphics.h"
#include "saver/core/hsl_colour.h"

namespace scene {
namespace {

// A colour component of 0..1 as a 6-bit DAC level, truncated.
int DacLevel(double component) {
  return static_cast<int>(component * 63);
}

}  // namespace

void SetHslPaletteColour(int16_t colour, double hue, double saturation, double lightness) {
  double r = 0, g = 0, b = 0;
  saver::HslToRgb(hue, saturation, lightness, r, g, b);
  bgi::palettetype palette{};
  bgi::getpalette(&palette);
  bgi::setrgbpalette(palette.colors[colour], DacLevel(r), DacLevel(g), DacLevel(b));
}

}  // namespace scene
