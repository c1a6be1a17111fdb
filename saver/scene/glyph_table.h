// The dot font of the ground text: 96 glyphs for the character codes 32 to
// 127, each up to 32 columns wide and 14 rows high. Strokes are dotted like
// the ground lights: a vertical stroke is two columns of dots with an empty
// one between them, and the dots of a row stand two columns apart.
#pragma once

#include <array>
#include <cstdint>

namespace scene {

inline constexpr int kGlyphRows = 14;
inline constexpr int kFirstGlyphCode = 32;
inline constexpr int kGlyphCount = 96;

struct Glyph {
  uint8_t width = 0;     // columns used, 0..32
  uint8_t spacing = 0;   // empty columns added after the glyph when advancing
  int16_t dotCount = 0;  // set bits among the first width columns of the rows
  // Row 0 at the top; bit 31 is column 0, bit 30 column 1, and so on.
  std::array<uint32_t, kGlyphRows> rows{};
};
static_assert(sizeof(Glyph) == 60);

// Entry code - 32 is the glyph of character code `code`.
extern const std::array<Glyph, kGlyphCount> GlyphTable;

// The glyph of a character code; a code outside 32..127 has none and gets
// an empty glyph that neither draws nor advances.
const Glyph& GlyphFor(uint8_t code);

// Whether column c (0 = leftmost) of row r of the glyph holds a dot.
constexpr bool HasDot(const Glyph& glyph, int r, int c) {
  return (glyph.rows[r] >> (31 - c) & 1) != 0;
}

}  // namespace scene
