/*
 * Draws bars, lines, pixels and text through the kernel and checks the outcome in the video planes
 * themselves, so a fault in the kernel's own reading cannot hide one in its drawing. Each test
 * starts on a fresh machine already in graphics mode, with page 0 active, colour 15 and a solid
 * fill. The area checks compare a whole page with one rectangle, so a later step must first erase
 * or cover what an earlier one drew. The last test runs the calls in sequence and looks at the VGA
 * registers after each.
 */
#include <functional>
#include <string>
#include <utility>

#include "platform/pc/ports.h"
#include "tests/platform/bgi/kernel_fixture.h"

namespace bgi_test {
namespace {

using DrawingTest = GraphicsTest;

// Every pixel of the screen is `inside` within `r` and `outside` elsewhere.
void ExpectFilled(int page, const bgi::Rect& r, uint8_t inside, uint8_t outside) {
  // Mismatches are counted, so a wrong picture gives one failure and not up to 224000. The
  // rectangle's right and bottom edges belong to it.
  int wrong = 0;
  for (int y = 0; y <= 349; ++y) {
    for (int x = 0; x <= 639; ++x) {
      if (PixelAt(page, x, y) != (r.Contains(x, y) ? inside : outside)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The drawing colour 4 differs from the fill colour 2, so an outline would show up as wrong
// pixels.
TEST_F(DrawingTest, BarFillsBothCornersWithoutOutline) {
  bgi::setcolor(4);
  bgi::setfillstyle(bgi::SOLID_FILL, 2);
  bgi::bar(30, 40, 9, 20);  // corners in either order
  ExpectFilled(0, {9, 20, 30, 40}, 2, 0);
  // An empty fill paints colour 0 whatever colour is given with it. It clears all but a frame one
  // pixel wide, so the outer box stays the same while the inner one is empty.
  bgi::setfillstyle(bgi::EMPTY_FILL, 7);
  bgi::bar(10, 21, 29, 39);
  EXPECT_EQ(InkBox(0, kWholeScreen), (bgi::Rect{9, 20, 30, 40}));
  EXPECT_EQ(InkBox(0, {10, 21, 29, 39}), bgi::Rect{});
}

TEST_F(DrawingTest, ViewportMakesDrawingRelativeAndClipped) {
  // Neither side falls on a byte boundary (101 = 12 * 8 + 5, 203 = 25 * 8 + 3), so both edges need
  // part of a byte.
  const bgi::Rect kView{101, 50, 203, 99};
  bgi::setviewport(kView.left, kView.top, kView.right, kView.bottom, 1);
  bgi::setfillstyle(bgi::SOLID_FILL, 3);
  bgi::bar(-20, -20, 1000, 1000);
  ExpectFilled(0, kView, 3, 0);

  // Erases the bar so that single pixels can be told apart. Viewport (0, 0) is screen (101, 50);
  // (-1, 0) would be (100, 50) and is clipped. getpixel uses the same origin.
  bgi::setfillstyle(bgi::SOLID_FILL, 0);
  bgi::bar(0, 0, 1000, 1000);
  bgi::putpixel(0, 0, 5);
  bgi::putpixel(-1, 0, 5);
  EXPECT_EQ(PixelAt(0, 101, 50), 5);
  EXPECT_EQ(PixelAt(0, 100, 50), 0);
  EXPECT_EQ(bgi::getpixel(0, 0), 5u);

  // The pixel has to go, since the next check allows nothing but the line. Row 10 becomes screen
  // row 60, and x is cut to 101..203.
  bgi::putpixel(0, 0, 0);
  bgi::setcolor(6);
  bgi::line(-50, 10, 500, 10);
  ExpectFilled(0, {101, 60, 203, 60}, 6, 0);
}

// The bar starts at 600 - 10 = 590 and 300 - 10 = 290, outside the viewport. Its far corner (700,
// 400) is still cut at the screen's edge.
TEST_F(DrawingTest, ViewportWithoutClippingStillMovesTheOrigin) {
  bgi::setviewport(600, 300, 639, 349, 0);
  bgi::setfillstyle(bgi::SOLID_FILL, 1);
  bgi::bar(-10, -10, 100, 100);
  ExpectFilled(0, {590, 290, 639, 349}, 1, 0);
}

// The fill colour stays 9, so the zeros cannot come from the current fill. Viewport corners are
// screen coordinates: setting the same ones again does not shift the area.
TEST_F(DrawingTest, ClearViewportClearsOnlyTheViewportToColourZero) {
  bgi::setfillstyle(bgi::SOLID_FILL, 9);
  bgi::bar(0, 0, 639, 349);
  for (int clip = 0; clip < 2; ++clip) {
    bgi::setviewport(0, 50, 639, 205, clip);
    bgi::clearviewport();
    ExpectFilled(0, {0, 50, 639, 205}, 0, 9);
  }
}

// Each graphresult call also clears the error, so every refusal has to raise its own. The closing
// bar then shows that the viewport, its clipping, the fill and the active page have survived.
TEST_F(DrawingTest, RefusedArgumentsChangeNothing) {
  bgi::setviewport(10, 10, 20, 20, 1);
  const std::function<void()> kRefused[] = {
      [] { bgi::setviewport(-1, 0, 10, 10, 1); },
      [] { bgi::setviewport(0, 0, 640, 10, 1); },
      [] { bgi::setviewport(5, 0, 4, 10, 1); },
      [] { bgi::setcolor(16); },
      [] { bgi::setfillstyle(3, 1); },
      [] { bgi::setfillstyle(bgi::SOLID_FILL, -1); },
      [] { bgi::setactivepage(2); },
  };
  for (const auto& refused : kRefused) {
    refused();
    EXPECT_EQ(bgi::graphresult(), bgi::grError);
  }
  bgi::bar(0, 0, 100, 100);
  ExpectFilled(0, {10, 10, 20, 20}, 15, 0);
}

// The state the kernel promises after every call, and expects on entry.
void ExpectSharedRegisterState(const std::string& call) {
  const pc::Vga& vga = pc::TheMachine().vga();
  SCOPED_TRACE(call);
  EXPECT_EQ(vga.GraphicsRegisterValue(pc::kGraphicsMode) & 0x03, 0);  // write mode 0
  EXPECT_EQ(vga.GraphicsRegisterValue(pc::kEnableSetReset), 0);
  EXPECT_EQ(vga.GraphicsRegisterValue(pc::kBitMask), 0xFF);
  EXPECT_EQ(vga.GraphicsRegisterValue(pc::kDataRotate), 0);  // replace, no rotation
  EXPECT_EQ(vga.SequencerRegisterValue(pc::kMapMask) & 0x0F, 0x0F);
}

// The order matters: initgraph must repair the foreign state first, page 1 is chosen before
// anything is drawn, and closegraph comes last because drawing is refused after it.
TEST_F(DrawingTest, EveryCallLeavesTheSharedRegisterState) {
  bgi::palettetype palette{};
  bgi::textsettingstype text{};
  int driver = bgi::VGA, mode = bgi::VGAMED, xasp = 0, yasp = 0;
  const std::pair<std::string, std::function<void()>> kCalls[] = {
      {"initgraph after a program left other state",
       [&] {
         // A word sent to the port carries the register index in its low byte and the value in its
         // high byte: 0x0205 puts 2 in register 5.
         pc::outport(0x3CE, 0x0205);  // write mode 2
         pc::outport(0x3CE, 0x0F01);
         pc::outport(0x3CE, 0x1803);  // XOR
         pc::outport(0x3CE, 0x0F08);
         pc::outport(0x3C4, 0x0302);
         bgi::initgraph(&driver, &mode, "");
       }},
      {"setactivepage", [] { bgi::setactivepage(1); }},
      {"setvisualpage", [] { bgi::setvisualpage(1); }},
      {"setviewport", [] { bgi::setviewport(3, 5, 630, 340, 1); }},
      {"clearviewport", [] { bgi::clearviewport(); }},
      {"setallpalette",
       [&] {
         bgi::getpalette(&palette);
         bgi::setallpalette(&palette);
       }},
      {"setpalette", [] { bgi::setpalette(2, 18); }},
      {"setrgbpalette", [] { bgi::setrgbpalette(18, 1, 2, 3); }},
      {"setcolor", [] { bgi::setcolor(13); }},
      {"setfillstyle", [] { bgi::setfillstyle(bgi::SOLID_FILL, 11); }},
      {"bar", [] { bgi::bar(1, 2, 77, 33); }},
      {"line", [] { bgi::line(0, 0, 99, 37); }},
      {"putpixel", [] { bgi::putpixel(7, 7, 9); }},
      {"getpixel", [] { bgi::getpixel(7, 7); }},
      {"settextstyle", [] { bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 4); }},
      {"settextjustify", [] { bgi::settextjustify(bgi::LEFT_TEXT, bgi::TOP_TEXT); }},
      {"gettextsettings", [&] { bgi::gettextsettings(&text); }},
      {"textwidth and textheight",
       [] {
         bgi::textwidth("Hy");
         bgi::textheight("Hy");
       }},
      {"outtextxy", [] { bgi::outtextxy(3, 1, "Moonglide 4.0"); }},
      {"mode queries",
       [&] {
         bgi::getgraphmode();
         bgi::getmodename(1);
         bgi::getaspectratio(&xasp, &yasp);
       }},
      {"graphresult", [] { bgi::graphresult(); }},
      {"closegraph", [] { bgi::closegraph(); }},
  };
  for (const auto& [name, call] : kCalls) {
    call();
    ExpectSharedRegisterState(name);
  }
  // Drawing went to page 1, moved by the viewport's origin (3, 5): the bar covers (4, 7) to (80,
  // 38). It can still be read after closegraph.
  EXPECT_NE(InkBox(1, {0, 0, 120, 40}), bgi::Rect{});  // the drawing calls did draw
}

}  // namespace
}  // namespace bgi_test
