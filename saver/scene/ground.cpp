#include "saver/scene/ground.h"

#include <cstddef>
#include <new>

#include "saver/core/camera_director.h"
#include "saver/core/random.h"
#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/fatal.h"
#include "saver/lib3d/graphics.h"
#include "saver/lib3d/plot_points.h"
#include "saver/scene/ground_plot.h"
#include "saver/scene/palette_colour.h"

namespace scene {
namespace {

constexpr int16_t kRemovalFrames = 3;
constexpr int16_t kLightStride = static_cast<int16_t>(sizeof(GroundLight));
constexpr std::array<std::array<int16_t, 2>, 2> kSchemePaletteColours = {{{1, 5}, {11, 13}}};

// An even coordinate from -15000 to 14998.
int16_t RandomCoordinate() {
  return static_cast<int16_t>(saver::random(kGroundHalfSize) * 2 - kGroundHalfSize);
}

int16_t RoundDownToStep(int16_t n) {
  return static_cast<int16_t>(n / kLightStep * kLightStep);
}

void SetPaletteColour(const SchemeColour& colour) {
  SetHslPaletteColour(colour.paletteColour, colour.hue, colour.saturation, colour.lightness);
}

}  // namespace

Ground::Ground(lib3d::Viewer& viewer, saver::Settings& settings)
    : viewer_(viewer), settings_(settings) {
  for (int16_t s = 0; s < 2; ++s) {
    for (int c = 0; c < 2; ++c) {
      schemes[s].colours[c].paletteColour = kSchemePaletteColours[s][c];
    }
  }
  NewColours(0);
  NewColours(1);
  capacity = RoundDownToStep(settings_.max_ground);
  lights_.reset(new (std::nothrow) GroundLight[capacity]());
  if (!lights_) {
    lib3d::FatalMessage("Out of memory.  Reduce the MAX_GROUND setting in the INI file.");
  }
  active = RoundDownToStep(settings_.ground);
  Scatter(0);
}

// The first colour is strong and bright, the second paler and darker, of
// the same hue.
void Ground::NewColours(int16_t scheme) {
  SchemeColour& first = schemes[scheme].colours[0];
  first.hue = saver::random(100) / 100.0;
  first.saturation = saver::random(40) / 100.0 + 0.6;
  first.lightness = saver::random(60) / 100.0 + 0.4;
  SetPaletteColour(first);
  SchemeColour& second = schemes[scheme].colours[1];
  second.hue = first.hue;
  second.saturation = saver::random(70) / 100.0 + 0.3;
  second.lightness = saver::random(30) / 100.0 + 0.2;
  SetPaletteColour(second);
}

void Ground::SetColour(GroundLight& light, int16_t scheme) {
  const int16_t colour = schemes[scheme].colours[saver::random(2)].paletteColour;
  light.page[0].colour = static_cast<uint8_t>(colour);
  light.page[1].colour = static_cast<uint8_t>(colour);
}

void Ground::Scatter(int16_t first) {
  for (int16_t i = first; i < active; ++i) {
    GroundLight& light = lights_[i];
    light.position.x = RandomCoordinate();
    light.position.z = RandomCoordinate();
    SetColour(light, currentScheme);
  }
}

void Ground::Recycle(GroundLight& light) {
  light.position.x = RandomCoordinate();
  light.position.z = -kGroundHalfSize;
  int16_t scheme = currentScheme;
  if (mixingCountdown > 0 && saver::random(2) == 0) {
    scheme = previousScheme;
  }
  SetColour(light, scheme);
}

void Ground::ChangeScheme() {
  previousScheme = currentScheme;
  currentScheme = static_cast<int16_t>(1 - currentScheme);
  NewColours(currentScheme);
  schemeCountdown = kSchemeFrames;
  mixingCountdown = kMixingFrames;
}

// During a ground view the field stands still relative to the eye: nothing
// is recycled and the scheme does not change; only the mixing runs out.
void Ground::MoveLights(int16_t speed) {
  const bool groundView = saver::Director.InGroundView();
  // Recycling changes neither the array nor the count; read once, they are
  // not read again after every coordinate stored.
  GroundLight* const lights = lights_.get();
  const int16_t count = active;
  // Four lights a pass: the loop's own count and jump cost as much as a move.
#pragma GCC unroll 4
  for (int16_t i = 0; i < count; ++i) {
    GroundLight& light = lights[i];
    light.position.z = static_cast<int16_t>(light.position.z + speed);
    if (light.position.z > kGroundHalfSize && !groundView) {
      Recycle(light);
    }
  }
  if (!groundView && --schemeCountdown == 0) {
    ChangeScheme();
    return;
  }
  if (mixingCountdown > 0) {
    --mixingCountdown;
  }
}

// The 25 lights being removed are no longer drawn; they leave the active
// set on the third frame, once both pages have been erased of them.
void Ground::DrawLights() {
  if (removalCountdown != 0 && --removalCountdown == 0) {
    active = static_cast<int16_t>(active - kLightStep);
    settings_.ground = active;
  }
  const int16_t n = removalCountdown != 0 ? static_cast<int16_t>(active - kLightStep) : active;
  ProjectAndPlot(lib3d::TheGraphics().activePage, n);
}

// Each light is plotted in its own colour, kept beside its record.
void Ground::ProjectAndPlot(int page, int16_t count) {
  const auto recordAt =
      static_cast<int32_t>(offsetof(GroundLight, page) + page * sizeof(lib3d::ColouredScreenPoint));
  const lib3d::GroundEntries entries{reinterpret_cast<uint8_t*>(lights_.get()), kLightStride,
                                     recordAt};
  ProjectAndPlotGround(viewer_, entries, count, [recordAt](const uint8_t* light) {
    return light[recordAt + offsetof(lib3d::ColouredScreenPoint, colour)];
  });
}

// Each record holds the pixel drawn on this page two frames before.
void Ground::EraseLights() {
  const int page = lib3d::TheGraphics().activePage;
  lib3d::ErasePoints({&lights_[0].page[page], active, kLightStride});
}

int16_t Ground::AddLights() {
  if (active >= capacity) {
    return 0;
  }
  const int16_t first = active;
  active = static_cast<int16_t>(active + kLightStep);
  settings_.ground = active;
  Scatter(first);
  return 1;
}

int16_t Ground::RemoveLights() {
  if (active <= kMinLights) {
    return 0;
  }
  if (removalCountdown == 0) {
    removalCountdown = kRemovalFrames;
  }
  return 1;
}

}  // namespace scene
