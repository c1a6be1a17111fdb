#include "saver/lib3d/plot_points.h"

#include <algorithm>
#include <cstring>

#include "saver/lib3d/point_writes.h"

namespace lib3d {
namespace {

constexpr int kColourByte = 4;

// The entries of a list in turn: x at byte 0, y at byte 2, the colour at
// byte 4.
class EntryWalk {
 public:
  explicit EntryWalk(const PointList& list)
      : entry_(static_cast<const uint8_t*>(list.base)), left_(list.count), stride_(list.stride) {}

  bool More() const { return left_ > 0; }
  void Next() {
    entry_ += stride_;
    --left_;
  }
  int16_t X() const { return Word(0); }
  int16_t Y() const { return Word(2); }
  uint8_t Colour() const { return entry_[kColourByte]; }

 private:
  int16_t Word(int at) const {
    int16_t value = 0;
    std::memcpy(&value, entry_ + at, sizeof value);
    return value;
  }

  const uint8_t* entry_;
  int left_;
  int stride_;
};

}  // namespace

void PlotColouredPoints(const PointList& list) {
  PointPlotter plotter;
  for (EntryWalk walk(list); walk.More(); walk.Next()) {
    plotter.Plot(walk.X(), walk.Y(), walk.Colour());
  }
}

// One colour for every pixel, sent before the first one inside ClipRect;
// from there on only the bit mask changes between exchanges, so the pixels
// are one string of masked exchanges, worked out a batch at a time.
void PlotPoints(const PointList& list, uint8_t colour) {
  SetGraphicsRegister(kEnableSetResetRegister, 0x0F);
  const PointWrites batches;
  PointWrites::WriteList writes;
  MaskedWriter::Span span;
  int first = 0;
  int count = 0;
  for (; first < list.count && count == 0; first += PointWrites::kBatch) {
    count = batches.Collect(list, first, std::min(PointWrites::kBatch, list.count - first), writes,
                            span);
  }
  if (count > 0) {
    SetGraphicsRegister(kSetResetRegister, colour);
    MaskedWriter writer;
    writer.WritePacked(writes.data(), count, span);
    for (; first < list.count; first += PointWrites::kBatch) {
      count = batches.Collect(list, first, std::min(PointWrites::kBatch, list.count - first),
                              writes, span);
      writer.WritePacked(writes.data(), count, span);
    }
  }
  RestoreVgaState();
}

void ErasePoints(const PointList& list) {
  PlotPoints(list, 0);
}

}  // namespace lib3d
