// The night scene run frame after frame into a window painted from what
// changed: what reaches the window (only the rectangles the painter reports,
// as the window system gets them) is always the picture a whole scan-out of
// the shown page paints afresh. Birds, lights, trees, the light schemes'
// palette changes, the overlays and resizes all pass by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/sdl/frame_painter.h"
#include "platform/pc/machine.h"
#include "platform/pc/null_host.h"
#include "platform/pc/vga.h"
#include "saver/core/frame_step.h"
#include "saver/core/scene_seam.h"
#include "saver/scene/ground.h"
#include "tests/platform/host/night_scene.h"

namespace host {
namespace {

uint32_t Pack(Rgb c) {
  return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

// 32-bit pixels with a padded pitch, as a window surface has.
struct Surface {
  Surface(int w, int h) : width(w), height(h), pitch(w * 4 + 16) {
    memory.assign(static_cast<std::size_t>(pitch * h), 0xA5);
  }
  sdl::PixelTarget Target() { return {memory.data(), pitch, width, height}; }
  int width, height, pitch;
  std::vector<uint8_t> memory;
};

// A window host: its painter paints into a surface, and only the reported
// rectangles are copied on into the "window".
class WindowHost final : public pc::NullHost {
 public:
  void Resize(int w, int h) {
    surface_ = std::make_unique<Surface>(w, h);
    window_ = std::make_unique<Surface>(w, h);
    painter_.SetTarget(surface_->Target(), Pack);
  }
  bool WantsFramePictures() const override { return true; }
  bool WantsRefresh() const override { return true; }
  void ShowFrame(const Picture& picture) override { Present(picture); }
  void RefreshFrame(const Picture& picture) override { Present(picture); }
  const Surface& window() const { return *window_; }

 private:
  void Present(const Picture& picture) {
    for (const sdl::Rect& r : painter_.Paint(picture)) {
      for (int y = r.y; y < r.y + r.h; ++y) {
        const std::size_t at = static_cast<std::size_t>(y * surface_->pitch + r.x * 4);
        std::memcpy(&window_->memory[at], &surface_->memory[at], static_cast<std::size_t>(r.w) * 4);
      }
    }
  }

  sdl::FramePainter painter_;
  std::unique_ptr<Surface> surface_;
  std::unique_ptr<Surface> window_;
};

// The shown page scanned out whole and painted afresh into a surface of that size.
std::unique_ptr<Surface> PaintedAfresh(int w, int h) {
  auto picture = std::make_unique<Picture>();
  pc::TheMachine().vga().ScanOut(*picture);
  auto surface = std::make_unique<Surface>(w, h);
  sdl::FramePainter painter;
  painter.SetTarget(surface->Target(), Pack);
  painter.Paint(*picture);
  return surface;
}

// Where two surfaces of one size first differ, as "x, y"; empty when they are equal.
std::string FirstDifference(const Surface& a, const Surface& b) {
  if (std::memcmp(a.memory.data(), b.memory.data(), a.memory.size()) == 0) return "";
  const auto at = std::mismatch(a.memory.begin(), a.memory.end(), b.memory.begin());
  if (at.first == a.memory.end()) return "";
  const auto offset = static_cast<int>(at.first - a.memory.begin());
  return std::to_string(offset % a.pitch / 4) + ", " + std::to_string(offset / a.pitch);
}

struct Key {
  int frame;
  uint8_t scan;  // set-1 make code
};
// The help screen on and off (F1, Esc), faster birds, an orbit, bird
// brightness up and down (palette), refused additions at full detail (limit
// messages), ground text off and on, zoom in and out.
constexpr Key kKeys[] = {
    {20, 0x3B},  {60, 0x01},  {80, 0x1F},  {100, 0x31}, {120, 0x44}, {140, 0x43}, {160, 0x3E},
    {180, 0x4E}, {200, 0x14}, {260, 0x14}, {300, 0x2C}, {420, 0x3B}, {450, 0x01}, {480, 0x11},
};

struct WindowSize {
  int frame;
  int w, h;
};
// A plain window, wide and short ones with bars, one too short for every
// row, a large one, then the plain one again.
constexpr WindowSize kSizes[] = {
    {0, 640, 480}, {220, 1000, 600}, {320, 320, 240}, {360, 1440, 1080}, {410, 640, 480},
};

class PresentedPictureTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) setenv("MGLIDE_WHOLE_PAGES", "1", 1);
    pc::ResetMachine();  // reads the switch
    unsetenv("MGLIDE_WHOLE_PAGES");
    pc::TheMachine().AttachHost(&host_);
    host_.Resize(640, 480);
    StartFullNightScene();
    saver::Objects.ground->schemeCountdown = 60;  // the lights' colours change soon, and again at 760
  }
  void TearDown() override {
    EndNightScene();
    pc::ResetMachine();
  }

  WindowHost host_;
};

TEST_P(PresentedPictureTest, TheWindowAlwaysShowsAWholeScanOutOfTheShownPage) {
  int w = 640, h = 480;
  const Key* key = std::begin(kKeys);
  const WindowSize* size = std::begin(kSizes) + 1;
  for (int frame = 1; frame <= 500; ++frame) {
    if (size != std::end(kSizes) && size->frame == frame) {
      w = size->w;
      h = size->h;
      host_.Resize(w, h);
      ++size;
    }
    if (key != std::end(kKeys) && key->frame == frame) pc::TheMachine().KeyDown(key->scan, false);
    if (key != std::end(kKeys) && key->frame + 1 == frame) pc::TheMachine().KeyUp(key++->scan, false);
    saver::FrameStep();
    if (w > 640 && frame % 5 != 0) continue;  // large windows: every fifth frame is enough
    ASSERT_EQ(FirstDifference(host_.window(), *PaintedAfresh(w, h)), "")
        << "frame " << frame << ", " << w << " x " << h;
  }
  EXPECT_EQ(key, std::end(kKeys));
}

INSTANTIATE_TEST_SUITE_P(ChangesAndWholePages, PresentedPictureTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "WholePages" : "Changes";
                         });

}  // namespace
}  // namespace host
