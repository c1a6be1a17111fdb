#include "platform/host/png_writer.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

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
  // Written through a stream of our own: libpng's own file writer deletes
  // the path when a write fails, which would take a device such as
  // /dev/full with it.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = path + ": cannot write the screenshot: " + std::strerror(errno);
    return false;
  }
  const bool encoded = png_image_write_to_stdio(&image, file, 0, picture.pixels.data(),
                                                kScreenWidth, colour_map.data()) != 0;
  const bool flushed = encoded && std::fflush(file) == 0 && std::ferror(file) == 0;
  const int write_error = errno;
  const bool closed = std::fclose(file) == 0;
  if (encoded && flushed && closed) return true;
  error = path + ": cannot write the screenshot: " +
          (!encoded ? std::string(image.message) : std::strerror(flushed ? errno : write_error));
  png_image_free(&image);
  return false;
}

}  // namespace host
