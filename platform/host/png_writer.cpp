#include "platform/host/png_writer.h"

#include <png.h>

#include <array>

namespace host {

bool WritePng(const std::string& path, const Picture& picture, std::string& error) {
  std::array<png_byte, 3 * 16> colour_map{};
  for (std::size_t i = 0; i < picture.colours.size(); ++i) {
    colour_map[3 * i] = picture.colours[i].r;
    colour_map[3 * i + 1] = picture.colours[i].g;
    colour_map[3 * i + 2] = picture.colours[i].b;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(picture.colours.size());
  if (png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), kScreenWidth,
                              colour_map.data()) == 0) {
    error = path + ": cannot write the screenshot: " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace host
