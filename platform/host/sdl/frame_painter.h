// Turns the scanned-out 640 x 350 colour numbers into window pixels at 4:3,
// converting only what changed since the last picture it painted. A picture
// scanned over the one painted last brings its marks: the marked groups of
// pixels are repainted, as a few rectangles of bands of rows. Any other
// picture is compared row by row, and a changed row repaints the window rows
// that show it. A changed palette repaints everything.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/sdl/screen_fit.h"

namespace host::sdl {

// The pixel value of an RGB colour in the target's format.
using ColourMapper = std::function<uint32_t(Rgb)>;

// A 32-bit pixel area, `pitch_bytes` apart from row to row.
struct PixelTarget {
  uint8_t* pixels = nullptr;
  int pitch_bytes = 0;
  int width = 0;
  int height = 0;
};

class FramePainter {
 public:
  FramePainter();

  // A new or resized target: the next Paint repaints everything, bars included.
  void SetTarget(const PixelTarget& target, ColourMapper map_colour);
  // The target's content was lost (exposed window): repaint everything next.
  void Invalidate() { repaint_all_ = true; }

  // Paints what differs from the last painted picture and returns the target
  // rectangles that changed (none when the picture is the same).
  const std::vector<Rect>& Paint(const Picture& picture);
  // Paints the last picture again, everything.
  const std::vector<Rect>& Repaint();

  const Rect& picture_rect() const { return fit_; }

 private:
  void MapColours();
  void FillTarget(uint32_t value);
  void PaintMarkedGroups(const Picture& picture);
  void PaintChangedRows(const Picture& picture);
  void PaintGroup(const Picture& picture, int row, int group);
  void PaintSpan(int row, int first_x, int end_x);
  void ConvertPairs(const uint8_t* source, uint8_t* line, int count) const;
  void ConvertScaled(const uint8_t* source, uint8_t* line, int first_x, int end_x) const;
  void AddChangedArea(int first_row, int end_row, int first_x, int end_x);

  PixelTarget target_;
  ColourMapper map_colour_;
  Rect fit_;
  std::vector<int> first_column_;      // per picture column, its first target column (641 entries)
  std::vector<int> first_line_;        // per picture row, its first target line (351 entries)
  std::array<uint32_t, 16> mapped_{};  // target pixel of each colour number
  std::array<uint64_t, 256> mapped_pairs_{};  // two target pixels of two colour numbers
  std::unique_ptr<Picture> shown_;            // the picture the target holds
  uint64_t painted_serial_ = 0;               // the serial of the picture painted last
  bool repaint_all_ = true;
  std::vector<Rect> changed_;
};

}  // namespace host::sdl
