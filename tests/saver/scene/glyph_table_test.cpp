/*
 * Checks the dot font's table for codes 32 to 127: each glyph's width, spacing and dot count, the
 * rows it uses, and two glyphs dot by dot. A glyph's rows are bit masks with the dots in the top
 * bits, and the tests read them both directly and through HasDot. The expected widths are written
 * out here independently of the table, so a change to the font has to be made in both places.
 */
#include "saver/scene/glyph_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>
#include <vector>

namespace scene_test {
namespace {

using scene::Glyph;
using scene::GlyphFor;
using scene::HasDot;
using scene::kGlyphRows;

// The widths the font is made to, by character.
std::map<char, int> ExpectedWidths() {
  // These 56 entries are the characters whose widths follow no common rule; the loops below add 10
  // digits, 14 capitals and 16 small letters.
  std::map<char, int> widths = {
      {' ', 0},  {'!', 3},  {'"', 9},  {'#', 17}, {'$', 16},  {'%', 17}, {'&', 16}, {'\'', 5},
      {'(', 9},  {')', 9},  {'*', 13}, {'+', 11}, {',', 5},   {'-', 13}, {'.', 3},  {'/', 17},
      {':', 5},  {';', 4},  {'<', 11}, {'=', 13}, {'>', 11},  {'?', 13}, {'@', 16}, {'A', 15},
      {'B', 14}, {'G', 15}, {'I', 3},  {'M', 17}, {'N', 16},  {'S', 14}, {'T', 15}, {'W', 17},
      {'X', 19}, {'Y', 19}, {'Z', 15}, {'[', 9},  {'\\', 17}, {']', 9},  {'^', 5},  {'_', 13},
      {'`', 4},  {'i', 3},  {'j', 9},  {'k', 11}, {'l', 3},   {'m', 15}, {'t', 7},  {'w', 19},
      {'x', 13}, {'y', 11}, {'z', 13}, {'{', 8},  {'|', 3},   {'}', 8},  {'~', 10}, {'\x7f', 11},
  };
  for (char c = '0'; c <= '9'; ++c) {
    widths[c] = c == '1' ? 7 : 13;
  }
  for (char c : std::string("CDEFHJKLOPQRUV")) {
    widths[c] = 13;
  }
  for (char c : std::string("abcdefghnopqrsuv")) {
    widths[c] = 11;
  }
  return widths;
}

TEST(GlyphTable, EveryGlyphHasItsWidthSpacingAndDotCount) {
  const std::map<char, int> widths = ExpectedWidths();
  // 56 + 10 + 14 + 16 = 96, one width for each code. A character entered twice or left out would
  // make the map smaller and stop the test here.
  ASSERT_EQ(widths.size(), 96u);
  for (const auto& [c, width] : widths) {
    SCOPED_TRACE(std::string("code ") + std::to_string(static_cast<int>(c)));
    const Glyph& glyph = GlyphFor(static_cast<uint8_t>(c));
    EXPECT_EQ(glyph.width, width);
    // The blank has no width, so its whole advance of 8 comes from its spacing.
    EXPECT_EQ(glyph.spacing, c == ' ' ? 8 : 4);
    int bits = 0;
    for (uint32_t row : glyph.rows) {
      // Nothing lies beyond the glyph's width.
      const uint32_t beyond = width == 0 ? ~0u : ~0u >> width;
      // For a width of 3 the mask is 0x1FFFFFFF, which leaves only bits 31 to 29 free to hold
      // dots.
      EXPECT_EQ(row & beyond, 0u);
      bits += std::popcount(row);
    }
    EXPECT_EQ(glyph.dotCount, bits);
    EXPECT_EQ(glyph.dotCount == 0, c == ' ');
  }
}

// The first and last rows holding a dot.
std::pair<int, int> RowsUsed(const Glyph& glyph) {
  // Both stay -1 for a glyph without dots, such as the blank.
  int first = -1, last = -1;
  for (int r = 0; r < kGlyphRows; ++r) {
    if (glyph.rows[r] != 0) {
      first = first < 0 ? r : first;
      last = r;
    }
  }
  return {first, last};
}

TEST(GlyphTable, CapitalsDigitsLowerCaseAndDescendersUseTheirRows) {
  struct Rows {
    std::string characters;
    int first, last;
  };
  // Rows count from 0 at the top. Capitals and digits stand on row 10, and descenders reach down
  // to row 13, the last one.
  const Rows cases[] = {
      {"ABCDEFGHIJKLMNOPRSTUVWXYZ0123456789", 1, 10},
      {"Q", 1, 12},  // its tail
      {"acemnorsuvwxz", 4, 10},
      {"gpqy", 4, 13},
      {"bdfhkl", 1, 10},
      {"t", 2, 10},
      {"j", 2, 13},
      {",", 9, 13},
      {"|", 1, 13},
  };
  for (const Rows& rows : cases) {
    for (char c : rows.characters) {
      SCOPED_TRACE(std::string(1, c));
      EXPECT_EQ(RowsUsed(GlyphFor(static_cast<uint8_t>(c))), std::make_pair(rows.first, rows.last));
    }
  }
}

// Draws the glyph as text through HasDot, so a comparison with a picture tests the column order of
// that function as well as the table.
std::vector<std::string> Picture(const Glyph& glyph) {
  std::vector<std::string> rows;
  for (int r = 0; r < kGlyphRows; ++r) {
    std::string row;
    for (int c = 0; c < glyph.width; ++c) {
      row += HasDot(glyph, r, c) ? '#' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(GlyphTable, CapitalAAndTheFullStopAreDrawnAsDesigned) {
  const std::vector<std::string> a = {
      "...............", ".......#.......", ".....#.#.#.....", "....#.#.#.#....", "...#.#...#.#...",
      "..#.#.....#.#..", ".#.#.#.#.#.#.#.", "#.#.#.#.#.#.#.#", "#.#.........#.#", "#.#.........#.#",
      "#.#.........#.#", "...............", "...............", "...............",
  };
  std::vector<std::string> fullStop(kGlyphRows, "...");
  fullStop[9] = fullStop[10] = "#.#";
  EXPECT_EQ(Picture(GlyphFor('A')), a);
  EXPECT_EQ(GlyphFor('A').dotCount, 43);
  EXPECT_EQ(Picture(GlyphFor('.')), fullStop);
  EXPECT_EQ(GlyphFor('.').dotCount, 4);
}

TEST(GlyphTable, DotsOfARowNeverTouch) {
  for (int code = 32; code < 128; ++code) {
    for (uint32_t row : GlyphFor(static_cast<uint8_t>(code)).rows) {
      // The shift binds tighter than the &. Two neighbouring dots overlap after it, as 11 & 110
      // gives 10, while dots with a gap do not: 101 & 1010 is 0.
      EXPECT_EQ(row & row << 1, 0u) << "code " << code;
    }
  }
}

TEST(GlyphTable, CodesOutsideTheTableHaveNoGlyph) {
  // Includes 31 and 128, the codes just outside either end of the table.
  for (int code : {0, 9, 31, 128, 200, 255}) {
    const Glyph& glyph = GlyphFor(static_cast<uint8_t>(code));
    EXPECT_EQ(glyph.width + glyph.spacing + glyph.dotCount, 0) << code;
  }
  // Comparing addresses shows that GlyphFor returns the table's own entry, at index code - 32.
  EXPECT_EQ(&GlyphFor(32), &scene::GlyphTable[0]);
  EXPECT_EQ(&GlyphFor(127), &scene::GlyphTable[95]);
}

}  // namespace
}  // namespace scene_test
