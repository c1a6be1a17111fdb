#include <string>

#include "tests/platform/bgi/kernel_fixture.h"

namespace bgi_test {
namespace {

class TextTest : public GraphicsTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, GetParam());
  }
  // Draws `text` at (x, y) on a cleared screen and returns the box of its ink.
  static bgi::Rect Draw(const std::string& text, int x, int y) {
    bgi::clearviewport();
    bgi::outtextxy(x, y, text.c_str());
    return InkBox(0, {x - 20, y - 20, x + 200, y + 40});
  }
};

TEST_P(TextTest, EveryCharacterInksInsideItsCellAndLeavesAGap) {
  constexpr int kX = 100, kY = 100;
  const int height = bgi::textheight("Hy");
  const int underscore = bgi::textwidth("_");
  for (int c = 33; c <= 126; ++c) {
    const std::string text(1, static_cast<char>(c));
    SCOPED_TRACE(text);
    const int width = bgi::textwidth(text.c_str());
    const bgi::Rect ink = Draw(text, kX, kY);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, kX);
    EXPECT_LE(ink.right, kX + width - 2);  // the last column stays blank
    EXPECT_GE(ink.top, kY);
    EXPECT_LE(ink.bottom, kY + height - 1);
    // A background box of n underscores covers any n characters.
    EXPECT_LE(width, underscore);
  }
  EXPECT_TRUE(Draw(" ", kX, kY).Empty());
}

TEST_P(TextTest, TextIsLeftAndTopJustifiedAtThePosition) {
  const bgi::Rect ink = Draw("Hy", 37, 61);
  EXPECT_EQ(ink.left, 37);
  EXPECT_EQ(ink.top, 61);
  EXPECT_EQ(ink.bottom, 61 + bgi::textheight("Hy") - 1);  // the descender fills the cell
}

TEST_P(TextTest, WidthIsTheSumOfTheAdvancesAndTheInkStaysInside) {
  const std::string kText = "Target Rate: 30 fps";
  int sum = 0;
  for (char c : kText) sum += bgi::textwidth(std::string(1, c).c_str());
  EXPECT_EQ(bgi::textwidth(kText.c_str()), sum);
  const bgi::Rect ink = Draw(kText, 10, 10);
  EXPECT_LE(ink.right, 10 + sum - 1);
  EXPECT_GT(ink.right, 10 + sum - bgi::textwidth("s"));  // the last character is where it belongs
}

TEST_P(TextTest, TextIsClippedToTheViewport) {
  bgi::setviewport(50, 40, 60, 45, 1);
  bgi::outtextxy(-3, -2, "WWWW");
  const bgi::Rect ink = InkBox(0, kWholeScreen);
  EXPECT_EQ(bgi::Intersect(ink, {50, 40, 60, 45}), ink);
  EXPECT_EQ(ink.left, 50);  // the text runs on over the edges
  EXPECT_EQ(ink.top, 40);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextTest, ::testing::Values(4, 5));

using TextStyleTest = GraphicsTest;

TEST_F(TextStyleTest, JustificationMovesTheCell) {
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 4);
  const int width = bgi::textwidth("HH");
  const int height = bgi::textheight("HH");
  bgi::settextjustify(bgi::RIGHT_TEXT, bgi::BOTTOM_TEXT);
  bgi::outtextxy(200, 100, "HH");
  const bgi::Rect ink = InkBox(0, kWholeScreen);
  EXPECT_EQ(ink.left, 200 - width);
  EXPECT_EQ(ink.top, 100 - (height - 1));
}

TEST_F(TextStyleTest, RefusedStylesKeepThePresentOne) {
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 5);
  const int kRefused[][3] = {{1, 0, 4}, {bgi::SMALL_FONT, bgi::VERT_DIR, 4}, {2, 0, 0}, {2, 0, 11}};
  for (const auto& style : kRefused) {
    bgi::settextstyle(style[0], style[1], style[2]);
    EXPECT_LT(bgi::graphresult(), 0);
  }
  bgi::textsettingstype text{};
  bgi::gettextsettings(&text);
  EXPECT_EQ(text.font, bgi::SMALL_FONT);
  EXPECT_EQ(text.direction, bgi::HORIZ_DIR);
  EXPECT_EQ(text.charsize, 5);
}

TEST_F(TextStyleTest, DefaultFontHasEightByEightCellsAndIsNotDrawn) {
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 2);
  EXPECT_EQ(bgi::textwidth("abc"), 48);
  EXPECT_EQ(bgi::textheight("abc"), 16);
  bgi::outtextxy(0, 0, "abc");
  EXPECT_TRUE(InkBox(0, {0, 0, 60, 20}).Empty());
}

// The overlay and the password prompts place texts at fixed positions, laid
// out for this font at size 4: these are the places where a wider or taller
// font would collide.
TEST_F(TextStyleTest, SizeFourFitsTheOverlayAndPromptLayout) {
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 4);
  const int underscore = bgi::textwidth("_");
  const int height = bgi::textheight("Hy");

  // Texts that must end before a position (the start of the next item's box).
  const struct {
    int x;
    const char* text;
    int limit;
  } kEndsBefore[] = {
      {142, "Brightness", 209},
      {142, "Bird Speed", 209},
      {142, "Zoom Angle", 209},
      {254, "Ground", 296},
      {394, "Birds", 435},
      {394, "Ground Views", 471},
      {510, "Ground Text", 581},
      {0, "KEYBOARD COMMANDS", 125},
      {30, "Move Farther", 137},
      {160, "Reset All Options", 280},
      {315, "Less Brightness", 452},
      {475, "Ground Views On/Off", 640},
      {474, "Run at <n> frames per second", 640},
      {474, "Sense COM Ports  1=Yes, 0=No", 640},
      {474, "Quit on Any Non-Command Key", 640},
      {439, "-K0", 462},
  };
  for (const auto& item : kEndsBefore) {
    EXPECT_LE(item.x + bgi::textwidth(item.text), item.limit) << item.text;
  }

  // The unit name of "East        feet" comes after the 5-character value
  // box at x = 50.
  for (const char* label : {"East        ", "North       ", "Elev        ", "Bird        "}) {
    EXPECT_GT(13 + bgi::textwidth(label), 49 + 5 * underscore) << label;
  }

  // The "xx" of "Target Rate: xx fps" lies inside the box of the 2-character
  // rate drawn over it at x = 329.
  for (const char* label : {"Target Rate: ", "Actual Rate: "}) {
    const int xx = 254 + bgi::textwidth(label);
    EXPECT_GE(xx, 328) << label;
    EXPECT_LE(xx + bgi::textwidth("xx") - 2, 328 + 2 * underscore) << label;
  }

  // A line's background box (y .. y + height) stays clear of the line below:
  // 12 pixels apart in the overlay, 10 between a prompt and its entry.
  EXPECT_LT(height, 10);
}

}  // namespace
}  // namespace bgi_test
