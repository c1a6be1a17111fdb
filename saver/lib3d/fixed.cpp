/*
 * Folds angles onto the quarter-turn cosine table, reading each sine as the cosine of the
 * complementary angle.
 */
#include "saver/lib3d/fixed.h"

namespace lib3d {

void CosSin(Angle angle, Fixed& cos, Fixed& sin) {
  constexpr int kQuarter = 900;
  constexpr int kHalf = 1800;
  const int a = angle;
  if (a <= kQuarter) {
    cos = CosTable[a];
    sin = CosTable[kQuarter - a];
  } else if (a <= kHalf) {
    // Measured back from the half turn: 1200 gives d = 600, so cos is -CosTable[600] (-0.5) and
    // sin is CosTable[300].
    const int d = kHalf - a;
    cos = -CosTable[d];
    sin = CosTable[kQuarter - d];
  } else if (kFullTurn - a <= kQuarter) {
    const int d = kFullTurn - a;
    cos = CosTable[d];
    sin = -CosTable[kQuarter - d];
  } else {
    const int d = a - kHalf;
    cos = -CosTable[d];
    sin = -CosTable[kQuarter - d];
  }
}

void NormalizeAngle(Angle& angle) {
  if (angle < 0) {
    angle = static_cast<Angle>(angle + kFullTurn);
  }
  if (angle >= kFullTurn) {
    angle = static_cast<Angle>(angle - kFullTurn);
  }
}

}  // namespace lib3d
