// Palette colours reprogrammed from HSL: the ground lights' schemes and the
// ground text's colour are shown through the colour registers their
// palette entries name.
#pragma once

#include <cstdint>

namespace scene {

// Hue, saturation and lightness (each 0..1) into the colour register of
// palette colour `colour`, each component truncated to a 6-bit DAC level.
void SetHslPaletteColour(int16_t colour, double hue, double saturation, double lightness);

}  // namespace scene
