// The texts of the status panel's values, each formatted as the panel shows
// it. Pure functions of the values, so the panel's layout code only places
// them.
#pragma once

#include <cstdint>

namespace overlay {

// A value's text; every format here fits with room to spare.
struct ValueText {
  char chars[24] = {};
};

// World units (tenths of an inch) per unit shown: 393.7 a metre with
// use_metric 1, otherwise 120.0 a foot.
double DisplayFactor(int16_t useMetric);
// "meters" or "feet".
const char* UnitName(int16_t useMetric);

// "%5.1f" of the world distance in shown units (East, North, Elev, Bird).
ValueText DistanceText(double worldUnits, double displayFactor);
// "%-2d": brightness, contrast, bird speed, zoom.
ValueText LevelText(int32_t level);
// "%4d" stripped of its blanks: a count or its maximum ("5" of "20").
ValueText CountText(int16_t count);
// "%2d" of the target rate while the automatic detail runs, else "--".
ValueText TargetRateText(int16_t autoDetail, int16_t frameRate);
// "%2d" of the measured rate in whole frames a second; " ." below 1.
ValueText ActualRateText(int32_t wholeRate);
// "ON " or "OFF".
ValueText SwitchText(int16_t flag);

}  // namespace overlay
