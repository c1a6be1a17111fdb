// Reading back the host's PNG screenshots and GIF recordings in tests, and
// a temporary directory to write them in.
#pragma once

#include <gif_lib.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/host/host.h"

namespace host {

// A picture in which every colour number shows and every colour differs.
inline void FillTestPicture(Picture& picture, int seed) {
  // Colour numbers climb by one every 7 columns and every 5 rows, wrapping at 16: with seed 3, x =
  // 100 and y = 50 give 14 + 10 + 3 = 27, and 27 & 15 = 11. Another seed shifts the pattern, so a
  // swapped or repeated frame shows in a comparison.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      picture.pixels[static_cast<std::size_t>(y * kScreenWidth + x)] =
          static_cast<uint8_t>((x / 7 + y / 5 + seed) & 15);
    }
  }
  // Red alone, 0 to 255 in steps of 17, keeps the 16 colours apart. The seed moves only blue, so
  // pictures of different seeds also differ in their palettes.
  for (int i = 0; i < 16; ++i) {
    picture.colours[static_cast<std::size_t>(i)] = {static_cast<uint8_t>(i * 17),
                                                    static_cast<uint8_t>(255 - i * 13),
                                                    static_cast<uint8_t>((i * 61 + seed) & 255)};
  }
}

// The colour each pixel shows.
inline std::vector<Rgb> ShownColours(const Picture& picture) {
  std::vector<Rgb> rgb;
  for (uint8_t pixel : picture.pixels) rgb.push_back(picture.colours[pixel]);
  return rgb;
}

// The other fields count only when ok is true: a file whose header reads but whose pixels do not
// still leaves its width and height here.
struct PngContents {
  bool ok = false;
  uint32_t width = 0, height = 0;
  std::vector<Rgb> rgb;
};

inline PngContents ReadPng(const std::string& path) {
  PngContents contents;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return contents;
  // The format has to be set before PNG_IMAGE_SIZE, which works out the buffer from it: three
  // bytes a pixel for RGB. The row stride of 0 below means rows packed without padding, so the
  // bytes can be walked in threes.
  image.format = PNG_FORMAT_RGB;
  contents.width = image.width;
  contents.height = image.height;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return contents;
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    contents.rgb.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
  }
  contents.ok = true;
  return contents;
}

struct GifFrame {
  std::vector<Rgb> rgb;
  int delay_cs = 0;
};

// Gives no frames when the file does not open, does not decode or is not of the screen's size, so
// callers check the count before they index.
inline std::vector<GifFrame> ReadGif(const std::string& path) {
  std::vector<GifFrame> frames;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return frames;
  if (DGifSlurp(gif) == GIF_OK && gif->SWidth == kScreenWidth && gif->SHeight == kScreenHeight) {
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      // A frame's own palette goes before the file's shared one, as GIF prescribes.
      const ColorMapObject* map =
          image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
      GifFrame frame;
      const int count = image.ImageDesc.Width * image.ImageDesc.Height;
      for (int p = 0; p < count; ++p) {
        const GifColorType& c = map->Colors[image.RasterBits[p]];
        frame.rgb.push_back({c.Red, c.Green, c.Blue});
      }
      // A frame without a graphics control block keeps a delay of 0.
      GraphicsControlBlock control{};
      if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) frame.delay_cs = control.DelayTime;
      frames.push_back(std::move(frame));
    }
  }
  // Closing frees the saved images and palettes, so the frames hold copies of their colours.
  DGifCloseFile(gif, &error);
  return frames;
}

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    // The process id keeps test programs running at once apart, the counter the directories within
    // one program.
    path_ = std::filesystem::temp_directory_path() /
            ("mg_host_" + std::to_string(getpid()) + "_" + std::to_string(next_++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  // Only joins the names; neither the file nor a directory within the name is created.
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  static inline int next_ = 0;
  std::filesystem::path path_;
};

}  // namespace host
