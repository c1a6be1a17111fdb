/*
 * Keeps two drawing routes in step: the graphics kernel's calls, and the library's polygon filler,
 * which works from shared globals such as ClipRect and ClipEdges. Open starts the mode and puts
 * drawing and display on page 0; SetPageModes must follow it, because it reads the page count Open
 * finds. DefineViewport fills a slot and SelectViewport makes it current for both routes, setting
 * ClipEdges for the filler. With double buffering on, the two flips switch the drawn and shown
 * pages independently.
 */
#include "saver/lib3d/graphics.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/bgi/graphics.h"
#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/fatal.h"
#include "saver/lib3d/fill_polygon.h"

namespace lib3d {
namespace {

Graphics* theGraphics = nullptr;

constexpr char kTwoPageModeName[] = "640 x 350";
constexpr int kModeNameCompared = 9;
constexpr int kPrintBufferBytes = 140;

// The bit of column x within its byte. Left of the screen the remainder is
// negative, a shift count the x86 shifter takes as 29 or more (the 286 on)
// or as over 200 (the 8086): either moves the bit out, leaving 0.
uint8_t ColumnMask(int16_t x) {
  const int shift = x % 8;
  return shift < 0 ? 0 : static_cast<uint8_t>(0x80 >> shift);
}

// The clip columns as byte and bit, the form boundary codes resolve to: a right edge of 639 gives
// byte 79 and mask 01h.
void SetClipEdges(const Rect& clip) {
  ClipEdges.leftByte = static_cast<uint16_t>(clip.left / 8);
  ClipEdges.rightByte = static_cast<uint16_t>(clip.right / 8);
  ClipEdges.leftMask = ColumnMask(clip.left);
  ClipEdges.rightMask = ColumnMask(clip.right);
}

}  // namespace

Graphics::Graphics() {
  theGraphics = this;
}

Graphics::~Graphics() {
  // A newer object may have taken over the pointer; destroying an older one must not clear it.
  if (theGraphics == this) {
    theGraphics = nullptr;
  }
}

Graphics& TheGraphics() {
  return *theGraphics;
}

void Graphics::Open(int16_t driver_number, int16_t mode_number, const char* path) {
  driver = driver_number;
  mode = mode_number;
  // The kernel takes pointers to int and may change both values, so int copies go in and the
  // results are stored back in the 16-bit members.
  int kernel_driver = driver;
  int kernel_mode = mode;
  bgi::initgraph(&kernel_driver, &kernel_mode, path);
  driver = static_cast<int16_t>(kernel_driver);
  mode = static_cast<int16_t>(kernel_mode);
  if (bgi::graphresult() != bgi::grOk) {
    FatalMessage("Out of memory");
  }
  ReadModeInfo();
  ResetPages();
  isOpen = 1;
}

void Graphics::ReadModeInfo() {
  char name[80] = {};
  // The copy stops one byte short of the zeroed buffer, so the name stays terminated.
  std::strncpy(name, bgi::getmodename(bgi::getgraphmode()), sizeof name - 1);
  if (std::strncmp(name, kTwoPageModeName, kModeNameCompared) == 0) {
    pageCount = 2;
  } else {
    pageCount = 1;
    doubleBuffer = 0;
  }
  int xasp = 0;
  int yasp = 0;
  bgi::getaspectratio(&xasp, &yasp);
  Aspect = {static_cast<int16_t>(xasp), static_cast<int16_t>(yasp)};
  const int max_x = bgi::getmaxx();
  const int max_y = bgi::getmaxy();
  ClipRect = {0, 0, static_cast<int16_t>(max_x), static_cast<int16_t>(max_y)};
  bgi::setviewport(0, 0, max_x, max_y, 1);
}

void Graphics::SetPageModes(int16_t address_mode, int16_t display_mode) {
  // Double buffering is switched on only where ReadModeInfo found two pages; with one page the
  // flips do nothing.
  if (pageCount > 1) {
    doubleBuffer = 1;
  }
  addressMode = address_mode;
  displayMode = display_mode;
}

void Graphics::ResetPages() {
  activePage = 0;
  visualPage = 0;
  ApplyActivePage();
  ApplyVisualPage();
}

void Graphics::FlipActivePage() {
  if (doubleBuffer == 1) {
    activePage = static_cast<int16_t>(activePage ^ 1);
    ApplyActivePage();
  }
}

void Graphics::FlipVisualPage() {
  if (doubleBuffer == 1) {
    visualPage = static_cast<int16_t>(visualPage ^ 1);
    ApplyVisualPage();
  }
}

void Graphics::ApplyActivePage() {
  // DrawPage and the kernel's active page must change together, or polygons and kernel drawing
  // would land on different pages.
  DrawPage = activePage == 0 ? kPage0Segment : kPage1Segment;
  bgi::setactivepage(activePage);
}

void Graphics::ApplyVisualPage() {
  bgi::setvisualpage(visualPage);
}

void Graphics::DefineViewport(int16_t index, int16_t left, int16_t top, int16_t right,
                              int16_t bottom, int16_t both_pages, int16_t option) {
  if (index < kViewportSlots) {
    viewports[index] = {left, top, right, bottom, both_pages, option};
  }
}

void Graphics::GetViewport(int16_t index, ViewportSlot& out) const {
  out = viewports[index];
}

void Graphics::SelectViewport(int16_t index) {
  const ViewportSlot& slot = viewports[index];
  viewRect = {slot.left, slot.top, slot.right, slot.bottom};
  bgi::setviewport(slot.left, slot.top, slot.right, slot.bottom, 1);
  ClipRect = viewRect;
  currentViewport = index;
  SetClipEdges(ClipRect);
}

void Graphics::ClearViewport() {
  // The other page is cleared first; the second flip restores the active page, so the caller goes
  // on drawing where it was.
  if (doubleBuffer == 1) {
    FlipActivePage();
    bgi::clearviewport();
    FlipActivePage();
  }
  bgi::clearviewport();
}

void Graphics::FillViewport(int16_t index, int16_t colour) {
  const ViewportSlot& slot = viewports[index];
  bgi::setfillstyle(bgi::SOLID_FILL, colour);
  bgi::bar(slot.left, slot.top, slot.right, slot.bottom);
}

void Graphics::PrintAt(int16_t x, int16_t y, int16_t colour, const char* format, ...) {
  char text[kPrintBufferBytes];
  va_list arguments;
  va_start(arguments, format);
  // Longer output is cut to 139 characters and the terminator, which also bounds the box measured
  // from it.
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  TextBackground(x, y, static_cast<int16_t>(std::strlen(text)));
  bgi::setcolor(colour);
  bgi::outtextxy(x, y, text);
}

// The box of horizontal, left- and top-justified text (the only kind drawn):
// one pixel left of the text, cut at the viewport's left and top edges.
void Graphics::TextBackground(int16_t x, int16_t y, int16_t characters) {
  int width = bgi::textwidth("_") * characters;
  int height = bgi::textheight("Hy");
  int left = x - 1;
  int top = y;
  // Width shrinks as left moves in, so the right edge stays put: x = 0 with width 40 goes from
  // left -1 to left 0 and width 39, still ending at 39.
  while (left < 0) {
    ++left;
    --width;
  }
  while (top < 0) {
    ++top;
    --height;
  }
  bgi::setfillstyle(bgi::SOLID_FILL, backgroundColour);
  bgi::bar(left, top, left + width, top + height);
}

int16_t Graphics::FillPolygon(const ScreenPoint* vertices, int16_t count, uint8_t colour) {
  FillConvexPolygon(vertices, count, colour);
  // The result is 1 even when the polygon is flat and nothing is drawn.
  return 1;
}

void Graphics::Close() {
  bgi::closegraph();
}

}  // namespace lib3d
