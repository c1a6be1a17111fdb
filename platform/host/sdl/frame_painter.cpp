#include "platform/host/sdl/frame_painter.h"

#include <algorithm>
#include <cstring>

namespace host::sdl {

FramePainter::FramePainter() : shown_(std::make_unique<Picture>()) {}

void FramePainter::SetTarget(const PixelTarget& target, ColourMapper map_colour) {
  target_ = target;
  map_colour_ = std::move(map_colour);
  fit_ = FitFourByThree(target.width, target.height);
  column_run_.assign(kScreenWidth, 0);
  for (int x = 0; x < fit_.w; ++x) ++column_run_[static_cast<std::size_t>(SourceColumn(x, fit_.w))];
  // Rows a short window cannot show get no lines: they take their successor's start.
  first_line_.assign(kScreenHeight + 1, fit_.h);
  for (int y = fit_.h - 1; y >= 0; --y)
    first_line_[static_cast<std::size_t>(SourceRow(y, fit_.h))] = y;
  for (int row = kScreenHeight - 1; row >= 0; --row) {
    const auto r = static_cast<std::size_t>(row);
    first_line_[r] = std::min(first_line_[r], first_line_[r + 1]);
  }
  repaint_all_ = true;
}

const std::vector<Rect>& FramePainter::Paint(const Picture& picture) {
  changed_.clear();
  if (repaint_all_ || picture.colours != shown_->colours) {
    *shown_ = picture;
    return Repaint();
  }
  int run_start = -1;
  for (int row = 0; row < kScreenHeight; ++row) {
    const std::size_t offset = static_cast<std::size_t>(row) * kScreenWidth;
    uint8_t* shown_row = &shown_->pixels[offset];
    if (std::memcmp(shown_row, &picture.pixels[offset], kScreenWidth) != 0) {
      std::memcpy(shown_row, &picture.pixels[offset], kScreenWidth);
      PaintRow(row);
      if (run_start < 0) run_start = row;
    } else if (run_start >= 0) {
      AddChangedRows(run_start, row);
      run_start = -1;
    }
  }
  if (run_start >= 0) AddChangedRows(run_start, kScreenHeight);
  return changed_;
}

const std::vector<Rect>& FramePainter::Repaint() {
  changed_.clear();
  repaint_all_ = false;
  if (target_.pixels == nullptr) return changed_;
  MapColours();
  if (fit_.w != target_.width || fit_.h != target_.height) FillTarget(map_colour_(Rgb{}));
  for (int row = 0; row < kScreenHeight; ++row) PaintRow(row);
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

// One picture row into the first target line that shows it, then copied to
// the other lines of its stretch (one or two at 640 x 480).
void FramePainter::PaintRow(int row) {
  if (target_.pixels == nullptr) return;
  const int first = first_line_[static_cast<std::size_t>(row)];
  const int end = first_line_[static_cast<std::size_t>(row) + 1];
  if (first == end) return;
  const uint8_t* source = &shown_->pixels[static_cast<std::size_t>(row) * kScreenWidth];
  uint8_t* first_line = target_.pixels + (fit_.y + first) * target_.pitch_bytes + fit_.x * 4;
  if (fit_.w == kScreenWidth) {
    ConvertPairs(source, first_line);
  } else {
    ConvertScaled(source, first_line);
  }
  const std::size_t line_bytes = static_cast<std::size_t>(fit_.w) * 4;
  for (int line = first + 1; line < end; ++line) {
    std::memcpy(first_line + (line - first) * target_.pitch_bytes, first_line, line_bytes);
  }
}

// Column for column, two pixels per lookup: the hot path of a 640-wide window.
void FramePainter::ConvertPairs(const uint8_t* source, uint8_t* line) const {
  for (int x = 0; x < kScreenWidth; x += 2) {
    const uint64_t pair = mapped_pairs_[((source[x] & 15u) << 4) | (source[x + 1] & 15u)];
    std::memcpy(line + x * 4, &pair, sizeof pair);
  }
}

// Each picture column as a run of the target columns that show it.
void FramePainter::ConvertScaled(const uint8_t* source, uint8_t* line) const {
  const std::array<uint32_t, 16> colours = mapped_;  // a local copy: stores cannot alias it
  auto* out = reinterpret_cast<uint32_t*>(line);
  for (std::size_t x = 0; x < kScreenWidth; ++x) {
    out = std::fill_n(out, column_run_[x], colours[source[x] & 15]);
  }
}

void FramePainter::AddChangedRows(int first_row, int end_row) {
  const int first = first_line_[static_cast<std::size_t>(first_row)];
  const int end = first_line_[static_cast<std::size_t>(end_row)];
  if (first < end) changed_.push_back({fit_.x, fit_.y + first, fit_.w, end - first});
}

}  // namespace host::sdl
