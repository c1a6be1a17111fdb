#include "saver/lib3d/plot_points.h"

#include <cstring>

namespace lib3d {
namespace {

constexpr int kColourByte = 4;

int16_t ReadWord(const uint8_t* entry, int at) {
  int16_t value = 0;
  std::memcpy(&value, entry + at, sizeof value);
  return value;
}

// Plots every entry in the colour `colour_of` gives for it.
template <typename ColourOf>
void PlotList(const PointList& list, ColourOf colour_of) {
  PointPlotter plotter;
  const int count = list.count;
  const int stride = list.stride;
  const auto* entry = static_cast<const uint8_t*>(list.base);
  for (int i = 0; i < count; ++i, entry += stride) {
    plotter.Plot(ReadWord(entry, 0), ReadWord(entry, 2), colour_of(entry));
  }
  PointPlotter::Finish();
}

}  // namespace

void PlotColouredPoints(const PointList& list) {
  PlotList(list, [](const uint8_t* entry) { return entry[kColourByte]; });
}

void PlotPoints(const PointList& list, uint8_t colour) {
  PlotList(list, [colour](const uint8_t*) { return colour; });
}

void ErasePoints(const PointList& list) {
  PlotPoints(list, 0);
}

}  // namespace lib3d
