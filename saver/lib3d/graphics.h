// The screen device: the 640 x 350 16-colour two-page mode through the
// graphics kernel, double buffering, ten named viewports, text over a
// background box, and the library's own convex-polygon filler.
#pragma once

#include <array>
#include <cstdint>

#include "saver/lib3d/draw_state.h"
#include "saver/lib3d/points.h"

namespace lib3d {

// A named screen rectangle (inclusive, absolute coordinates).
struct ViewportSlot {
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
  int16_t bothPages = 0;  // 1: fixed content (text) goes on both pages
  int16_t option = 0;
};

constexpr int kViewportSlots = 10;

// The program's one device: scene set-up creates it and the orderly exit
// deletes it. Callers read `currentViewport` and `activePage` directly.
class Graphics {
 public:
  Graphics();
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // Starts the mode; a kernel failure prints "Out of memory" and ends the program.
  void Open(int16_t driver, int16_t mode, const char* path);
  void ReadModeInfo();
  void SetPageModes(int16_t address_mode, int16_t display_mode);
  void ResetPages();
  void FlipActivePage();
  void FlipVisualPage();
  void ApplyActivePage();
  void ApplyVisualPage();

  void DefineViewport(int16_t index, int16_t left, int16_t top, int16_t right, int16_t bottom,
                      int16_t both_pages, int16_t option);
  void GetViewport(int16_t index, ViewportSlot& out) const;
  void SelectViewport(int16_t index);
  void ClearViewport();
  void FillViewport(int16_t index, int16_t colour);

  // Formatted text at a viewport-relative position over a box of the
  // background colour; the text is cut at 139 characters.
  void PrintAt(int16_t x, int16_t y, int16_t colour, const char* format, ...)
      __attribute__((format(printf, 5, 6)));
  void TextBackground(int16_t x, int16_t y, int16_t characters);

  int16_t FillPolygon(const ScreenPoint* vertices, int16_t count, uint8_t colour);
  void Close();

  int16_t isOpen = 0;
  int16_t driver = 0;
  int16_t mode = 0;
  int16_t pageCount = 1;
  int16_t doubleBuffer = 0;
  int16_t addressMode = 1;  // 1: page 0 at A000:0000, page 1 at A800:0000
  int16_t displayMode = 0;  // 0: the kernel's setvisualpage shows a page
  std::array<ViewportSlot, kViewportSlots> viewports{};
  int16_t currentViewport = 0;
  Rect viewRect{};  // left, top, right, bottom of the selected slot
  int16_t activePage = 0;
  int16_t visualPage = 0;
  int16_t backgroundColour = 0;
};

// The device that exists now (the constructor registers it, the destructor
// withdraws it). The viewer's projection and the scene reach it here.
Graphics& TheGraphics();

}  // namespace lib3d
