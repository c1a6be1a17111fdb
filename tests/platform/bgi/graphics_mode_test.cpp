/*
 * Checks how the kernel enters and leaves graphics mode, switches pages and sets the palette. The
 * mode tests start outside graphics mode and enter it themselves, while the page and palette tests
 * start inside it. Results are compared with the kernel's answers, the recording host's counters
 * and the state of the VGA card. An error stays until graphresult reads it, so each read also
 * prepares the next check.
 */
#include <cstring>

#include "platform/pc/memory.h"
#include "platform/pc/ports.h"
#include "tests/platform/bgi/kernel_fixture.h"

namespace bgi_test {
namespace {

using GraphicsModeTest = KernelTest;

// An image is accepted only where it belongs: the driver's image is refused as a font, and bytes
// that merely spell a driver's name are refused as either. A refusal returns a negative number and
// also leaves an error for graphresult.
TEST_F(GraphicsModeTest, RegistersOnlyTheLinkedInImages) {
  static const unsigned char kOtherImage[] = "EGAVGA.BGI";
  EXPECT_EQ(bgi::registerbgidriver(bgi::EGAVGA_driver), bgi::VGA);
  EXPECT_EQ(bgi::registerbgifont(bgi::small_font), bgi::SMALL_FONT);
  EXPECT_LT(bgi::registerbgidriver(kOtherImage), 0);
  EXPECT_LT(bgi::registerbgifont(kOtherImage), 0);
  EXPECT_LT(bgi::registerbgifont(bgi::EGAVGA_driver), 0);
  EXPECT_LT(bgi::graphresult(), 0);
}

TEST_F(GraphicsModeTest, EntersTheModeWithClearedPagesAndClassicDefaults) {
  // Puts marks on both pages for the mode set to clear; segment 0xA800 is page 1. 256 bytes at 80
  // a row reach into row 3, hence the boxes over rows 0 to 3.
  for (uint16_t offset = 0; offset < 0x100; ++offset) {
    pc::pokeb(0xA000, offset, 0x5A);
    pc::pokeb(0xA800, offset, 0xA5);
  }
  EnterGraphics();
  EXPECT_EQ(host_.opened, 1);
  EXPECT_EQ(InkBox(0, {0, 0, 639, 3}), bgi::Rect{});
  EXPECT_EQ(InkBox(1, {0, 0, 639, 3}), bgi::Rect{});
  EXPECT_EQ(pc::TheMachine().vga().DisplayStart(), 0);

  EXPECT_EQ(bgi::getgraphmode(), bgi::VGAMED);
  // Only the nine characters of the resolution are compared; the rest of the name is free.
  EXPECT_EQ(std::strncmp(bgi::getmodename(bgi::getgraphmode()), "640 x 350", 9), 0);
  EXPECT_EQ(bgi::getmaxx(), 639);
  EXPECT_EQ(bgi::getmaxy(), 349);
  int xasp = 0, yasp = 0;
  bgi::getaspectratio(&xasp, &yasp);
  EXPECT_EQ(xasp, 7750);
  EXPECT_EQ(yasp, 10000);

  EXPECT_EQ(bgi::getcolor(), 15);
  bgi::textsettingstype text{};
  bgi::gettextsettings(&text);
  EXPECT_EQ(text.font, bgi::DEFAULT_FONT);
  EXPECT_EQ(text.direction, bgi::HORIZ_DIR);
  EXPECT_EQ(text.charsize, 1);
  EXPECT_EQ(text.horiz, bgi::LEFT_TEXT);
  EXPECT_EQ(text.vert, bgi::TOP_TEXT);

  bgi::palettetype palette{};
  bgi::getpalette(&palette);
  // Entries do not simply name the register of their own number: 6 names 20, and 8 to 15 name 56
  // to 63.
  const signed char kEgaDefault[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  EXPECT_EQ(palette.size, 16);
  EXPECT_EQ(std::memcmp(palette.colors, kEgaDefault, sizeof kEgaDefault), 0);

  // Default fill: solid in the maximum colour, over the whole screen.
  bgi::bar(0, 0, 639, 349);
  EXPECT_EQ(PixelAt(0, 0, 0), 15);
  EXPECT_EQ(PixelAt(0, 639, 349), 15);
}

// With DETECT the mode passed in does not count: 0 is overwritten with the mode chosen.
TEST_F(GraphicsModeTest, DetectChoosesTheTwoPageVgaMode) {
  int driver = bgi::DETECT;
  int mode = 0;
  bgi::initgraph(&driver, &mode, "");
  EXPECT_EQ(bgi::graphresult(), bgi::grOk);
  EXPECT_EQ(driver, bgi::VGA);
  EXPECT_EQ(mode, bgi::VGAMED);
}

// The error is reported twice, through graphresult and in the caller's driver variable, which
// therefore has to be set again for each case.
TEST_F(GraphicsModeTest, RefusesWhatItCannotEnter) {
  struct Case {
    int driver, mode;
    bool display;
    int error;
  };
  const Case kCases[] = {
      {bgi::VGA, bgi::VGAHI, true, bgi::grInvalidMode},
      {bgi::VGA, bgi::VGALO, true, bgi::grInvalidMode},
      {3, 0, true, bgi::grInvalidDriver},
      {bgi::VGA, bgi::VGAMED, false, bgi::grNotDetected},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.error);
    // Only the last case takes the display away; its driver and mode are valid, so the refusal can
    // come from the host alone.
    host_.display_available = c.display;
    int driver = c.driver;
    int mode = c.mode;
    bgi::initgraph(&driver, &mode, "");
    EXPECT_EQ(bgi::graphresult(), c.error);
    EXPECT_EQ(bgi::graphresult(), bgi::grOk);  // reading clears it
    EXPECT_EQ(driver, c.error);
    // Graphics mode was not entered: drawing is refused, nothing is closed.
    bgi::bar(0, 0, 10, 10);
    EXPECT_EQ(bgi::graphresult(), bgi::grNoInitGraph);
    EXPECT_EQ(PixelAt(0, 0, 0), 0);
    bgi::closegraph();
    EXPECT_EQ(host_.closed, 0);
  }
}

// Closing without an open mode does nothing, and neither does closing twice; the fixture relies on
// this, as it closes after every test. The pixel is drawn on page 1, so the 9 proves that the host
// receives the page on show and not page 0.
TEST_F(GraphicsModeTest, ClosingHandsTheShownPageToTheHostOnce) {
  bgi::closegraph();
  EXPECT_EQ(host_.closed, 0);
  EnterGraphics();
  bgi::setactivepage(1);
  bgi::putpixel(0, 0, 9);
  bgi::setvisualpage(1);
  bgi::closegraph();
  EXPECT_EQ(host_.closed, 1);
  EXPECT_EQ(host_.last_closed_pixel, 9);
  bgi::closegraph();
  EXPECT_EQ(host_.closed, 1);
}

using PageTest = GraphicsTest;

// Each page gets its own column, so a pixel drawn on the wrong page would be seen at a place that
// must be 0.
TEST_F(PageTest, ActivePageSelectsTheSegmentDrawnAt) {
  for (int page = 0; page < 2; ++page) {
    SCOPED_TRACE(page);
    bgi::setactivepage(page);
    bgi::putpixel(8 + page, 1, 12);
    EXPECT_EQ(PixelAt(page, 8 + page, 1), 12);
    EXPECT_EQ(PixelAt(1 - page, 8 + page, 1), 0);
    // The program's own addressing of that page finds it: colour 12 sets
    // plane 2, read through read map select.
    pc::outport(0x3CE, 0x0204);
    // Row 1 starts at byte 80, and x 8 or 9 lies in byte 81. The pixel is bit 0x80 on page 0 and
    // 0x40 on page 1.
    EXPECT_EQ(pc::peekb(static_cast<uint16_t>(0xA000 + page * 0x800), 81), 0x80 >> page);
    pc::outport(0x3CE, 0x0004);
    EXPECT_EQ(bgi::getpixel(8 + page, 1), 12u);
  }
}

// `frames` is a running total. Choosing the page already on show adds none, not even on the first
// step after entering the mode, and the refused page 2 changes neither the start address nor the
// count.
TEST_F(PageTest, VisualPageShowsAFrameOnlyWhenThePageChanges) {
  const struct {
    int page;
    uint16_t start;
    int frames;
  } kSteps[] = {{0, 0x0000, 0}, {1, 0x8000, 1}, {1, 0x8000, 1}, {0, 0x0000, 2}, {2, 0x0000, 2}};
  for (const auto& step : kSteps) {
    bgi::setvisualpage(step.page);
    EXPECT_EQ(pc::TheMachine().vga().DisplayStart(), step.start);
    EXPECT_EQ(host_.frames, step.frames);
  }
  EXPECT_EQ(bgi::graphresult(), bgi::grError);  // page 2 was refused
}

using PaletteTest = GraphicsTest;

// Takes the colour from the scanned-out picture, so it passes through both the palette entry and
// the DAC register that the entry names.
host::Rgb ShownColour(int colour) {
  host::Picture picture;
  pc::TheMachine().vga().ScanOut(picture);
  return picture.colours[colour];
}

// Entry 3 keeps its default 3, where the formula would have given 60.
TEST_F(PaletteTest, AllPaletteKeepsEntriesOfMinusOne) {
  bgi::palettetype palette{};
  palette.size = 16;
  for (int i = 0; i < 16; ++i) palette.colors[i] = static_cast<signed char>(i == 3 ? -1 : 63 - i);
  bgi::setallpalette(&palette);
  bgi::palettetype read{};
  bgi::getpalette(&read);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(read.colors[i], i == 3 ? 3 : 63 - i) << i;
  EXPECT_EQ(ShownColour(0), (host::Rgb{255, 255, 255}));  // entry 0 now names DAC 63
  EXPECT_EQ(ShownColour(3), (host::Rgb{0, 170, 170}));    // still cyan
}

// setrgbpalette takes a DAC register and not a colour number, so colour 5 changes only because it
// was first pointed at register 40. Widened, 63 gives 252 + 3 = 255, 32 gives 128 + 2 = 130, and 1
// gives 4.
TEST_F(PaletteTest, RgbPaletteChangesTheRegisterAnEntryNames) {
  bgi::setpalette(5, 40);
  bgi::setrgbpalette(40, 63, 32, 1);
  // 6-bit components widen as (v << 2) | (v >> 4).
  EXPECT_EQ(ShownColour(5), (host::Rgb{255, 130, 4}));
  // Registers end at 255, so 256 is the first number refused.
  bgi::setrgbpalette(256, 0, 0, 0);
  EXPECT_EQ(bgi::graphresult(), bgi::grError);
}

// Spoils one DAC register and one palette entry, since a mode set has to restore both tables:
// colour 1 must name register 1 again, and register 7 must get its grey back.
TEST_F(PaletteTest, ModeSetRestoresTheEgaColours) {
  bgi::setrgbpalette(7, 0, 0, 0);
  bgi::setpalette(1, 0);
  bgi::closegraph();
  EnterGraphics();
  EXPECT_EQ(ShownColour(1), (host::Rgb{0, 0, 170}));
  EXPECT_EQ(ShownColour(7), (host::Rgb{170, 170, 170}));
}

}  // namespace
}  // namespace bgi_test
