#include <string>

#include "tests/platform/bgi/kernel_fixture.h"

namespace bgi_test {
namespace {

// A character size and the blank rows above the capitals that it gives.
struct SizeCase {
  int size;
  int top_room;
};

class TextTest : public GraphicsTest, public ::testing::WithParamInterface<SizeCase> {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, GetParam().size);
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
    EXPECT_GE(ink.top, kY + GetParam().top_room);
    EXPECT_LE(ink.bottom, kY + height - 1);
    // A background box of n underscores covers any n characters.
    EXPECT_LE(width, underscore);
  }
  EXPECT_TRUE(Draw(" ", kX, kY).Empty());
}

TEST_P(TextTest, TextIsLeftAndTopJustifiedAtThePosition) {
  const bgi::Rect ink = Draw("Hy", 37, 61);
  EXPECT_EQ(ink.left, 37);
  EXPECT_EQ(ink.top, 61 + GetParam().top_room);           // the capital starts below the room
  EXPECT_EQ(ink.bottom, 61 + bgi::textheight("Hy") - 1);  // the descender fills the cell
}

// The scene erases the screen's corner (0, 0)-(16, 2) every frame, where the
// status panel's first label starts at (13, 0): top text at y 0 keeps those
// rows blank, and every character starts below them.
TEST_P(TextTest, TopTextAtTheTopLeavesTheRoomRowsBlank) {
  std::string all;
  for (int c = 33; c <= 126; ++c) all += static_cast<char>(c);
  for (size_t start = 0; start < all.size(); start += 24) {
    const std::string part = all.substr(start, 24);
    SCOPED_TRACE(part);
    const bgi::Rect ink = Draw(part, 2, 0);
    EXPECT_GE(ink.top, GetParam().top_room);
  }
  const bgi::Rect east = Draw("East        feet", 13, 0);
  EXPECT_EQ(east.left, 13);
  EXPECT_EQ(east.top, GetParam().top_room);
  bgi::setfillstyle(bgi::SOLID_FILL, 0);
  bgi::bar(0, 0, 16, 2);
  EXPECT_EQ(InkBox(0, {0, 0, 16, 20}), Intersect(east, {0, 0, 16, 20}));  // the E stays whole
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
  bgi::outtextxy(-3, -2 - GetParam().top_room, "WWWW");
  const bgi::Rect ink = InkBox(0, kWholeScreen);
  EXPECT_EQ(bgi::Intersect(ink, {50, 40, 60, 45}), ink);
  EXPECT_EQ(ink.left, 50);  // the text runs on over the edges
  EXPECT_EQ(ink.top, 40);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextTest, ::testing::Values(SizeCase{4, 3}, SizeCase{5, 4}),
                         [](const ::testing::TestParamInfo<SizeCase>& size_case) {
                           return "Size" + std::to_string(size_case.param.size);
                         });

using TextStyleTest = GraphicsTest;

// Bottom text ends its cell, descenders included, at y; the cell's top room
// stays above the capitals.
TEST_F(TextStyleTest, JustificationMovesTheCell) {
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 4);
  const int width = bgi::textwidth("Hy");
  const int height = bgi::textheight("Hy");
  bgi::settextjustify(bgi::RIGHT_TEXT, bgi::BOTTOM_TEXT);
  bgi::outtextxy(200, 100, "Hy");
  const bgi::Rect ink = InkBox(0, kWholeScreen);
  EXPECT_EQ(ink.left, 200 - width);
  EXPECT_EQ(ink.top, 100 - (height - 1) + 3);
  EXPECT_EQ(ink.bottom, 100);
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
}

// Lines set one above the other: each line's background box (y .. y +
// height, filled before the text is drawn) must miss the other line's ink,
// and the two inks keep a blank row between them. The overlay's rows are 12
// apart (a half-line gap makes 18), a prompt sits 10 above its entry.
TEST_F(TextStyleTest, SizeFourStacksTheOverlayAndPromptLinesWithoutOverlap) {
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 4);
  const int height = bgi::textheight("Hy");
  const struct {
    const char* upper;
    int upper_y;
    const char* lower;
    int lower_y;
  } kStacked[] = {
      {"Target Rate: xx fps", 24, "Actual Rate: xx fps", 36},
      {"Quit if Any Key is pressed", 279, "Quit on Any Non-Command Key", 291},
      {"Run at <n> frames per second", 303, "Sense Mouse  1=Yes, 0=No", 315},
      {"KEYBOARD COMMANDS", 224, "Move Up", 236},
      {"Bird & View Up", 248, "Less Birds", 266},
      {"ENTER NEW PASSWORD AGAIN", 10, ".........................", 20},
      {"ENTER CURRENT PASSWORD", 10, "........", 20},
  };
  for (const auto& pair : kStacked) {
    SCOPED_TRACE(pair.upper);
    bgi::clearviewport();
    bgi::outtextxy(10, pair.upper_y, pair.upper);
    const bgi::Rect upper = InkBox(0, kWholeScreen);
    bgi::clearviewport();
    bgi::outtextxy(10, pair.lower_y, pair.lower);
    const bgi::Rect lower = InkBox(0, kWholeScreen);
    EXPECT_LT(upper.bottom + 1, lower.top);
    EXPECT_LT(upper.bottom, pair.lower_y);        // the lower box misses the upper ink
    EXPECT_GT(lower.top, pair.upper_y + height);  // the upper box misses the lower ink
  }
}

// The overlay's edges: the panel's last row (box and ink) ends above the
// scene band at y 50; the help columns' last rows, at 338 and 339, ink no
// lower than the screen's last row 349.
TEST_F(TextStyleTest, SizeFourKeepsTheOverlayEdgeRowsInside) {
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 4);
  EXPECT_LT(36 + bgi::textheight("Hy"), 50);
  const struct {
    const char* text;
    int y;
    int last_row;
  } kEdgeRows[] = {
      {"Moonglide 4.0", 36, 49},
      {"Target Rate: xx fps", 24, 49},
      {"More Brightness", 338, 349},
      {"Exit or Quit", 338, 349},
      {"Use Metric  1=Yes, 0=No", 339, 349},
  };
  for (const auto& row : kEdgeRows) {
    // Drawn at y 100, where the screen's edge clips nothing.
    bgi::clearviewport();
    bgi::outtextxy(10, 100, row.text);
    EXPECT_LE(InkBox(0, kWholeScreen).bottom - 100 + row.y, row.last_row) << row.text;
  }
}

}  // namespace
}  // namespace bgi_test
