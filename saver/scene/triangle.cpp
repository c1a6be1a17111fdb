/*
 * Fills from stored corners and colour, so both must be current before Draw runs.
 */
#include "saver/scene/triangle.h"

#include "saver/scene/poly_model.h"

namespace scene {

void Triangle::Draw() {
  if (owner.removalCountdown == 0) {
    owner.graphics().FillPolygon(points.data(), 3, static_cast<uint8_t>(colour));
  }
}

}  // namespace scene
