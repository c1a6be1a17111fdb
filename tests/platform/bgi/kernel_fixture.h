// A fresh machine in the 640 x 350 mode for each test, on a host that
// records what it is shown, and independent looks at video memory (straight
// from the planes, not through the kernel).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/bgi/graphics.h"
#include "platform/bgi/rect.h"
#include "platform/pc/machine.h"
#include "platform/pc/null_host.h"
#include "platform/pc/vga.h"

namespace bgi_test {

class RecordingHost : public pc::NullHost {
 public:
  bool OpenDisplay() override {
    ++opened;
    return display_available;
  }
  void CloseDisplay(const host::Picture& last_shown) override {
    ++closed;
    last_closed_pixel = last_shown.pixels[0];
  }
  void ShowFrame(const host::Picture&) override { ++frames; }

  bool display_available = true;
  int opened = 0;
  int closed = 0;
  int frames = 0;
  uint8_t last_closed_pixel = 0xFF;
};

// The colour number of a pixel of page 0 or 1.
inline uint8_t PixelAt(int page, int x, int y) {
  const auto offset = static_cast<uint16_t>(page * 0x8000 + y * 80 + x / 8);
  uint8_t colour = 0;
  for (int plane = 0; plane < 4; ++plane) {
    const uint8_t byte = pc::TheMachine().vga().PlaneByte(plane, offset);
    if ((byte & (0x80 >> (x % 8))) != 0) colour = static_cast<uint8_t>(colour | (1 << plane));
  }
  return colour;
}

constexpr bgi::Rect kWholeScreen{0, 0, 639, 349};

// The smallest rectangle holding every pixel of `area` (on the screen) whose
// colour is not 0 (empty when there is none).
inline bgi::Rect InkBox(int page, const bgi::Rect& area) {
  const bgi::Rect region = bgi::Intersect(area, kWholeScreen);
  bgi::Rect box{region.right + 1, region.bottom + 1, region.left - 1, region.top - 1};
  for (int y = region.top; y <= region.bottom; ++y) {
    for (int x = region.left; x <= region.right; ++x) {
      if (PixelAt(page, x, y) == 0) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
             std::max(box.bottom, y)};
    }
  }
  return box.left > box.right ? bgi::Rect{} : box;
}

class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::ResetMachine();
    pc::TheMachine().AttachHost(&host_);
  }
  void TearDown() override {
    bgi::closegraph();
    bgi::graphresult();
    pc::TheMachine().AttachHost(nullptr);
  }
  void EnterGraphics() {
    int driver = bgi::VGA;
    int mode = bgi::VGAMED;
    bgi::initgraph(&driver, &mode, "");
    ASSERT_EQ(bgi::graphresult(), bgi::grOk);
  }

  RecordingHost host_;
};

class GraphicsTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    EnterGraphics();
  }
};

}  // namespace bgi_test
