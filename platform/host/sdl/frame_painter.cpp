#include "platform/host/sdl/frame_painter.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace host::sdl {

namespace {

// Marked groups are painted and reported as rectangles over bands of this
// many rows, a band's runs of marked columns up to kGapColumns apart joined:
// the window system takes one rectangle for less than several with a few
// pixels between them (measured on the night scene at 640 x 480 and
// 1920 x 1080).
constexpr int kBandRows = 8;
constexpr int kGapColumns = 32;

// The first column from `x` on whose bit is `set`; kScreenWidth when none is.
int NextColumn(const ColumnBits& bits, int x, bool set) {
  while (x < kScreenWidth) {
    const auto word = static_cast<std::size_t>(x / 64);
    const uint64_t w = (set ? bits[word] : ~bits[word]) >> (x % 64);
    if (w != 0) return std::min(x + std::countr_zero(w), kScreenWidth);
    x = static_cast<int>(word + 1) * 64;
  }
  return kScreenWidth;
}

}  // namespace

Stretch::Stretch(int width, int height)
    : w(width), h(height), first_column(kScreenWidth + 1, width), first_line(kScreenHeight + 1, height) {
  for (int x = w - 1; x >= 0; --x) first_column[static_cast<std::size_t>(SourceColumn(x, w))] = x;
  for (int y = h - 1; y >= 0; --y) first_line[static_cast<std::size_t>(SourceRow(y, h))] = y;
  for (int column = kScreenWidth - 1; column >= 0; --column) {
    const auto c = static_cast<std::size_t>(column);
    first_column[c] = std::min(first_column[c], first_column[c + 1]);
  }
  for (int row = kScreenHeight - 1; row >= 0; --row) {
    const auto r = static_cast<std::size_t>(row);
    first_line[r] = std::min(first_line[r], first_line[r + 1]);
  }
}

FramePainter::FramePainter() : shown_(std::make_unique<Picture>()) {}

void FramePainter::SetTarget(const PixelTarget& target, ColourMapper map_colour) {
  target_ = target;
  map_colour_ = std::move(map_colour);
  fit_ = FitFourByThree(target.width, target.height);
  shown_stretch_ = Stretch(fit_.w, fit_.h);
  painted_stretch_ = target.unscaled ? Stretch(kScreenWidth, kScreenHeight) : shown_stretch_;
  const int offset = target.unscaled ? 0
                                     : (fit_.y - target.held.y) * target.pitch_bytes +
                                           (fit_.x - target.held.x) * 4;
  picture_origin_ = target.pixels == nullptr ? nullptr : target.pixels + offset;
  repaint_all_ = true;
}

const std::vector<Rect>& FramePainter::Paint(const Picture& picture) {
  const bool follows_painted = picture.scanned_over != 0 && picture.scanned_over == painted_serial_;
  painted_serial_ = picture.serial;
  changed_.clear();
  if (repaint_all_ || picture.colours != shown_->colours) {
    *shown_ = picture;
    return Repaint();
  }
  if (follows_painted) {
    PaintMarkedGroups(picture);
  } else {
    PaintChangedRows(picture);
  }
  return changed_;
}

// A band's rows with marks are painted over the runs of the band's marked
// columns, from end to end of each run: converting a run whole costs less
// than picking out its changed pixels, whose memory, after the frame delay,
// is fetched one piece after another. The runs are what is reported, so the
// window system copies no more than those.
void FramePainter::PaintMarkedGroups(const Picture& picture) {
  for (int band = 0; band < kScreenHeight; band += kBandRows) {
    const int end_row = std::min(band + kBandRows, kScreenHeight);
    ColumnBits changed{};
    for (int row = band; row < end_row; ++row) {
      AddMarkedColumns(picture.changed[static_cast<std::size_t>(row)], changed);
    }
    FindRuns(changed);
    for (int row = band; row < end_row; ++row) {
      const RowGroups& marks = picture.changed[static_cast<std::size_t>(row)];
      if ((marks[0] | marks[1]) == 0) continue;
      const std::size_t offset = static_cast<std::size_t>(row) * kScreenWidth;
      std::memcpy(&shown_->pixels[offset], &picture.pixels[offset], kScreenWidth);
      for (const auto& [first, end] : runs_) PaintSpan(row, first, end);
    }
    for (const auto& [first, end] : runs_) AddChangedArea(band, end_row, first, end);
  }
}

// The columns of the marked groups, eight to a group.
void FramePainter::AddMarkedColumns(const RowGroups& marks, ColumnBits& changed) {
  for (std::size_t word = 0; word < marks.size(); ++word) {
    for (uint64_t bits = marks[word]; bits != 0; bits &= bits - 1) {
      const int group = static_cast<int>(word) * 64 + std::countr_zero(bits);
      changed[static_cast<std::size_t>(group / 8)] |= uint64_t{0xFF} << (group % 8 * 8);
    }
  }
}

// The runs of set columns, short gaps joined, into runs_.
void FramePainter::FindRuns(const ColumnBits& changed) {
  runs_.clear();
  int first = NextColumn(changed, 0, true);
  while (first < kScreenWidth) {
    int end = NextColumn(changed, first, false);
    int next = NextColumn(changed, end, true);
    while (next < kScreenWidth && next - end <= kGapColumns) {
      end = NextColumn(changed, next, false);
      next = NextColumn(changed, end, true);
    }
    runs_.emplace_back(first, end);
    first = next;
  }
}

// The plain twin: every row compared, a changed row painted whole.
void FramePainter::PaintChangedRows(const Picture& picture) {
  int run_start = -1;
  for (int row = 0; row < kScreenHeight; ++row) {
    const std::size_t offset = static_cast<std::size_t>(row) * kScreenWidth;
    uint8_t* shown_row = &shown_->pixels[offset];
    if (std::memcmp(shown_row, &picture.pixels[offset], kScreenWidth) != 0) {
      std::memcpy(shown_row, &picture.pixels[offset], kScreenWidth);
      PaintSpan(row, 0, kScreenWidth);
      if (run_start < 0) run_start = row;
    } else if (run_start >= 0) {
      AddChangedArea(run_start, row, 0, kScreenWidth);
      run_start = -1;
    }
  }
  if (run_start >= 0) AddChangedArea(run_start, kScreenHeight, 0, kScreenWidth);
}

const std::vector<Rect>& FramePainter::Repaint() {
  changed_.clear();
  repaint_all_ = false;
  if (picture_origin_ == nullptr) return changed_;
  MapColours();
  if (!target_.unscaled && target_.held != fit_) FillTarget(map_colour_(Rgb{}));
  for (int row = 0; row < kScreenHeight; ++row) PaintSpan(row, 0, kScreenWidth);
  changed_.push_back({0, 0, target_.width, target_.height});
  return changed_;
}

void FramePainter::MapColours() {
  for (std::size_t i = 0; i < mapped_.size(); ++i) mapped_[i] = map_colour_(shown_->colours[i]);
  // Two pixels side by side in memory order (this is a little-endian host).
  for (std::size_t left = 0; left < 16; ++left) {
    for (std::size_t right = 0; right < 16; ++right) {
      mapped_pairs_[left << 4 | right] = uint64_t{mapped_[left]} | uint64_t{mapped_[right]} << 32;
    }
  }
}

void FramePainter::FillTarget(uint32_t value) {
  for (int y = 0; y < target_.held.h; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(target_.pixels + y * target_.pitch_bytes);
    std::fill(line, line + target_.held.w, value);
  }
}

uint8_t* FramePainter::LineStart(int line) const {
  return picture_origin_ + line * target_.pitch_bytes;
}

// Columns first_x..end_x - 1 of a picture row into the first target line
// that shows the row, then copied to the other lines of its stretch (one or
// two at 640 x 480).
void FramePainter::PaintSpan(int row, int first_x, int end_x) {
  if (picture_origin_ == nullptr) return;
  const int first = painted_stretch_.first_line[static_cast<std::size_t>(row)];
  const int end = painted_stretch_.first_line[static_cast<std::size_t>(row) + 1];
  if (first == end) return;
  const uint8_t* source = &shown_->pixels[static_cast<std::size_t>(row) * kScreenWidth];
  const int first_column = painted_stretch_.first_column[static_cast<std::size_t>(first_x)];
  const int end_column = painted_stretch_.first_column[static_cast<std::size_t>(end_x)];
  uint8_t* first_line = LineStart(first) + first_column * 4;
  if (painted_stretch_.w == kScreenWidth) {
    ConvertPairs(source + first_x, first_line, end_x - first_x);
  } else {
    ConvertScaled(source, first_line, first_x, end_x);
  }
  const std::size_t span_bytes = static_cast<std::size_t>(end_column - first_column) * 4;
  for (int line = first + 1; line < end; ++line) {
    std::memcpy(first_line + (line - first) * target_.pitch_bytes, first_line, span_bytes);
  }
}

// Column for column, two pixels per lookup: the hot path of a 640-wide
// window. `count` is even (spans are whole groups).
void FramePainter::ConvertPairs(const uint8_t* source, uint8_t* line, int count) const {
  for (int x = 0; x < count; x += 2) {
    const uint64_t pair = mapped_pairs_[((source[x] & 15u) << 4) | (source[x + 1] & 15u)];
    std::memcpy(line + x * 4, &pair, sizeof pair);
  }
}

// Each picture column as a run of the target columns that show it.
void FramePainter::ConvertScaled(const uint8_t* source, uint8_t* line, int first_x,
                                 int end_x) const {
  const std::array<uint32_t, 16> colours = mapped_;  // a local copy: stores cannot alias it
  auto* out = reinterpret_cast<uint32_t*>(line);
  for (auto x = static_cast<std::size_t>(first_x); x < static_cast<std::size_t>(end_x); ++x) {
    out = std::fill_n(out, painted_stretch_.first_column[x + 1] - painted_stretch_.first_column[x],
                      colours[source[x] & 15]);
  }
}

void FramePainter::AddChangedArea(int first_row, int end_row, int first_x, int end_x) {
  const int first = shown_stretch_.first_line[static_cast<std::size_t>(first_row)];
  const int end = shown_stretch_.first_line[static_cast<std::size_t>(end_row)];
  const int first_column = shown_stretch_.first_column[static_cast<std::size_t>(first_x)];
  const int end_column = shown_stretch_.first_column[static_cast<std::size_t>(end_x)];
  if (first < end && first_column < end_column) {
    changed_.push_back({fit_.x + first_column, fit_.y + first, end_column - first_column, end - first});
  }
}

}  // namespace host::sdl
