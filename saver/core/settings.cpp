/*
 * Owns the two settings records of a cycle and forces out-of-range values to the nearest limit, in
 * place. The accessors hand out references into those records, valid only between a successful
 * allocation and the release. The release nulls both pointers, so the next cycle can allocate a
 * new pair.
 */
#include "saver/core/settings.h"

#include <new>

namespace saver {

void ClampInt(int16_t& value, int16_t low, int16_t high) {
  if (value < low) {
    value = low;
  } else if (value > high) {
    value = high;
  }
}

void ClampLong(int32_t& value, int32_t low, int32_t high) {
  if (value < low) {
    value = low;
  } else if (value > high) {
    value = high;
  }
}

void ClampBool(int16_t& flag) {
  ClampInt(flag, 0, 1);
}

void ApplyLimits(Settings& s) {
  ClampInt(s.zoom, kZoomRange.low, kZoomRange.high);
  ClampLong(s.bird_speed, kBirdSpeedRange.low, kBirdSpeedRange.high);
  ClampLong(s.bird_elev, kBirdElevRange.low, kBirdElevRange.high);
  ClampInt(s.max_birds, kMaxBirdsRange.low, kMaxBirdsRange.high);
  // Needs max_birds already limited: max_birds 100 with birds 80 becomes 64 and 64. The trees and
  // ground lights follow the same order.
  ClampInt(s.birds, kMinBirds, s.max_birds);
  ClampInt(s.max_trees, kMaxTreesRange.low, kMaxTreesRange.high);
  ClampInt(s.trees, kMinTrees, s.max_trees);
  ClampInt(s.max_ground, kMaxGroundRange.low, kMaxGroundRange.high);
  ClampInt(s.ground, kMinGround, s.max_ground);
  ClampInt(s.brightness, kBrightnessRange.low, kBrightnessRange.high);
  ClampInt(s.contrast, kContrastRange.low, kContrastRange.high);
  ClampBool(s.auto_orbit);
  ClampBool(s.auto_detail);
  ClampBool(s.ground_views);
  ClampInt(s.frame_rate, kFrameRateRange.low, kFrameRateRange.high);
  ClampBool(s.use_metric);
  ClampBool(s.ground_text);
  ClampBool(s.password_beep);
}

namespace {
Settings* liveRecord = nullptr;
Settings* asReadRecord = nullptr;
}  // namespace

bool AllocateSettingsRecords() {
  liveRecord = new (std::nothrow) Settings;
  asReadRecord = new (std::nothrow) Settings;
  // Both allocations are tried before the check, so one record may exist when this returns false;
  // the release copes with that, since deleting null does nothing.
  return liveRecord != nullptr && asReadRecord != nullptr;
}

void ReleaseSettingsRecords() {
  delete asReadRecord;
  delete liveRecord;
  asReadRecord = nullptr;
  liveRecord = nullptr;
}

Settings& LiveSettings() {
  return *liveRecord;
}
Settings& AsReadSettings() {
  return *asReadRecord;
}

}  // namespace saver
