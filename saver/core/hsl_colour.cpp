#include "saver/core/hsl_colour.h"

namespace saver {

void HslToRgb(double h, double s, double l, double& r, double& g, double& b) {
  // The original's constants 0.5 and 6.0 are single precision; the arithmetic
  // is double.
  const double q = l <= 0.5f ? l * (1 + s) : l + s - l * s;
  if (q <= 0) {
    r = g = b = 0;
    return;
  }
  const double p = 2 * l - q;
  const double t = h * 6.0f;
  const int k = static_cast<int>(t);
  const double f = t - k;
  const double u = q * ((q - p) / q) * f;
  const double rise = p + u;
  const double fall = q - u;
  switch (k) {
    case 0:
      r = q, g = rise, b = p;
      break;
    case 1:
      r = fall, g = q, b = p;
      break;
    case 2:
      r = p, g = q, b = rise;
      break;
    case 3:
      r = p, g = fall, b = q;
      break;
    case 4:
      r = rise, g = p, b = q;
      break;
    case 5:
      r = q, g = p, b = fall;
      break;
    default:
      break;  // h = 1.0: the outputs stay as they were
  }
}

}  // namespace saver
