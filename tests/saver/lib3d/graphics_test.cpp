/*
 * Checks how the graphics object keeps the shared drawing state (DrawPage, ClipRect, ClipEdges,
 * Aspect) in step with its own page and viewport fields, and how its clearing and text calls show
 * in the planes. Flipping the active page moves the drawing segment, flipping the visual page
 * moves the display start, and both depend on doubleBuffer. Selecting a viewport derives the clip
 * columns that the drawing code uses. A last test covers the fatal exit.
 */
#include "saver/lib3d/graphics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/bgi/graphics.h"
#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/fatal.h"
#include "tests/saver/lib3d/lib3d_fixture.h"

namespace lib3d {
namespace {

using lib3d_test::PixelAt;

using GraphicsTest = lib3d_test::Lib3dTest;

TEST_F(GraphicsTest, OpenReadsTheModesFiguresIntoTheDrawingState) {
  Graphics graphics;
  graphics.Open(bgi::VGA, bgi::VGAMED, "");
  EXPECT_EQ(graphics.isOpen, 1);
  EXPECT_EQ(graphics.pageCount, 2);
  EXPECT_EQ(graphics.doubleBuffer, 0);  // until SetPageModes
  EXPECT_EQ(Aspect.xasp, 7750);
  EXPECT_EQ(Aspect.yasp, 10000);
  EXPECT_EQ(ClipRect.right, 639);
  EXPECT_EQ(ClipRect.bottom, 349);
  // Opening this second object makes it the one TheGraphics() returns, in place of the fixture's.
  EXPECT_EQ(&TheGraphics(), &graphics);
}

TEST_F(GraphicsTest, FlipActivePageAlternatesTheDrawingSegment) {
  EXPECT_EQ(DrawPage, kPage0Segment);
  graphics_->FlipActivePage();
  EXPECT_EQ(graphics_->activePage, 1);
  EXPECT_EQ(DrawPage, kPage1Segment);
  graphics_->FlipActivePage();
  EXPECT_EQ(graphics_->activePage, 0);
  EXPECT_EQ(DrawPage, kPage0Segment);
  graphics_->FlipVisualPage();
  EXPECT_EQ(graphics_->visualPage, 1);
  EXPECT_EQ(pc::TheMachine().vga().DisplayStart(), 0x8000);
}

TEST_F(GraphicsTest, WithoutDoubleBufferingPagesStayAndOnlyTheDrawnPageIsCleared) {
  // Both pages get the same pixel, so the checks below can tell which page a clear reached. Page 0
  // is left active.
  bgi::setactivepage(1);
  bgi::putpixel(3, 3, 9);
  bgi::setactivepage(0);
  bgi::putpixel(3, 3, 9);
  graphics_->doubleBuffer = 0;
  graphics_->FlipActivePage();
  graphics_->FlipVisualPage();
  EXPECT_EQ(graphics_->activePage, 0);
  EXPECT_EQ(graphics_->visualPage, 0);
  graphics_->ClearViewport();
  EXPECT_EQ(PixelAt(0, 3, 3), 0);
  EXPECT_EQ(PixelAt(1, 3, 3), 9);

  graphics_->doubleBuffer = 1;
  graphics_->ClearViewport();
  EXPECT_EQ(PixelAt(1, 3, 3), 0);
  // Clearing both pages must end on the page that was active before.
  EXPECT_EQ(graphics_->activePage, 0);
}

TEST_F(GraphicsTest, SelectViewportSetsClipRectangleAndEdgeColumns) {
  graphics_->DefineViewport(3, 100, 60, 205, 200, 1, 0);
  graphics_->DefineViewport(10, 1, 1, 2, 2, 0, 0);  // no such slot: ignored
  graphics_->SelectViewport(3);
  EXPECT_EQ(graphics_->currentViewport, 3);
  EXPECT_EQ(ClipRect.left, 100);
  EXPECT_EQ(ClipRect.top, 60);
  EXPECT_EQ(ClipRect.right, 205);
  EXPECT_EQ(ClipRect.bottom, 200);
  // 100 is byte 12, bit 4, so the mask is 0x80 >> 4 = 0x08; 205 is byte 25, bit 5, which gives
  // 0x04.
  EXPECT_EQ(ClipEdges.leftByte, 12);
  EXPECT_EQ(ClipEdges.rightByte, 25);
  EXPECT_EQ(ClipEdges.leftMask, 0x08);
  EXPECT_EQ(ClipEdges.rightMask, 0x04);
  ViewportSlot slot;
  graphics_->GetViewport(3, slot);
  EXPECT_EQ(slot.right, 205);
  EXPECT_EQ(slot.bothPages, 1);
}

TEST_F(GraphicsTest, AViewportLeftOfTheScreenHasNoEdgeBitThere) {
  graphics_->DefineViewport(4, -13, 0, -2, 100, 0, 0);
  graphics_->SelectViewport(4);
  // The division truncates toward zero: -13 / 8 is -1 and -2 / 8 is 0. The remainders are
  // negative, so neither column has a mask bit.
  EXPECT_EQ(ClipEdges.leftByte, static_cast<uint16_t>(-1));
  EXPECT_EQ(ClipEdges.rightByte, 0);
  EXPECT_EQ(ClipEdges.leftMask, 0);
  EXPECT_EQ(ClipEdges.rightMask, 0);
}

TEST_F(GraphicsTest, TextBackgroundAtTheCornerStartsAtColumnZeroOnePixelNarrower) {
  bgi::setfillstyle(bgi::SOLID_FILL, 7);
  bgi::bar(0, 0, 100, 30);
  const int width = bgi::textwidth("_") * 3;
  const int height = bgi::textheight("Hy");
  graphics_->TextBackground(0, 0, 3);
  // Column 0 has no neighbour on its left, so the box covers columns 0 to width - 1. Downward it
  // includes row height itself.
  for (int x = 0; x < width; ++x) EXPECT_EQ(PixelAt(0, x, 0), 0) << x;
  EXPECT_EQ(PixelAt(0, width, 0), 7);
  EXPECT_EQ(PixelAt(0, 0, height), 0);
  EXPECT_EQ(PixelAt(0, 0, height + 1), 7);

  // Elsewhere the box starts one pixel left of the text and is one wider.
  graphics_->TextBackground(20, 10, 3);
  EXPECT_EQ(PixelAt(0, 18, 10), 7);
  EXPECT_EQ(PixelAt(0, 19, 10), 0);
  EXPECT_EQ(PixelAt(0, 19 + width, 10), 0);
  EXPECT_EQ(PixelAt(0, 20 + width, 10), 7);
}

TEST_F(GraphicsTest, PrintAtWritesTheFormattedTextOverItsBox) {
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 4);
  graphics_->PrintAt(10, 10, 12, "%d", 88);
  const int width = bgi::textwidth("88");
  int ink = 0;
  for (int y = 10; y < 10 + bgi::textheight("Hy"); ++y) {
    for (int x = 9; x <= 10 + width; ++x) ink += PixelAt(0, x, y) == 12;
  }
  // A low threshold shows that glyph pixels were drawn without tying the test to the font's
  // shapes.
  EXPECT_GT(ink, 4);
}

using FatalDeathTest = ::testing::Test;

TEST_F(FatalDeathTest, FatalErrorZeroSaysNotEnoughMemoryAndExitsWith255) {
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(fileno(stderr), fileno(stdout));
        FatalError(0);
      },
      ::testing::ExitedWithCode(255), "^Not enough memory to run\\.\n$");
}

}  // namespace
}  // namespace lib3d
