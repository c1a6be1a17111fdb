// The batch point writes, both paths, against testing each entry against
// the clip rectangle's four edges on its own.
#include "saver/lib3d/point_writes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "saver/lib3d/draw_state.h"
#include "tests/saver/lib3d/lcg.h"

namespace lib3d {
namespace {

using Path = int (PointWrites::*)(const PointList&, int, int, PointWrites::WriteList&,
                                  MaskedWriter::Span&) const;

struct Expected {
  std::vector<uint32_t> writes;
  MaskedWriter::Span span;
};

// Coordinates near every edge of the rectangle, far outside it and at the
// ends of the 16-bit range; the entries' other bytes are noise.
std::vector<uint8_t> Entries(lib3d_test::Lcg& random, const Rect& r, int count, int stride) {
  std::vector<uint8_t> entries(static_cast<std::size_t>(count * stride + 4 - std::min(stride, 4)));
  for (uint8_t& byte : entries) {
    byte = static_cast<uint8_t>(random.Next(0, 255));
  }
  const auto near = [&random](int lo, int hi) {
    switch (random.Next(0, 3)) {
      case 0:
        return random.Next(lo - 2, lo + 2);
      case 1:
        return random.Next(hi - 2, hi + 2);
      case 2:
        return random.Next(-32768, 32767);
      default:
        return random.Next(std::min(lo, hi), std::max(lo, hi));
    }
  };
  for (int i = 0; i < count; ++i) {
    const ScreenPoint p{static_cast<int16_t>(near(r.left, r.right)),
                        static_cast<int16_t>(near(r.top, r.bottom))};
    std::memcpy(&entries[static_cast<std::size_t>(i * stride)], &p, sizeof p);
  }
  return entries;
}

Expected WritesOfEach(const std::vector<uint8_t>& entries, int stride, int first, int n,
                      const Rect& r) {
  Expected want;
  for (int i = first; i < first + n; ++i) {
    ScreenPoint p;
    std::memcpy(&p, &entries[static_cast<std::size_t>(i * stride)], sizeof p);
    if (p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom) {
      want.writes.push_back(MaskedWriter::Pack(PixelOffset(p.x, p.y), PixelBit(p.x)));
    }
  }
  if (!want.writes.empty()) {
    uint32_t lowest = 0xFFFF, highest = 0;
    for (const uint32_t write : want.writes) {
      lowest = std::min(lowest, write & 0xFFFF);
      highest = std::max(highest, write & 0xFFFF);
    }
    want.span = {lowest, highest - lowest + 1};
  }
  return want;
}

// Strides from overlapping entries to the widest the vector path takes,
// the lights' among them; counts that end a step at every lane and a whole
// batch, from the list's start and from inside it; rectangles on the
// screen, past its left edge (x / 8 truncating toward zero), wider than
// 32767 pixels, one pixel and empty.
TEST(PointWritesTest, BothPathsWriteExactlyTheEntriesInsideInOrder) {
  const Rect rects[] = {{0, 0, 639, 349},     {-29, 10, 600, 300}, {-32000, -5, 1000, 349},
                        {300, 100, 300, 100}, {100, 100, 99, 200}, {8, 60, 15, 50}};
  const int strides[] = {2, 4, 5, 9, 14, 16, 17};
  const int counts[] = {1, 3, 4, 5, 8, 12, 15, 16, 17, 31, 40, PointWrites::kBatch};
  std::vector<Path> paths = {&PointWrites::CollectPlain};
  if (PointWrites::WideAvailable()) {
    paths.push_back(&PointWrites::CollectWide);
  }
  lib3d_test::Lcg random(2024);
  for (const Rect& rect : rects) {
    ClipRect = rect;
    const PointWrites batches;
    for (const int stride : strides) {
      for (const int n : counts) {
        for (const int first : {0, 7}) {
          SCOPED_TRACE(::testing::Message() << rect.left << "," << rect.top << " stride " << stride
                                            << " n " << n << " from " << first);
          const std::vector<uint8_t> entries = Entries(random, rect, first + n, stride);
          const PointList list{entries.data(), static_cast<int16_t>(first + n),
                               static_cast<int16_t>(stride)};
          const Expected want = WritesOfEach(entries, stride, first, n, rect);
          for (const Path path : paths) {
            PointWrites::WriteList writes;
            MaskedWriter::Span span{1, 1};
            const int count = (batches.*path)(list, first, n, writes, span);
            EXPECT_EQ(std::vector<uint32_t>(writes.begin(), writes.begin() + count), want.writes);
            EXPECT_EQ(span.first, want.span.first);
            EXPECT_EQ(span.count, want.span.count);
          }
        }
      }
    }
  }
  ClipRect = {0, 0, 639, 349};
}

}  // namespace
}  // namespace lib3d
