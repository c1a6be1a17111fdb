// The record of the 21 user settings, in the order of the settings file's
// keys, with the values a new settings file holds and the limits applied
// after loading it.
#pragma once

#include <cstdint>

namespace saver {

struct Settings {
  int32_t viewer_x = -350;  // eye, east, world units (1/10 inch)
  int32_t viewer_y = 1900;  // eye elevation
  int32_t viewer_z = -860;  // eye, south (the status panel shows -z as North)
  int16_t zoom = 92;        // magnification, whole steps
  int32_t bird_speed = 50;  // world units the world moves past the flock per frame
  int32_t bird_elev = 1560;
  int16_t max_birds = 32;  // birds allocated
  int16_t birds = 2;       // birds active
  int16_t max_trees = 20;
  int16_t trees = 5;
  int16_t max_ground = 2000;
  int16_t ground = 500;
  int16_t brightness = 16;
  int16_t contrast = 15;
  int16_t auto_orbit = 1;  // flags hold 0 or 1
  int16_t auto_detail = 1;
  int16_t ground_views = 1;
  int16_t frame_rate = 20;  // target frames per second
  int16_t use_metric = 0;
  int16_t ground_text = 1;
  int16_t password_beep = 1;

  bool operator==(const Settings&) const = default;
};

// The limits of the fields that have them; `birds`, `trees` and `ground` are
// limited above by their (already limited) capacity field instead.
struct Range {
  int16_t low;
  int16_t high;
};
inline constexpr Range kZoomRange{20, 200};
inline constexpr Range kBirdSpeedRange{30, 200};
inline constexpr Range kBirdElevRange{120, 12000};
inline constexpr Range kMaxBirdsRange{1, 64};
inline constexpr int16_t kMinBirds = 1;
inline constexpr Range kMaxTreesRange{1, 40};
inline constexpr int16_t kMinTrees = 1;
inline constexpr Range kMaxGroundRange{100, 4000};
inline constexpr int16_t kMinGround = 100;
inline constexpr Range kBrightnessRange{1, 20};
inline constexpr Range kContrastRange{1, 20};
inline constexpr Range kFrameRateRange{5, 60};

// Range limits, comparing as signed numbers: below `low` gives `low`,
// otherwise above `high` gives `high`.
void ClampInt(int16_t& value, int16_t low, int16_t high);
void ClampLong(int32_t& value, int32_t low, int32_t high);
// Negative values become 0, values above 1 become 1.
void ClampBool(int16_t& flag);

// Every limit of the record, in field order; the counts are limited by the
// capacities just limited.
void ApplyLimits(Settings& settings);

// The cycle's two records: the live one that every part of the program reads
// and changes, and the as-read copy that the save compares against. They
// exist from AllocateSettingsRecords to ReleaseSettingsRecords; both start
// with the default values.
bool AllocateSettingsRecords();
void ReleaseSettingsRecords();
Settings& LiveSettings();
Settings& AsReadSettings();

}  // namespace saver
