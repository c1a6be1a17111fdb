// Reading back what a program drew into an X window, and the checks of the
// night scene shown at 4:3 with black bars, for the tests of hack mode.
#pragma once

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/host/host.h"
#include "tests/platform/host/picture_files.h"
#include "tests/platform/host/xvfb_server.h"
// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace host {

struct WindowPixels {
  int width = 0, height = 0;
  std::vector<Rgb> rgb;  // row by row
  Rgb At(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

// The window's content now (empty when it cannot be read).
inline WindowPixels ReadWindow(Display* display, Window window) {
  WindowPixels pixels;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return pixels;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  pixels.width = attributes.width;
  pixels.height = attributes.height;
  // The shift of a mask's lowest bit, for 8-bit components.
  const auto shift = [](unsigned long mask) {
    int s = 0;
    while (mask != 0 && (mask & 1) == 0) {
      mask >>= 1;
      ++s;
    }
    return s;
  };
  const int rs = shift(image->red_mask), gs = shift(image->green_mask),
            bs = shift(image->blue_mask);
  pixels.rgb.reserve(static_cast<std::size_t>(pixels.width * pixels.height));
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      pixels.rgb.push_back({static_cast<uint8_t>((p & image->red_mask) >> rs),
                            static_cast<uint8_t>((p & image->green_mask) >> gs),
                            static_cast<uint8_t>((p & image->blue_mask) >> bs)});
    }
  }
  XDestroyImage(image);
  return pixels;
}

inline bool operator<(Rgb a, Rgb b) {
  return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b);
}

// The greys of a picture of the night scene (r = g = b, not black): the
// birds' three shades, which nothing else in the scene shows.
inline std::set<Rgb> GreysOf(const std::vector<Rgb>& rgb) {
  std::set<Rgb> greys;
  for (const Rgb c : rgb) {
    if (c.r == c.g && c.g == c.b && c.r != 0) greys.insert(c);
  }
  return greys;
}

// The birds' greys as the program shows them headless: `directory` holds a
// copy of it, and gets back no file of the run. Empty when the run failed.
inline std::set<Rgb> HeadlessBirdGreys(const std::string& directory) {
  RunCommand("cd '" + directory + "' && ./mglide --headless --frames=60 --screenshot=greys.png");
  const PngContents shot = ReadPng(directory + "/greys.png");
  std::filesystem::remove(directory + "/greys.png");
  std::filesystem::remove(directory + "/MGLIDE.INI");
  return shot.ok ? GreysOf(shot.rgb) : std::set<Rgb>{};
}

// What is wrong with the window as a 4:3 picture of the night scene centred
// between black bars: "" when nothing is. The picture must show a bird grey
// and lights in its left and right eighths (the ground lights reach from edge
// to edge); nothing of the window's own background, when it has one the
// scene never shows, may be left anywhere.
inline std::string LetterboxFault(const WindowPixels& window, const std::set<Rgb>& bird_greys,
                                  std::optional<Rgb> background) {
  if (window.rgb.empty()) return "the window could not be read";
  const bool wide = window.width * 3 >= window.height * 4;
  const int w = wide ? window.height * 4 / 3 : window.width;
  const int h = wide ? window.height : window.width * 3 / 4;
  const int left = (window.width - w) / 2, top = (window.height - h) / 2;
  bool grey_seen = false, lit_left = false, lit_right = false;
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const Rgb c = window.At(x, y);
      if (background && c == *background) return "the window's background is still seen";
      const bool in_picture = x >= left && x < left + w && y >= top && y < top + h;
      const bool lit = !(c == Rgb{});
      if (!in_picture && lit) {
        return "a bar is not black at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
      grey_seen = grey_seen || (in_picture && bird_greys.count(c) != 0);
      lit_left = lit_left || (in_picture && lit && (x - left) * 8 < w);
      lit_right = lit_right || (in_picture && lit && (x - left) * 8 >= w * 7);
    }
  }
  if (!lit_left || !lit_right) return "the picture does not reach its width";
  return grey_seen ? "" : "no bird grey in the picture";
}

}  // namespace host
