#include "platform/bgi/small_font.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using bgi::font::Glyph;

TEST(SmallFont, HasEveryPrintableCharacterAndNoOther) {
  for (int c = 0; c < 256; ++c) {
    const bool printable = c >= 32 && c <= 126;
    EXPECT_EQ(bgi::font::SmallFontGlyph(static_cast<unsigned char>(c)) != nullptr, printable) << c;
  }
}

// The notation is easy to mistype: every point must be two digits, and every
// point must lie in the glyph's cell, below its top room, with its last
// column left blank.
TEST(SmallFont, StrokesAreWellFormedAndInsideTheCell) {
  for (int c = 32; c <= 126; ++c) {
    const Glyph& glyph = *bgi::font::SmallFontGlyph(static_cast<unsigned char>(c));
    SCOPED_TRACE(static_cast<char>(c));
    for (const char* s = glyph.strokes; *s != '\0';) {
      if (*s == ' ') {
        ++s;
        continue;
      }
      size_t run = std::strcspn(s, " ");
      EXPECT_EQ(run % 2, 0u);
      for (const char* p = s; p < s + run; ++p) EXPECT_TRUE(std::isdigit(*p));
      s += run;
    }
    bgi::font::ForEachSegment(glyph, [&](bgi::font::Point from, bgi::font::Point to) {
      for (const auto& p : {from, to}) {
        EXPECT_LE(p.x, glyph.advance - 2);
        EXPECT_GE(p.y, bgi::font::kTopRoom);
        EXPECT_LT(p.y, bgi::font::kCellHeight);
      }
    });
  }
}

// Rows come out in cell units: the written row plus the 3-row top room.
TEST(SmallFont, PolylinesBecomeConnectedSegmentsAndSingleDotsBelowTheTopRoom) {
  const Glyph kGlyph{6, "000646 26"};
  std::vector<std::pair<int, int>> seen;
  bgi::font::ForEachSegment(kGlyph, [&](bgi::font::Point from, bgi::font::Point to) {
    seen.emplace_back(from.x * 10 + from.y, to.x * 10 + to.y);
  });
  const std::vector<std::pair<int, int>> kExpected = {{3, 9}, {9, 49}, {29, 29}};
  EXPECT_EQ(seen, kExpected);
}

}  // namespace
