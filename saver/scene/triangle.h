// One flat-shaded triangle of a bird: three corners taken from its owner's
// vertices, a colour, and the rule that shades the wing triangles.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>

#include "saver/lib3d/points.h"
#include "saver/scene/drawable.h"

namespace scene {

class PolyModel;

// The three bird greys (palette colours whose registers the bird shade sets).
constexpr int8_t kGreyDark = 2;
constexpr int8_t kGreyMid = 10;
constexpr int8_t kGreyLight = 15;

// How a triangle's colour is chosen each frame.
enum class ShadeMode : uint8_t {
  kMinusXWing = 0,  // a triangle of the wing on the -x side
  kPlusXWing = 1,   // a triangle of the wing on the +x side
  kFixed = 2,       // the body: the colour set when the model is built
};

// The colour of a wing triangle: dark when the wing is nearly level between
// its inner and outer vertex, otherwise light or mid grey by whether the wing
// slopes up and which side of the triangle faces the eye.
// Inline: the flock shades about 600 wing triangles a frame.
inline int8_t WingColour(ShadeMode mode, int32_t innerY, int32_t outerY, int16_t front) {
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

class Triangle final : public Drawable {
 public:
  explicit Triangle(const PolyModel& model) : owner(model) {}

  // Fills the triangle on the drawing page, unless its bird is leaving.
  void Draw() override;

  const PolyModel& owner;
  std::array<lib3d::ScreenPoint, 3> points{};  // corners on the drawing page
  std::array<int16_t, 3> vertex{};             // indexes into the owner's vertices
  int8_t colour = 0;
  ShadeMode shadeMode = ShadeMode::kFixed;
  uint8_t outer = 0;  // wing vertex farther from the body
  uint8_t inner = 0;  // wing vertex nearer the body
};

}  // namespace scene
