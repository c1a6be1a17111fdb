#include "platform/host/sdl/frame_painter.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace host::sdl {

namespace {

// The window is told of the marked groups' changes as rectangles that each
// cover a band of this many rows and a run of groups, gaps of up to
// kGapGroups unmarked groups included: the window system takes a few
// larger rectangles for less than many small ones.
constexpr int kBandRows = 8;
constexpr int kGapGroups = 2;

// The first group from `group` on whose mark is `marked`; kRowGroups when none is.
int NextWithMark(const RowGroups& marks, int group, bool marked) {
  while (group < kRowGroups) {
    const auto word = static_cast<std::size_t>(group / 64);
    const uint64_t bits = (marked ? marks[word] : ~marks[word]) >> (group % 64);
    if (bits != 0) return std::min(group + std::countr_zero(bits), kRowGroups);
    group = static_cast<int>(word + 1) * 64;
  }
  return kRowGroups;
}

// The next run of marked groups from `group` on, gaps of up to `gap_groups`
// unmarked ones joined: [first, end). False when no group from `group` on
// is marked.
bool NextRun(const RowGroups& marks, int group, int gap_groups, int& first, int& end) {
  first = NextWithMark(marks, group, true);
  if (first == kRowGroups) return false;
  end = NextWithMark(marks, first, false);
  for (;;) {
    const int next = NextWithMark(marks, end, true);
    if (next == kRowGroups || next - end > gap_groups) return true;
    end = NextWithMark(marks, next, false);
  }
}

}  // namespace

FramePainter::FramePainter() : shown_(std::make_unique<Picture>()) {}

void FramePainter::SetTarget(const PixelTarget& target, ColourMapper map_colour) {
  target_ = target;
  map_colour_ = std::move(map_colour);
  fit_ = FitFourByThree(target.width, target.height);
  // Columns and rows a narrow or short area cannot show get none of its
  // columns or lines: they take their successor's start.
  first_column_.assign(kScreenWidth + 1, fit_.w);
  for (int x = fit_.w - 1; x >= 0; --x)
    first_column_[static_cast<std::size_t>(SourceColumn(x, fit_.w))] = x;
  first_line_.assign(kScreenHeight + 1, fit_.h);
  for (int y = fit_.h - 1; y >= 0; --y)
    first_line_[static_cast<std::size_t>(SourceRow(y, fit_.h))] = y;
  for (int column = kScreenWidth - 1; column >= 0; --column) {
    const auto c = static_cast<std::size_t>(column);
    first_column_[c] = std::min(first_column_[c], first_column_[c + 1]);
  }
  for (int row = kScreenHeight - 1; row >= 0; --row) {
    const auto r = static_cast<std::size_t>(row);
    first_line_[r] = std::min(first_line_[r], first_line_[r + 1]);
  }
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

// Each marked group is painted; the rectangles reported are the runs of a
// band's marks with short gaps joined, whose unmarked pixels the target
// already holds.
void FramePainter::PaintMarkedGroups(const Picture& picture) {
  for (int band = 0; band < kScreenHeight; band += kBandRows) {
    const int end_row = std::min(band + kBandRows, kScreenHeight);
    RowGroups band_marks{};
    for (int row = band; row < end_row; ++row) {
      const RowGroups& marks = picture.changed[static_cast<std::size_t>(row)];
      for (std::size_t word = 0; word < marks.size(); ++word) {
        band_marks[word] |= marks[word];
        for (uint64_t bits = marks[word]; bits != 0; bits &= bits - 1) {
          PaintGroup(picture, row, static_cast<int>(word) * 64 + std::countr_zero(bits));
        }
      }
    }
    int first = 0;
    for (int end = 0; NextRun(band_marks, end, kGapGroups, first, end);) {
      AddChangedArea(band, end_row, first * kGroupWidth, end * kGroupWidth);
    }
  }
}

// The pixels of a marked group that changed, each into every target line
// that shows its row. The lines lie far apart in memory, and each cache line
// written costs a read of it first: pixels that stayed are left alone.
void FramePainter::PaintGroup(const Picture& picture, int row, int group) {
  const auto offset = static_cast<std::size_t>(row * kScreenWidth + group * kGroupWidth);
  uint64_t was = 0, now = 0;
  std::memcpy(&was, &shown_->pixels[offset], sizeof was);
  std::memcpy(&now, &picture.pixels[offset], sizeof now);
  std::memcpy(&shown_->pixels[offset], &now, sizeof now);
  if (target_.pixels == nullptr) return;
  const int first = first_line_[static_cast<std::size_t>(row)];
  const int end = first_line_[static_cast<std::size_t>(row) + 1];
  uint8_t* const first_line = target_.pixels + (fit_.y + first) * target_.pitch_bytes + fit_.x * 4;
  // Pixel i of the group is byte i of the words (this is a little-endian host).
  for (uint64_t differing = was ^ now; differing != 0;) {
    const int pixel = std::countr_zero(differing) / 8;
    differing &= ~(uint64_t{0xFF} << (pixel * 8));
    const uint32_t value = mapped_[(now >> (pixel * 8)) & 15];
    const auto x = static_cast<std::size_t>(group * kGroupWidth + pixel);
    const int columns = first_column_[x + 1] - first_column_[x];
    uint8_t* at = first_line + first_column_[x] * 4;
    for (int y = first; y < end; ++y, at += target_.pitch_bytes) {
      std::fill_n(reinterpret_cast<uint32_t*>(at), columns, value);
    }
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
  if (target_.pixels == nullptr) return changed_;
  MapColours();
  if (fit_.w != target_.width || fit_.h != target_.height) FillTarget(map_colour_(Rgb{}));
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
  for (int y = 0; y < target_.height; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(target_.pixels + y * target_.pitch_bytes);
    std::fill(line, line + target_.width, value);
  }
}

// Columns first_x..end_x - 1 of a picture row into the first target line
// that shows the row, then copied to the other lines of its stretch (one or
// two at 640 x 480).
void FramePainter::PaintSpan(int row, int first_x, int end_x) {
  if (target_.pixels == nullptr) return;
  const int first = first_line_[static_cast<std::size_t>(row)];
  const int end = first_line_[static_cast<std::size_t>(row) + 1];
  if (first == end) return;
  const uint8_t* source = &shown_->pixels[static_cast<std::size_t>(row) * kScreenWidth];
  const int first_column = first_column_[static_cast<std::size_t>(first_x)];
  const int end_column = first_column_[static_cast<std::size_t>(end_x)];
  uint8_t* first_line =
      target_.pixels + (fit_.y + first) * target_.pitch_bytes + (fit_.x + first_column) * 4;
  if (fit_.w == kScreenWidth) {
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
    out = std::fill_n(out, first_column_[x + 1] - first_column_[x], colours[source[x] & 15]);
  }
}

void FramePainter::AddChangedArea(int first_row, int end_row, int first_x, int end_x) {
  const int first = first_line_[static_cast<std::size_t>(first_row)];
  const int end = first_line_[static_cast<std::size_t>(end_row)];
  const int first_column = first_column_[static_cast<std::size_t>(first_x)];
  const int end_column = first_column_[static_cast<std::size_t>(end_x)];
  if (first < end && first_column < end_column) {
    changed_.push_back({fit_.x + first_column, fit_.y + first, end_column - first_column, end - first});
  }
}

}  // namespace host::sdl
