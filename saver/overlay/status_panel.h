// The status panel across the top of the screen while the overlay is shown:
// the labels, and seventeen values that are redrawn only when they change.
// A changed value is erased by drawing the text it had again in the
// background colour, which costs far less than clearing the panel.
#pragma once

#include <cstdint>

#include "saver/core/settings.h"
#include "saver/lib3d/graphics.h"

namespace overlay {

// The values as the panel shows them: what is on the screen, or what the
// live settings and the measured rate would put there.
struct ShownValues {
  int32_t viewer_x = 0;
  int32_t viewer_z = 0;
  int32_t viewer_y = 0;
  int32_t zoom = 0;
  int32_t ground = 0;
  int32_t trees = 0;
  int32_t ground_text = 0;
  int32_t brightness = 0;
  int32_t contrast = 0;
  int32_t bird_speed = 0;
  int32_t bird_elev = 0;
  int32_t auto_orbit = 0;
  int32_t auto_detail = 0;
  int32_t actualRate = 0;  // whole frames a second, truncated
  int32_t ground_views = 0;
  int32_t birds = 0;

  bool operator==(const ShownValues&) const = default;
};

// What the panel shows of the live settings and the measured frame rate.
ShownValues LiveValues(const saver::Settings& settings, double actualRate);

// The labels in colour 4 with the unit name of use_metric, and the title in
// colour 8, on the drawing page.
void DrawStatusLabels(lib3d::Graphics& graphics, const saver::Settings& settings);
// Every value of `values` in colour 12, on the drawing page.
void DrawStatusValues(lib3d::Graphics& graphics, const saver::Settings& settings,
                      double displayFactor, const ShownValues& values);
// The values that differ between `shown` and `live`: each erased as `shown`
// drew it, then drawn as `live` has it, on the drawing page. Nothing when
// none differs.
void RefreshChangedValues(lib3d::Graphics& graphics, const saver::Settings& settings,
                          double displayFactor, const ShownValues& shown, const ShownValues& live);

}  // namespace overlay
