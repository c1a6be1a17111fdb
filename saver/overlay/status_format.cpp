/*
 * Turns the panel's numbers into short strings held in a ValueText, which is returned by value, so
 * no buffer is shared between calls.
 */
#include "saver/overlay/status_format.h"

#include <cstdio>
#include <cstring>

namespace overlay {
namespace {

constexpr double kUnitsPerMetre = 393.7;
constexpr double kUnitsPerFoot = 120.0;

template <typename... Args>
ValueText Formatted(const char* format, Args... arguments) {
  ValueText text;
  // A text longer than 23 characters would be cut here and still end in a zero byte.
  std::snprintf(text.chars, sizeof text.chars, format, arguments...);
  return text;
}

// Leading and trailing blanks dropped.
ValueText Stripped(const ValueText& padded) {
  const char* first = padded.chars;
  while (*first == ' ') {
    ++first;
  }
  size_t length = std::strlen(first);
  // The test for 0 comes first, so an all-blank text never reads before its start.
  while (length > 0 && first[length - 1] == ' ') {
    --length;
  }
  ValueText text;
  // No terminator is copied: text.chars starts zeroed and length is at most 23. "   5" gives "5".
  std::memcpy(text.chars, first, length);
  return text;
}

}  // namespace

double DisplayFactor(int16_t useMetric) {
  return useMetric == 1 ? kUnitsPerMetre : kUnitsPerFoot;
}

const char* UnitName(int16_t useMetric) {
  return useMetric == 1 ? "meters" : "feet";
}

ValueText DistanceText(double worldUnits, double displayFactor) {
  return Formatted("%5.1f", worldUnits / displayFactor);
}

ValueText LevelText(int32_t level) {
  return Formatted("%-2d", static_cast<int>(level));
}

ValueText CountText(int16_t count) {
  return Stripped(Formatted("%4d", static_cast<int>(count)));
}

ValueText TargetRateText(int16_t autoDetail, int16_t frameRate) {
  return autoDetail == 1 ? Formatted("%2d", static_cast<int>(frameRate)) : Formatted("%s", "--");
}

ValueText ActualRateText(int32_t wholeRate) {
  return wholeRate >= 1 ? Formatted("%2d", static_cast<int>(wholeRate)) : Formatted("%s", " .");
}

ValueText SwitchText(int16_t flag) {
  // The blank after ON makes both texts three characters long.
  return Formatted("%s", flag == 1 ? "ON " : "OFF");
}

}  // namespace overlay
