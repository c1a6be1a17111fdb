// A picture of bands for the SDL host's tests: the colour number changes every
// 25 rows and 80 columns, as (y / 25 + x / 80) % 16, and the 16 colours are
// all distinct, so that any pixel taken from the wrong place shows.
#pragma once

#include <memory>

#include "platform/host/host.h"

namespace host {

inline std::unique_ptr<Picture> Bands() {
  auto picture = std::make_unique<Picture>();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      picture->pixels[static_cast<std::size_t>(y * kScreenWidth + x)] =
          static_cast<uint8_t>((y / 25 + x / 80) % 16);
    }
  }
  for (int i = 0; i < 16; ++i) {
    picture->colours[static_cast<std::size_t>(i)] = {static_cast<uint8_t>(255 - i * 16),
                                                     static_cast<uint8_t>(i * 17),
                                                     static_cast<uint8_t>((i * 97) % 256)};
  }
  return picture;
}

}  // namespace host
