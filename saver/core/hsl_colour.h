// The standard HLS-to-RGB conversion behind every reprogrammed palette colour.
#pragma once

namespace saver {

// Hue, saturation and lightness in 0..1 to red, green and blue in 0..1. A hue
// of exactly 1.0 (or outside 0..1) leaves r, g and b as they were.
void HslToRgb(double h, double s, double l, double& r, double& g, double& b);

}  // namespace saver
