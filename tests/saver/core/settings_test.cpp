// The settings record's limits: the clamps and their order.
#include "saver/core/settings.h"

#include <gtest/gtest.h>

namespace saver {
namespace {

// Both ends belong to the range, so 1 and 10 stay as they are. The range may lie wholly below
// zero: 32767 against -5 to -1 becomes -1.
TEST(Clamp, LimitsSignedValuesToTheRange) {
  struct Case {
    int16_t value, low, high, expected;
  };
  const Case cases[] = {
      {5, 1, 10, 5},   {1, 1, 10, 1},      {10, 1, 10, 10},     {0, 1, 10, 1},
      {11, 1, 10, 10}, {-32768, 1, 10, 1}, {32767, -5, -1, -1}, {-3, -5, -1, -3},
  };
  for (const Case& c : cases) {
    // The clamp changes its argument in place, so it works on a copy and the case keeps its input
    // for the failure message.
    int16_t value = c.value;
    ClampInt(value, c.low, c.high);
    EXPECT_EQ(value, c.expected) << c.value;
  }
}

// INT32_MIN must come out as the low limit; compared as unsigned it would look huge and end at
// 200. The value -50000 does not fit in 16 bits, so it survives only if the full width is kept.
TEST(Clamp, LimitsLongsAsSignedNumbers) {
  struct Case {
    int32_t value, low, high, expected;
  };
  const Case cases[] = {
      {50, 30, 200, 50},
      {29, 30, 200, 30},
      {201, 30, 200, 200},
      {INT32_MIN, 30, 200, 30},
      {INT32_MAX, 120, 12000, 12000},
      {-50000, -60000, -1, -50000},
  };
  for (const Case& c : cases) {
    int32_t value = c.value;
    ClampLong(value, c.low, c.high);
    EXPECT_EQ(value, c.expected) << c.value;
  }
}

// This is a clamp to 0 and 1, not a test for non-zero: 2 becomes 1, but -1 becomes 0.
TEST(Clamp, ABoolBecomesZeroOrOne) {
  const struct {
    int16_t value, expected;
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 1}, {-32768, 0}, {32767, 1}};
  for (const auto& c : cases) {
    int16_t flag = c.value;
    ClampBool(flag);
    EXPECT_EQ(flag, c.expected) << c.value;
  }
}

// The defaults must lie inside their own limits, or a fresh record would change as soon as it is
// limited.
TEST(ApplyLimits, KeepsTheDefaults) {
  Settings settings;
  ApplyLimits(settings);
  EXPECT_EQ(settings, Settings{});
}

// The viewer position has no limits and must pass through unchanged in both directions. The whole
// record is compared, so a field altered by mistake fails the test even if it is not named here.
TEST(ApplyLimits, BoundsEveryLimitedField) {
  Settings low{.viewer_x = -99999,
               .viewer_y = -99999,
               .viewer_z = -99999,
               .zoom = -1,
               .bird_speed = -1,
               .bird_elev = -1,
               .max_birds = -1,
               .birds = -1,
               .max_trees = -1,
               .trees = -1,
               .max_ground = -1,
               .ground = -1,
               .brightness = -1,
               .contrast = -1,
               .auto_orbit = -1,
               .auto_detail = -1,
               .ground_views = -1,
               .frame_rate = -1,
               .use_metric = -1,
               .ground_text = -1,
               .password_beep = -1};
  ApplyLimits(low);
  // Counts and their capacities share a lower limit, 1 for birds and trees and 100 for ground, so
  // each count's range here shrinks to a single value.
  EXPECT_EQ(low, (Settings{.viewer_x = -99999,
                           .viewer_y = -99999,
                           .viewer_z = -99999,
                           .zoom = 20,
                           .bird_speed = 30,
                           .bird_elev = 120,
                           .max_birds = 1,
                           .birds = 1,
                           .max_trees = 1,
                           .trees = 1,
                           .max_ground = 100,
                           .ground = 100,
                           .brightness = 1,
                           .contrast = 1,
                           .auto_orbit = 0,
                           .auto_detail = 0,
                           .ground_views = 0,
                           .frame_rate = 5,
                           .use_metric = 0,
                           .ground_text = 0,
                           .password_beep = 0}));

  // 32767 is the largest 16-bit value; bird_speed and bird_elev take 99999, which needs a wider
  // field. The on/off settings get 7 to show that they end at 1.
  Settings high{.viewer_x = 99999,
                .viewer_y = 99999,
                .viewer_z = 99999,
                .zoom = 32767,
                .bird_speed = 99999,
                .bird_elev = 99999,
                .max_birds = 32767,
                .birds = 32767,
                .max_trees = 32767,
                .trees = 32767,
                .max_ground = 32767,
                .ground = 32767,
                .brightness = 32767,
                .contrast = 32767,
                .auto_orbit = 7,
                .auto_detail = 7,
                .ground_views = 7,
                .frame_rate = 32767,
                .use_metric = 7,
                .ground_text = 7,
                .password_beep = 7};
  ApplyLimits(high);
  // Each count ends at the upper limit of its capacity, because the capacity was cut down as well:
  // max_birds to 64, and birds with it.
  EXPECT_EQ(high, (Settings{.viewer_x = 99999,
                            .viewer_y = 99999,
                            .viewer_z = 99999,
                            .zoom = 200,
                            .bird_speed = 200,
                            .bird_elev = 12000,
                            .max_birds = 64,
                            .birds = 64,
                            .max_trees = 40,
                            .trees = 40,
                            .max_ground = 4000,
                            .ground = 4000,
                            .brightness = 20,
                            .contrast = 20,
                            .auto_orbit = 1,
                            .auto_detail = 1,
                            .ground_views = 1,
                            .frame_rate = 60,
                            .use_metric = 1,
                            .ground_text = 1,
                            .password_beep = 1}));
}

// Each capacity has to be limited before its count. 50 birds would fit under the overall limit of
// 64, yet are cut to max_birds, 10. For the ground, max_ground first rises from 50 to 100 and
// ground then falls from 3000 to 100; taken against the raw 50, its range would run from 100 down
// to 50 and be empty.
TEST(ApplyLimits, CountsFollowTheirCapacityAsLimited) {
  Settings settings{
      .max_birds = 10, .birds = 50, .max_trees = 99, .trees = 60, .max_ground = 50, .ground = 3000};
  ApplyLimits(settings);
  EXPECT_EQ(settings.birds, 10);
  EXPECT_EQ(settings.max_trees, 40);
  EXPECT_EQ(settings.trees, 40);  // against the limited max_trees, not 99
  EXPECT_EQ(settings.max_ground, 100);
  EXPECT_EQ(settings.ground, 100);
}

}  // namespace
}  // namespace saver
