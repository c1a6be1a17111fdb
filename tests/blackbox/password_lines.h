// What the password lock shows, read from a screenshot of the built program:
// a line of the small font at the left of the screen, drawn the way the lock
// draws it (over a black box), compared with the same text rendered here by
// the graphics kernel.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/bgi/graphics.h"
#include "platform/host/host.h"
#include "platform/pc/machine.h"
#include "platform/pc/vga.h"
#include "tests/platform/host/picture_files.h"

namespace blackbox {

// The colours of the lines: the prompts' colour 6 always shows as this
// teal; the messages' and dots' colour 15 is the birds' brightest grey,
// which the scene reshades, so only its being one colour of its own counts.
enum class Ink { kPrompt, kMessage };
inline constexpr host::Rgb kPromptRgb{0, 138, 125};
inline constexpr int kPromptY = 10;
inline constexpr int kEntryY = 20;

inline size_t PixelIndex(int x, int y) {
  return static_cast<size_t>(y * host::kScreenWidth + x);
}

// The first pixel of the text's ink in the box.
inline size_t FirstInk(const host::Picture& drawn, int left, int top, int right, int bottom) {
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      if (drawn.pixels[PixelIndex(column, row)] != 0) {
        return PixelIndex(column, row);
      }
    }
  }
  return 0;
}

// Whether the screenshot at `png` shows `text` at y, in `ink` on black.
inline ::testing::AssertionResult ShowsLine(const std::filesystem::path& png,
                                            const std::string& text, int y, Ink ink) {
  const host::PngContents shot = host::ReadPng(png.string());
  if (!shot.ok) {
    return ::testing::AssertionFailure() << "no screenshot " << png;
  }
  pc::ResetMachine();
  int driver = bgi::VGA;
  int mode = bgi::VGAMED;
  bgi::initgraph(&driver, &mode, "");
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 4);
  bgi::setcolor(15);
  const int x = text[0] == '.' ? 12 : 10;
  bgi::outtextxy(x, y, text.c_str());
  const int right = x - 1 + bgi::textwidth("_") * static_cast<int>(text.size());
  const int bottom = y + bgi::textheight("Hy");
  host::Picture drawn;
  pc::TheMachine().vga().ScanOut(drawn);
  bgi::closegraph();
  const host::Rgb inkRgb = shot.rgb[FirstInk(drawn, x, y, right, bottom)];
  if (ink == Ink::kPrompt ? inkRgb != kPromptRgb : inkRgb == kPromptRgb || inkRgb == host::Rgb{}) {
    return ::testing::AssertionFailure()
           << png.filename() << ": \"" << text << "\" in another colour";
  }
  int wrong = 0;
  for (int row = y; row <= bottom; ++row) {
    for (int column = x - 1; column <= right; ++column) {
      const size_t at = PixelIndex(column, row);
      const host::Rgb expected = drawn.pixels[at] != 0 ? inkRgb : host::Rgb{};
      wrong += shot.rgb[at] == expected ? 0 : 1;
    }
  }
  if (wrong != 0) {
    return ::testing::AssertionFailure()
           << png.filename() << " differs from \"" << text << "\" in " << wrong << " pixels";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace blackbox
