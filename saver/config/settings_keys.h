// The settings file's key-name table: a key is named by its index. Names are
// stored in lower case; every comparison with them ignores case.
#pragma once

#include <cstdint>

namespace saver {

enum class Key : int16_t {
  status,
  viewer_x,
  viewer_y,
  viewer_z,
  zoom,
  bird_speed,
  bird_elev,
  max_birds,
  birds,
  max_trees,
  trees,
  max_ground,
  ground,
  brightness,
  contrast,
  auto_orbit,
  auto_detail,
  ground_views,
  frame_rate,
  use_metric,
  ground_text,
  password_beep,
  app,
  win,
  command_line,
};

inline constexpr int kKeyCount = 25;

inline constexpr const char* kKeyNames[kKeyCount] = {
    "status",      "viewer_x",      "viewer_y",     "viewer_z",   "zoom",
    "bird_speed",  "bird_elev",     "max_birds",    "birds",      "max_trees",
    "trees",       "max_ground",    "ground",       "brightness", "contrast",
    "auto_orbit",  "auto_detail",   "ground_views", "frame_rate", "use_metric",
    "ground_text", "password_beep", "app",          "win",        "command_line",
};

inline const char* KeyName(Key key) {
  return kKeyNames[static_cast<int>(key)];
}

}  // namespace saver
