// Turns the scanned-out 640 x 350 colour numbers into window pixels at 4:3,
// converting only what changed since the last picture it painted. A picture
// scanned over the one painted last brings its marks: the runs of marked
// columns of bands of rows are repainted in the band's rows with marks, and
// reported. Any other picture is compared row by row, and a changed row
// repaints the window rows that show it and is reported whole. A changed
// palette repaints everything.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/sdl/screen_fit.h"

namespace host::sdl {

// One bit for each of a row's 640 columns.
using ColumnBits = std::array<uint64_t, kScreenWidth / 64>;

// The pixel value of an RGB colour in the target's format.
using ColourMapper = std::function<uint32_t(Rgb)>;

// The 32-bit pixels of a `width` x `height` window, `pitch_bytes` apart from
// row to row, of which the memory holds the rectangle `held`: the whole
// window, or only the part the picture covers (then the window's black bars
// are someone else's to draw). `pixels` is the pixel at held's top left.
// An `unscaled` target holds the picture as it is, 640 x 350, for a window
// system that stretches it to the window itself; `held` is then unused.
struct PixelTarget {
  uint8_t* pixels = nullptr;
  int pitch_bytes = 0;
  int width = 0;
  int height = 0;
  Rect held;
  bool unscaled = false;
};

// Where each picture column and row lands in an area of w x h: its first
// column and line there (a column or row the area cannot show gets its
// successor's start), 641 and 351 entries.
struct Stretch {
  Stretch() = default;
  Stretch(int w, int h);
  int w = 0, h = 0;
  std::vector<int> first_column;
  std::vector<int> first_line;
};

class FramePainter {
 public:
  FramePainter();

  // A new or resized target: the next Paint repaints everything, bars included.
  void SetTarget(const PixelTarget& target, ColourMapper map_colour);
  // The target's content was lost (exposed window): repaint everything next.
  void Invalidate() { repaint_all_ = true; }

  // Paints what differs from the last painted picture and returns the window
  // rectangles that changed (none when the picture is the same), in bands
  // from the top, each band's from the left, none overlapping: the order X
  // calls YX-banded.
  const std::vector<Rect>& Paint(const Picture& picture);
  // Paints the last picture again, everything, and reports the whole window.
  const std::vector<Rect>& Repaint();

  const Rect& picture_rect() const { return fit_; }

 private:
  void MapColours();
  void FillTarget(uint32_t value);
  void PaintMarkedGroups(const Picture& picture);
  static void AddMarkedColumns(const RowGroups& marks, ColumnBits& changed);
  void FindRuns(const ColumnBits& changed);
  void PaintChangedRows(const Picture& picture);
  uint8_t* LineStart(int line) const;
  void PaintSpan(int row, int first_x, int end_x);
  void ConvertPairs(const uint8_t* source, uint8_t* line, int count) const;
  void ConvertScaled(const uint8_t* source, uint8_t* line, int first_x, int end_x) const;
  void AddChangedArea(int first_row, int end_row, int first_x, int end_x);

  PixelTarget target_;
  ColourMapper map_colour_;
  Rect fit_;
  uint8_t* picture_origin_ = nullptr;  // the target's pixel at the picture's top left
  Stretch shown_stretch_;              // the picture in the window: what is reported
  Stretch painted_stretch_;            // the picture in the target's memory: what is painted
  std::array<uint32_t, 16> mapped_{};  // target pixel of each colour number
  std::array<uint64_t, 256> mapped_pairs_{};  // two target pixels of two colour numbers
  std::unique_ptr<Picture> shown_;            // the picture the target holds
  uint64_t painted_serial_ = 0;               // the serial of the picture painted last
  bool repaint_all_ = true;
  std::vector<Rect> changed_;
  std::vector<std::pair<int, int>> runs_;  // a band's runs of marked columns: first, end
};

}  // namespace host::sdl
