#include "saver/lib3d/draw_line.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

#include "saver/lib3d/bresenham_rows.h"
#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/line_clipper.h"
#include "saver/lib3d/line_tape.h"
#include "saver/lib3d/vga_registers.h"

namespace lib3d {
namespace {

// A pixel's place counted from the page's start, eight to a byte: offset x 8
// + the bit's index from the left. A step along x is +-1 and a step down
// +640, so a byte is left exactly when offset x 8 + index crosses a multiple
// of 8, and the offset it yields wraps at 16 bits as the byte address does.
int32_t BitPlace(int x, int y) {
  return PixelOffset(x, y) * 8 + (x & 7);
}
uint16_t ByteOf(int32_t place) {
  return static_cast<uint16_t>(place >> 3);
}

// The mask of one byte's pixels from place `from` to place `to` (only their
// bit indexes count, 0 the leftmost).
uint8_t BitsBetween(int32_t from, int32_t to) {
  return static_cast<uint8_t>((0xFF >> (from & 7)) & (0xFF << (7 - (to & 7))));
}

constexpr int32_t kPlacesPerRow = kBytesPerRow * 8;

// One row's run of a line over places `low` to `high`, drawn in the line's
// direction: one write per byte it touches.
template <bool kRightward, typename Out>
void WriteRowRun(Out& out, int32_t low, int32_t high) {
  const int32_t low_byte = low >> 3;
  const int32_t high_byte = high >> 3;
  if (low_byte == high_byte) {
    out.Write(ByteOf(low), BitsBetween(low, high));
    return;
  }
  const int32_t whole = high_byte - low_byte - 1;
  if constexpr (kRightward) {
    out.Write(ByteOf(low), BitsBetween(low, 7));
    out.WriteWhole(static_cast<uint16_t>(low_byte + 1), whole, 1);
    out.Write(ByteOf(high), BitsBetween(0, high));
  } else {
    out.Write(ByteOf(high), BitsBetween(0, high));
    out.WriteWhole(static_cast<uint16_t>(high_byte - 1), whole, -1);
    out.Write(ByteOf(low), BitsBetween(low, 7));
  }
}

// Bresenham along x from `place`, `run` pixels to one side and `dy` rows
// down, a row at a time; the pixels of a run inside one byte of one row are
// merged into a single write.
template <bool kRightward, typename Out>
void WalkXMajor(Out& out, int32_t place, int32_t run, int32_t dy) {
  XMajorRows rows(run, dy);
  for (;;) {
    const XMajorRows::Row row = rows.Next();
    const int32_t span = row.pixels - 1;
    if constexpr (kRightward) {
      WriteRowRun<true>(out, place, place + span);
      place += row.pixels;
    } else {
      WriteRowRun<false>(out, place - span, place);
      place -= row.pixels;
    }
    if (row.last) {
      return;
    }
    place += kPlacesPerRow;
  }
}

template <typename Out>
void DrawXMajor(Out& out, int x, int y, int dx, int dy) {
  const int32_t place = BitPlace(x, y);
  if (dx >= 0) {
    WalkXMajor<true>(out, place, dx, dy);
  } else {
    WalkXMajor<false>(out, place, -dx, dy);
  }
}

// Collects a walk's writes packed (MaskedWriter::Pack), in the order the
// writer exchanges the bytes: a downward run of whole bytes is the run above
// its lowest byte, then that byte. Nothing reaches the card meanwhile, so
// the walk keeps its state in registers, and the writes go out in one loop
// that keeps the card's.
class PackingWriter {
 public:
  explicit PackingWriter(uint32_t* next) : next_(next) {}

  void Write(uint16_t offset, uint8_t mask) { *next_++ = MaskedWriter::Pack(offset, mask); }
  // The write of the one pixel at `place`.
  void WritePixel(int32_t place) { *next_++ = ByteOf(place) | kPixelWrites[place & 7]; }
  void WriteWhole(uint16_t offset, int32_t count, int step) {
    if (step > 0) {
      for (int32_t i = 0; i < count; ++i) Write(static_cast<uint16_t>(offset + i), 0xFF);
      return;
    }
    const auto lowest = static_cast<uint16_t>(offset - (count - 1));
    for (int32_t i = 1; i < count; ++i) Write(static_cast<uint16_t>(lowest + i), 0xFF);
    if (count > 0) Write(lowest, 0xFF);
  }
  uint32_t* next() const { return next_; }

 private:
  static constexpr std::array<uint32_t, 8> kPixelWrites = {
      MaskedWriter::Pack(0, 0x80), MaskedWriter::Pack(0, 0x40), MaskedWriter::Pack(0, 0x20),
      MaskedWriter::Pack(0, 0x10), MaskedWriter::Pack(0, 0x08), MaskedWriter::Pack(0, 0x04),
      MaskedWriter::Pack(0, 0x02), MaskedWriter::Pack(0, 0x01)};
  uint32_t* next_;
};

// The write of the one pixel at `place`.
template <typename Out>
void WritePixel(Out& out, int32_t place) {
  out.Write(ByteOf(place), static_cast<uint8_t>(0x80 >> (place & 7)));
}
void WritePixel(PackingWriter& out, int32_t place) {
  out.WritePixel(place);
}

// Bresenham along y, one pixel per row, drifting `drift` (> 0) pixels
// toward `side` (+1 right, -1 left) over the `dy` rows, for the shallower
// of the y-major lines, whose steps along x come too often to be guessed:
// the error's sign gives a mask that picks both the error's change and the
// pixel place's, so the walk has no branch on it.
template <typename Out>
void WalkRows(Out& out, int32_t place, int32_t side, int32_t drift, int32_t dy) {
  const int32_t stay = 2 * drift;
  const int32_t back = -2 * dy;
  int32_t below = dy - 2 * drift - 1;  // -1 - the error: negative when the error is >= 0
  for (int32_t rows = dy + 1; rows > 0; --rows) {
    WritePixel(out, place);
    const int32_t stepping = below >> 31;  // all ones when the error is >= 0
    below -= stay + (stepping & back);
    place += kPlacesPerRow + (stepping & side);
  }
}

// The offsets of a downward line's bytes: its places run from the first
// row's leftmost to the last row's rightmost, so when their bytes do not
// wrap at 16 bits, its offsets lie between those; empty otherwise.
MaskedWriter::Span RowSpan(int x, int y, int dx, int dy) {
  const int32_t place = BitPlace(x, y);
  const int32_t lowest = (place + std::min(dx, 0)) >> 3;
  const int32_t highest = (place + dy * kPlacesPerRow + std::max(dx, 0)) >> 3;
  if (lowest < 0 || highest > 0xFFFF) {
    return {};
  }
  return {static_cast<uint32_t>(lowest), static_cast<uint32_t>(highest - lowest + 1)};
}

// Bresenham along y with the axes swapped, for steep lines: the x-major
// walk hands out how many rows each pixel column gets, `drift` columns to
// one side over `dy` rows, so a column's rows keep one mask and need no
// error test. kHidden when every byte lies off the shown page in the window.
template <bool kRightward, bool kHidden>
void WalkColumns(MaskedWriter& out, int32_t place, int32_t drift, int32_t dy) {
  XMajorRows columns(dy, drift);
  for (;;) {
    const XMajorRows::Row column = columns.Next();
    const auto mask = static_cast<uint8_t>(0x80 >> (place & 7));
    if constexpr (kHidden) {
      out.WriteHiddenColumn(ByteOf(place), column.pixels, mask);
    } else {
      out.WriteColumn(ByteOf(place), column.pixels, mask);
    }
    if (column.last) {
      return;
    }
    place += column.pixels * kPlacesPerRow + (kRightward ? 1 : -1);
  }
}

// Lines at least this many rows per pixel column are walked a column at a
// time: their columns are long enough to pay for the walk's division.
constexpr int kColumnWalkSlope = 8;

bool WalkedByColumns(int dx, int dy) {
  return dy > 0 && dy >= kColumnWalkSlope * std::abs(dx);
}

[[gnu::always_inline]] inline void DrawByColumns(MaskedWriter& out, int x, int y, int dx, int dy) {
  const int32_t place = BitPlace(x, y);
  const MaskedWriter::Span span = RowSpan(x, y, dx, dy);
  const bool hidden = span.count != 0 && out.Hides(span);
  if (hidden && dx >= 0) {
    WalkColumns<true, true>(out, place, dx, dy);
  } else if (hidden) {
    WalkColumns<false, true>(out, place, -dx, dy);
  } else if (dx >= 0) {
    WalkColumns<true, false>(out, place, dx, dy);
  } else {
    WalkColumns<false, false>(out, place, -dx, dy);
  }
}

// A line that is not walked by columns: x-major a row at a time, y-major a
// pixel a row.
template <typename Out>
[[gnu::always_inline]] inline void DrawByRows(Out& out, int x, int y, int dx, int dy) {
  if (std::abs(dx) >= dy) {
    DrawXMajor(out, x, y, dx, dy);
    return;
  }
  WalkRows(out, BitPlace(x, y), dx < 0 ? -1 : 1, std::abs(dx), dy);
}

// The line in absolute coordinates, downward and clipped; false when
// nothing of it is drawn.
bool ClipToRect(const ScreenLine& relative, const Rect& clip, LineEnds& line) {
  line = {
      static_cast<int16_t>(relative.x1 + clip.left), static_cast<int16_t>(relative.y1 + clip.top),
      static_cast<int16_t>(relative.x2 + clip.left), static_cast<int16_t>(relative.y2 + clip.top)};
  if (line.y2 < line.y1) {
    std::swap(line.x1, line.x2);
    std::swap(line.y1, line.y2);
  }
  if (BothInside(line, clip)) {
    return true;
  }
  // Wholly above, below, left or right: nothing drawn, and the clipper,
  // whose moved ends stay between the ends, would reject it too.
  if (clip.top > line.y2 || clip.bottom < line.y1 || std::max(line.x1, line.x2) < clip.left ||
      std::min(line.x1, line.x2) > clip.right || !DifferencesFit16(line)) {
    return false;
  }
  LineEnds after_vertical;
  const ClipResult result = ClipLine(line, clip, after_vertical);
  return result != ClipResult::kYReject && result != ClipResult::kXReject;
}

// The most writes a line walked by rows makes: one per pixel.
int MostRowWrites(int dx, int dy) {
  return std::abs(dx) + dy + 1;
}

// Walks a line by rows onto `writes`, which has room for MostRowWrites;
// returns how many writes it made.
[[gnu::always_inline]] inline int WalkPackedRows(uint32_t* writes, int x, int y, int dx, int dy) {
  PackingWriter packing(writes);
  DrawByRows(packing, x, y, dx, dy);
  return static_cast<int>(packing.next() - writes);
}

// Room for the writes of any line clipped to the screen.
constexpr int kPackedWrites = 1024;

[[gnu::always_inline]] inline void DrawClipped(MaskedWriter& out, const LineEnds& line) {
  const int dx = line.x2 - line.x1;
  const int dy = line.y2 - line.y1;
  if (WalkedByColumns(dx, dy)) {
    DrawByColumns(out, line.x1, line.y1, dx, dy);
    return;
  }
  if (MostRowWrites(dx, dy) > kPackedWrites) {
    DrawByRows(out, line.x1, line.y1, dx, dy);  // clipped to a rectangle past the screen
    return;
  }
  std::array<uint32_t, kPackedWrites> writes;
  const int count = WalkPackedRows(writes.data(), line.x1, line.y1, dx, dy);
  out.WritePacked(writes.data(), count, RowSpan(line.x1, line.y1, dx, dy));
}

// A string's writer, made once a line has something to write, with the
// function and colour registers sent just before.
class StringWriter {
 public:
  StringWriter(uint8_t colour, int16_t combine) : colour_(colour), combine_(combine) {}

  MaskedWriter& Get() {
    if (!out_) {
      SetGraphicsRegister(kDataRotateRegister, combine_ != 0 ? kFunctionXor : kFunctionReplace);
      SelectSolidColour(colour_);
      out_.emplace();
    }
    return *out_;
  }

 private:
  uint8_t colour_;
  int16_t combine_;
  std::optional<MaskedWriter> out_;
};

// The offsets of both spans; empty when either is.
[[gnu::always_inline]] inline MaskedWriter::Span Joined(MaskedWriter::Span a,
                                                        MaskedWriter::Span b) {
  if (a.count == 0 || b.count == 0) {
    return {};
  }
  const uint32_t first = std::min(a.first, b.first);
  return {first, std::max(a.first + a.count, b.first + b.count) - first};
}

// Writes on a tape not yet sent: the lines of a string that follow one
// another on the tape go out in one call, nothing reaching the card
// between their walks. Flush before anything else is drawn.
class TapeSender {
 public:
  explicit TapeSender(StringWriter& out) : out_(out) {}

  void Add(const uint32_t* writes, int count, MaskedWriter::Span span) {
    if (count == 0) {
      return;
    }
    if (count_ != 0 && writes == first_ + count_) {
      span_ = Joined(span_, span);
    } else {
      Flush();
      first_ = writes;
      span_ = span;
    }
    count_ += count;
  }
  void Flush() {
    if (count_ != 0) {
      out_.Get().WritePacked(first_, count_, span_);
      count_ = 0;
    }
  }

 private:
  StringWriter& out_;
  const uint32_t* first_ = nullptr;
  int count_ = 0;
  MaskedWriter::Span span_;
};

// Draws one line of a kept string: a line walked by rows is walked onto the
// tape and kept with its writes when they surely fit, one the clip rejects
// is kept with none, and one walked by columns (a few writes per column
// already) is not kept.
[[gnu::always_inline]] inline void DrawKept(TapeSender& sender, StringWriter& out,
                                            const ScreenLine& relative, const Rect& clip, int slot,
                                            LineTape& tape) {
  LineEnds line;
  if (!ClipToRect(relative, clip, line)) {
    tape.Keep(slot, relative, clip, 0, {});
    return;
  }
  const int dx = line.x2 - line.x1;
  const int dy = line.y2 - line.y1;
  if (WalkedByColumns(dx, dy) || !tape.Fits(MostRowWrites(dx, dy))) {
    sender.Flush();
    DrawClipped(out.Get(), line);
    return;
  }
  const MaskedWriter::Span span = RowSpan(line.x1, line.y1, dx, dy);
  uint32_t* const writes = tape.Free();
  const int count = WalkPackedRows(writes, line.x1, line.y1, dx, dy);
  tape.Keep(slot, relative, clip, count, span);
  sender.Add(writes, count, span);
}

// Draws one line of a string, from the tape when it holds the line.
[[gnu::always_inline]] inline void DrawFromTape(TapeSender& sender, StringWriter& out,
                                                const ScreenLine& relative, const Rect& clip,
                                                int slot, const LineTape& tape) {
  if (const LineTape::Kept* kept = tape.Find(slot, relative, clip)) {
    sender.Add(tape.writes() + kept->first, kept->count, kept->span);
    return;
  }
  LineEnds line;
  if (ClipToRect(relative, clip, line)) {
    sender.Flush();
    DrawClipped(out.Get(), line);
  }
}

}  // namespace

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, int16_t combine) {
  const ScreenLine line{x1, y1, x2, y2};
  DrawLines(&line, 1, colour, combine);
}

void DrawLines(const ScreenLine* lines, int count, uint8_t colour, int16_t combine) {
  const Rect clip = ClipRect;
  StringWriter out(colour, combine);
  for (int i = 0; i < count; ++i) {
    LineEnds line;
    if (ClipToRect(lines[i], clip, line)) {
      DrawClipped(out.Get(), line);
    }
  }
}

void DrawAndKeepLines(const ScreenLine* lines, const uint8_t* slots, int count, uint8_t colour,
                      int16_t combine, LineTape& tape) {
  const Rect clip = ClipRect;
  StringWriter out(colour, combine);
  TapeSender sender(out);
  for (int i = 0; i < count; ++i) {
    DrawKept(sender, out, lines[i], clip, slots[i], tape);
  }
  sender.Flush();
}

void DrawLinesFromTape(const ScreenLine* lines, const uint8_t* slots, int count, uint8_t colour,
                       int16_t combine, const LineTape& tape) {
  const Rect clip = ClipRect;
  StringWriter out(colour, combine);
  TapeSender sender(out);
  for (int i = 0; i < count; ++i) {
    DrawFromTape(sender, out, lines[i], clip, slots[i], tape);
  }
  sender.Flush();
}

}  // namespace lib3d
