#include "saver/scene/triangle.h"

#include <cstdlib>

#include "saver/scene/poly_model.h"

namespace scene {

int8_t WingColour(ShadeMode mode, int32_t innerY, int32_t outerY, int16_t front) {
  // The rise is judged on its low 16 bits, as the 16-bit original did.
  const int16_t rise = static_cast<int16_t>(outerY - innerY);
  if (std::abs(static_cast<int32_t>(rise)) < 3) {
    return kGreyDark;
  }
  const int16_t up = outerY > innerY ? 1 : 0;
  const bool matches = front == up;
  if (mode == ShadeMode::kMinusXWing) {
    return matches ? kGreyLight : kGreyMid;
  }
  return matches ? kGreyMid : kGreyLight;
}

void Triangle::Draw() {
  if (owner.removalCountdown == 0) {
    owner.graphics().FillPolygon(points.data(), 3, static_cast<uint8_t>(colour));
  }
}

}  // namespace scene
