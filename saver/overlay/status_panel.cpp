/*
 * Draws the status panel from two tables, one of fixed labels and one that ties a screen position
 * and a format to a field of ShownValues. LiveValues takes a snapshot of the settings;
 * DrawStatusValues draws all of it, while RefreshChangedValues compares two snapshots and redraws
 * just the entries that differ. Everything goes through Print to the current drawing page, so a
 * second page needs a call of its own. The two full draws leave the font alone, so SetTextStyle
 * must have run before them.
 */
#include "saver/overlay/status_panel.h"

#include <cstdio>

#include "platform/bgi/graphics.h"
#include "saver/overlay/overlay_text.h"
#include "saver/overlay/status_format.h"

namespace overlay {
namespace {

using saver::Settings;

struct Label {
  int16_t x, y;
  const char* text;  // "%s" takes the unit name
  int16_t colour;
};

constexpr Label kLabels[] = {
    {13, 0, "East        %s", kLabel},
    {13, 12, "North       %s", kLabel},
    {13, 24, "Elev        %s", kLabel},
    {13, 36, "Bird        %s", kLabel},
    {142, 0, "Brightness", kLabel},
    {142, 12, "Contrast", kLabel},
    {142, 24, "Bird Speed", kLabel},
    {142, 36, "Zoom Angle", kLabel},
    {254, 0, "Ground", kLabel},
    {254, 12, "Trees", kLabel},
    // The rate values cover the "xx".
    {254, 24, "Target Rate: xx fps", kLabel},
    {254, 36, "Actual Rate: xx fps", kLabel},
    {394, 0, "Birds", kLabel},
    {394, 12, "Auto-Orbit", kLabel},
    {394, 24, "Auto-Detail", kLabel},
    {394, 36, "Ground Views", kLabel},
    {510, 0, "Ground Text", kLabel},
    {511, 36, "Moonglide 4.0", kTitle},
};

enum class Format : int16_t {
  kDistance,  // "%5.1f" in shown units
  kNorth,     // the same of minus viewer_z
  kLevel,
  kCount,  // the count "of " its maximum
  kTargetRate,
  kActualRate,
  kSwitch,
};

struct StatusValue {
  int16_t x, y;
  Format format;
  // A member pointer, so that one table row can read the same field from the old snapshot and from
  // the new one.
  int32_t ShownValues::*value;
  int32_t ShownValues::*alsoRedrawnWith = nullptr;  // a second value its text follows
  // DrawValue dereferences this without a test for kCount, so each row of that format must name a
  // maximum.
  int16_t Settings::*maximum = nullptr;             // a count's maximum
};

constexpr StatusValue kValues[] = {
    {50, 0, Format::kDistance, &ShownValues::viewer_x},
    {50, 12, Format::kNorth, &ShownValues::viewer_z},
    {50, 24, Format::kDistance, &ShownValues::viewer_y},
    {50, 36, Format::kDistance, &ShownValues::bird_elev},
    {210, 0, Format::kLevel, &ShownValues::brightness},
    {210, 12, Format::kLevel, &ShownValues::contrast},
    {210, 24, Format::kLevel, &ShownValues::bird_speed},
    {210, 36, Format::kLevel, &ShownValues::zoom},
    {297, 0, Format::kCount, &ShownValues::ground, nullptr, &Settings::max_ground},
    {297, 12, Format::kCount, &ShownValues::trees, nullptr, &Settings::max_trees},
    {329, 24, Format::kTargetRate, &ShownValues::auto_detail},
    {329, 36, Format::kActualRate, &ShownValues::actualRate, &ShownValues::auto_detail},
    {436, 0, Format::kCount, &ShownValues::birds, nullptr, &Settings::max_birds},
    {472, 12, Format::kSwitch, &ShownValues::auto_orbit},
    {472, 24, Format::kSwitch, &ShownValues::auto_detail},
    {472, 36, Format::kSwitch, &ShownValues::ground_views},
    {582, 0, Format::kSwitch, &ShownValues::ground_text},
};

bool Differs(const StatusValue& v, const ShownValues& a, const ShownValues& b) {
  // A row with a second field counts as changed when either differs: the actual rate is redrawn
  // when auto_detail switches, even if the rate stays the same.
  return a.*v.value != b.*v.value ||
         (v.alsoRedrawnWith != nullptr && a.*v.alsoRedrawnWith != b.*v.alsoRedrawnWith);
}

// "5 of 20": the count at x, "of " in the label colour and the maximum.
void DrawCount(lib3d::Graphics& graphics, const StatusValue& v, const ValueText& countText,
               int16_t maximum, int16_t colour) {
  // The rest of the line hangs on the width of the count, so going from 9 to 10 moves "of " and
  // the maximum to the right. Erasing must therefore start from the old count to hit the old
  // places. The widths are those of the font in force.
  const int16_t ofX = static_cast<int16_t>(v.x + bgi::textwidth(countText.chars) + 7);
  const int16_t maximumX = static_cast<int16_t>(ofX + bgi::textwidth("of "));
  Print(graphics, v.x, v.y, colour, countText.chars);
  // "of " has a colour of its own, except when erasing, where all three parts must go to the
  // background.
  Print(graphics, ofX, v.y, colour == kErase ? kErase : kLabel, "of ");
  Print(graphics, maximumX, v.y, colour, CountText(maximum).chars);
}

ValueText TextOf(const StatusValue& v, const Settings& settings, double displayFactor,
                 const ShownValues& values) {
  const int32_t value = values.*v.value;
  switch (v.format) {
    case Format::kDistance:
      return DistanceText(value, displayFactor);
    case Format::kNorth:
      // Shown north grows as viewer_z falls: -2400 at 120.0 units a foot reads 20.0. The cast
      // comes before the minus, so the lowest int32_t cannot overflow.
      return DistanceText(-static_cast<double>(value), displayFactor);
    case Format::kLevel:
      return LevelText(value);
    case Format::kTargetRate:
      return TargetRateText(static_cast<int16_t>(value), settings.frame_rate);
    case Format::kActualRate:
      return ActualRateText(value);
    case Format::kCount:
      // Just the count; DrawCount adds "of " and the maximum.
      return CountText(static_cast<int16_t>(value));
    case Format::kSwitch:
      return SwitchText(static_cast<int16_t>(value));
  }
  return {};
}

void DrawValue(lib3d::Graphics& graphics, const StatusValue& v, const Settings& settings,
               double displayFactor, const ShownValues& values, int16_t colour) {
  const ValueText text = TextOf(v, settings, displayFactor, values);
  if (v.format == Format::kCount) {
    DrawCount(graphics, v, text, settings.*v.maximum, colour);
    return;
  }
  Print(graphics, v.x, v.y, colour, text.chars);
}

}  // namespace

ShownValues LiveValues(const Settings& s, double actualRate) {
  // The values are matched by position, so their order must follow the fields of ShownValues. The
  // cast drops the fraction of the rate: 29.9 is kept as 29, and 0.9 as 0, which is shown as " .".
  return {s.viewer_x,     s.viewer_z,
          s.viewer_y,     s.zoom,
          s.ground,       s.trees,
          s.ground_text,  s.brightness,
          s.contrast,     s.bird_speed,
          s.bird_elev,    s.auto_orbit,
          s.auto_detail,  static_cast<int32_t>(actualRate),
          s.ground_views, s.birds};
}

void DrawStatusLabels(lib3d::Graphics& graphics, const Settings& settings) {
  for (const Label& label : kLabels) {
    char text[32];
    // Labels without "%s" ignore the extra argument, as printf formats allow. The longest label
    // has 19 characters, well within the buffer.
    std::snprintf(text, sizeof text, label.text, UnitName(settings.use_metric));
    Print(graphics, label.x, label.y, label.colour, text);
  }
}

void DrawStatusValues(lib3d::Graphics& graphics, const Settings& settings, double displayFactor,
                      const ShownValues& values) {
  for (const StatusValue& v : kValues) {
    DrawValue(graphics, v, settings, displayFactor, values, kValue);
  }
}

void RefreshChangedValues(lib3d::Graphics& graphics, const Settings& settings, double displayFactor,
                          const ShownValues& shown, const ShownValues& live) {
  // With nothing changed, the function returns before touching the font or the page.
  if (shown == live) {
    return;
  }
  SetTextStyle();
  // All old texts are erased before a new one is drawn, so the background box of an erased value
  // cannot wipe out a value just drawn.
  for (const StatusValue& v : kValues) {
    if (Differs(v, shown, live)) {
      // Formatting the old snapshot again gives the text to erase, so `shown` has to hold what
      // this page displays; it is not updated here.
      DrawValue(graphics, v, settings, displayFactor, shown, kErase);
    }
  }
  for (const StatusValue& v : kValues) {
    if (Differs(v, shown, live)) {
      DrawValue(graphics, v, settings, displayFactor, live, kValue);
    }
  }
}

}  // namespace overlay
