/*
 * Checks the exact text that each overlay formatter returns, padding included. The first test
 * gathers the results in a table, calling the formatters while the table is built, and one loop
 * then compares them. The second test ties the metric switch to its factor and unit name, using
 * the same two constants as the distance rows.
 */
#include "saver/overlay/status_format.h"

#include <gtest/gtest.h>

#include <string>

namespace overlay {
namespace {

// World units to one displayed foot. A distance is divided by its factor and shown with one
// decimal in at least five places: -350 / 120 is -2.917, which reads " -2.9".
constexpr double kFeet = 120.0;
constexpr double kMetres = 393.7;

TEST(StatusFormat, EachValueReadsAsThePanelShowsIt) {
  struct Case {
    const char* what;
    ValueText text;
    const char* expected;
  };
  const Case cases[] = {
      {"East -350 in feet", DistanceText(-350, kFeet), " -2.9"},
      {"North of viewer_z 1500: -12.5 feet", DistanceText(-1500.0, kFeet), "-12.5"},
      {"North of viewer_z -360: 3.0 feet", DistanceText(360.0, kFeet), "  3.0"},
      {"Elev 1900 in metres: two blanks", DistanceText(1900, kMetres), "  4.8"},
      {"Elev 1900 in feet: one blank", DistanceText(1900, kFeet), " 15.8"},
      {"wider than five at its full width", DistanceText(12000000, kFeet), "100000.0"},
      {"a level of one digit, blank after", LevelText(5), "5 "},
      {"a level of two digits", LevelText(16), "16"},
      {"a level of three digits", LevelText(200), "200"},
      {"a count without blanks", CountText(5), "5"},
      {"a count of four digits", CountText(2000), "2000"},
      {"a count wider than four", CountText(32767), "32767"},
      {"target rate with the automatic detail", TargetRateText(1, 20), "20"},
      {"target rate of one digit", TargetRateText(1, 5), " 5"},
      {"target rate without the automatic detail", TargetRateText(0, 20), "--"},
      {"actual rate below 1", ActualRateText(0), " ."},
      {"actual rate 1", ActualRateText(1), " 1"},
      {"actual rate 19", ActualRateText(19), "19"},
      {"actual rate 123", ActualRateText(123), "123"},
      {"switch on", SwitchText(1), "ON "},
      {"switch off", SwitchText(0), "OFF"},
  };
  for (const Case& c : cases) {
    // Wrapping chars in a std::string compares characters instead of pointers, so a missing
    // leading or trailing blank fails the row.
    EXPECT_EQ(std::string(c.text.chars), c.expected) << c.what;
  }
}

TEST(StatusFormat, UseMetricChoosesTheFactorAndTheUnitName) {
  EXPECT_EQ(DisplayFactor(1), kMetres);
  EXPECT_STREQ(UnitName(1), "meters");
  EXPECT_EQ(DisplayFactor(0), kFeet);
  EXPECT_STREQ(UnitName(0), "feet");
}

}  // namespace
}  // namespace overlay
