// A screenshot of the built program (640 x 350, exact colours) read back as
// 8-bit RGB pixels.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <tuple>
#include <vector>

namespace blackbox {

using Rgb = std::tuple<int, int, int>;

// A 6-bit DAC colour as the screenshot's 8-bit components.
inline Rgb Dac(int r, int g, int b) {
  auto eight = [](int v) { return (v << 2) | (v >> 4); };
  return {eight(r), eight(g), eight(b)};
}

struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

inline Picture ReadPng(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    ADD_FAILURE() << "cannot read " << file;
    return picture;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr);
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 2 < bytes.size(); i += 3) {
    picture.pixels.emplace_back(bytes[i], bytes[i + 1], bytes[i + 2]);
  }
  return picture;
}

}  // namespace blackbox
