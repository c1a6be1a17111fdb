#include "saver/scene/text_block.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scene_fixture.h"
#include "tests/saver/lib3d/lib3d_fixture.h"

namespace scene_test {
namespace {

using lib3d_test::PixelAt;
using scene::LineWidth;
using scene::TextBlock;
using scene::TextLine;
using Dot = std::pair<int16_t, int16_t>;

TEST(LineWidth, SumsTheGlyphsAndTheSpacingBetweenThem) {
  struct Case {
    const char* text;
    int16_t columnStep;
    int32_t width;
  };
  const Case cases[] = {
      {"A.", 16, (15 + 4 + 3) * 16},  // 352
      {"", 16, 0},
      {".", 16, 3 * 16},
      {"   ", 16, 2 * 8 * 16},  // a space has no width, only its spacing
      {"Il", 10, (3 + 4 + 3) * 10},
      // Each product is taken in 16 bits: 19 x 2000 = 38000 reads -27536.
      {"X", 2000, 38000 - 65536},
  };
  for (const Case& c : cases) {
    TextLine line;
    line.text = c.text;
    line.columnStep = c.columnStep;
    EXPECT_EQ(LineWidth(line), c.width) << '"' << c.text << '"';
  }
}

class TextBlockTest : public SceneFixture {
 protected:
  void SetUp() override {
    BuildScene();
    block = std::make_unique<TextBlock>(viewer(), graphics(), 14, 2000);
  }

  // The eye 1900 above the ground at z = -860, looking south past the
  // flock, and a word on the ground ahead of it.
  void BuildInView() {
    viewer().SetPosition(-350, 1900, -860);
    viewer().SetTarget(0, 800, 30);
    viewer().AimAtTarget();
    viewer().UpdateMatrix();
    TextLine line;
    line.text = "Moon";
    line.x = scene::kCentreOnX;
    line.z = 2000;
    Build(line, 0);
  }

  // (x, z) of each dot in use.
  std::vector<Dot> Dots() const {
    std::vector<Dot> dots;
    for (int16_t i = 0; i < block->count; ++i) {
      dots.emplace_back(block->dot(i).position.x, block->dot(i).position.z);
    }
    return dots;
  }

  // Three lines, the first as given, the others empty.
  void Build(const TextLine& first, int32_t shift) {
    lines[0] = first;
    lines[1].text = lines[2].text = "";
    block->BuildText(lines, shift);
  }

  std::unique_ptr<TextBlock> block;
  TextLine lines[3];
};

// The full stop's four dots are at columns 0 and 2 of rows 9 and 10.
TEST_F(TextBlockTest, AddGlyphTurnsTheGlyphAndThePenWithTheOrientation) {
  struct Case {
    int16_t orientation;
    int32_t penX, penZ;
    std::vector<Dot> dots;
    int32_t nextX, nextZ;
  };
  const Case cases[] = {
      {0, 1000, 2000, {{1000, 2288}, {1032, 2288}, {1000, 2320}, {1032, 2320}}, 1112, 2000},
      {1, 1000, 2000, {{1288, 2000}, {1288, 1968}, {1320, 2000}, {1320, 1968}}, 1000, 1888},
      {2, 1000, 2000, {{1000, 1712}, {968, 1712}, {1000, 1680}, {968, 1680}}, 888, 2000},
      {3, 1000, 2000, {{712, 2000}, {712, 2032}, {680, 2000}, {680, 2032}}, 1000, 2112},
      // Only the pen's low 16 bits enter the dots, and they wrap there; the
      // pen itself moves on in 32 bits.
      {0,
       65536 + 32760,
       -65536 + 100,
       {{32760, 388}, {-32744, 388}, {32760, 420}, {-32744, 420}},
       65536 + 32872,
       -65536 + 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    TextLine line;
    line.orientation = c.orientation;
    block->count = 0;
    block->pen = {c.penX, 0, c.penZ};
    block->AddGlyph(line, '.');
    EXPECT_EQ(Dots(), c.dots);
    EXPECT_EQ(block->pen.x, c.nextX);
    EXPECT_EQ(block->pen.z, c.nextZ);
  }
}

TEST_F(TextBlockTest, SpacesAddNoDotsAndAdvanceEightColumnsEach) {
  TextLine line;
  block->pen = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    block->AddGlyph(line, ' ');
  }
  EXPECT_EQ(block->count, 0);
  EXPECT_EQ(block->pen.x, 3 * 8 * 16);
}

TEST_F(TextBlockTest, BuildTextCentresMarkedLinesRoundTheShift) {
  struct Case {
    int16_t orientation;
    int32_t x, z;  // as laid out
    int32_t shift;
    int32_t builtX, builtZ;
  };
  const Case cases[] = {
      {0, scene::kCentreOnX, 500, 0, -176, 500},
      {0, scene::kCentreOnX, 500, 100, -76, 500},
      {2, scene::kCentreOnX, 500, 100, 276, 500},
      {1, 500, scene::kCentreOnZ, 100, 500, 276},
      {3, 500, scene::kCentreOnZ, 100, 500, -76},
      {0, 123, 456, 100, 123, 456},  // no marker: kept
      // A marker on the other axis is not one for this orientation.
      {1, scene::kCentreOnX, 456, 0, scene::kCentreOnX, 456},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    TextLine line;
    line.text = "A.";
    line.orientation = c.orientation;
    line.x = c.x;
    line.z = c.z;
    Build(line, c.shift);
    EXPECT_EQ(lines[0].x, c.builtX);
    EXPECT_EQ(lines[0].z, c.builtZ);
  }
  // The last build's dots: A's 43 and the full stop's 4, from the resolved start.
  EXPECT_EQ(block->count, 47);
  EXPECT_EQ(block->dot(0).position.x,
            static_cast<int16_t>(scene::kCentreOnX + 32));  // row 1, column 7
  EXPECT_EQ(block->dot(0).position.z, 456 - 7 * 16);
}

TEST_F(TextBlockTest, BuildTextStartsBlackInAStrongRandomColour) {
  TextLine line;
  line.text = "Night";
  for (int build = 0; build < 20; ++build) {
    block->lightness = 0.7;
    block->fadeStep = 1;
    Build(line, 0);
    EXPECT_EQ(block->visible, 1);
    EXPECT_EQ(block->lightness, 0.0);
    EXPECT_EQ(block->fadeStep, 0.05);
    EXPECT_GE(block->hue, 0.0);
    EXPECT_LE(block->hue, 0.99);
    EXPECT_GE(block->saturation, 0.8);
    EXPECT_LE(block->saturation, 0.99 + 1e-9);
  }
}

// Pixels of colour `colour` at the screen points of the drawing page.
int PixelsOfColour(const TextBlock& block, int page, uint8_t colour) {
  int n = 0;
  for (int16_t i = 0; i < block.count; ++i) {
    const lib3d::ScreenPoint& p = block.dot(i).page[page];
    if (p.x >= 0 && p.x < 640 && p.y >= 0 && p.y < 350) {
      n += PixelAt(page, p.x, p.y) == colour;
    }
  }
  return n;
}

TEST_F(TextBlockTest, DrawsInColourThreeOrBlackAndErasesWhatItDrew) {
  BuildInView();
  const int page = graphics().activePage;
  block->DrawText(0);  // nothing drawn yet: nothing to erase
  block->DrawText(1);
  EXPECT_EQ(block->drawn[page], 1);
  const int shown = PixelsOfColour(*block, page, 3);
  EXPECT_GT(shown, 100);
  block->black = 1;
  block->DrawText(1);
  EXPECT_EQ(PixelsOfColour(*block, page, 3), 0);
  block->black = 0;
  block->DrawText(1);
  EXPECT_EQ(PixelsOfColour(*block, page, 3), shown);
  block->DrawText(0);
  EXPECT_EQ(block->drawn[page], 0);
  EXPECT_EQ(PixelsOfColour(*block, page, 3), 0);
  EXPECT_EQ(PixelsOfColour(*block, 1 - page, 3), 0);
}

TEST_F(TextBlockTest, AnyDotOnScreenLooksAtThePreviousFramesProjection) {
  BuildInView();
  block->DrawText(1);  // in view on this page
  graphics().FlipActivePage();
  EXPECT_EQ(block->AnyDotOnScreen(), 1);
  block->MoveText(-8000);  // behind the eye
  block->DrawText(1);
  EXPECT_EQ(block->AnyDotOnScreen(), 1);  // the page drawn before still had it
  graphics().FlipActivePage();
  EXPECT_EQ(block->AnyDotOnScreen(), 0);
}

TEST_F(TextBlockTest, MoveTextMovesTheUsedDotsInSixteenBits) {
  TextLine line;
  line.text = ".";
  line.z = 32000;
  block->MoveText(100);  // nothing built yet: nothing moves
  EXPECT_EQ(block->dot(0).position.z, 0);
  Build(line, 0);
  const int16_t z = block->dot(3).position.z;  // row 10: 32320
  block->MoveText(500);
  EXPECT_EQ(block->dot(3).position.z, static_cast<int16_t>(z + 500));
  EXPECT_LT(block->dot(3).position.z, 0);
  EXPECT_EQ(block->dot(4).position.z, 0);  // beyond the count
}

}  // namespace
}  // namespace scene_test
