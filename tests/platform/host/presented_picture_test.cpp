// The night scene run frame after frame into a window painted from what
// changed: what reaches the window is always the picture a whole scan-out of
// the shown page paints afresh. Birds, lights, trees, the light schemes'
// palette changes, the overlays and resizes all pass by. Once in memory
// (only the rectangles the painter reports reach the "window", as the window
// system gets them), once on the SDL host in a private X server, whose
// window is read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/sdl/frame_painter.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/pc/machine.h"
#include "platform/pc/null_host.h"
#include "platform/pc/vga.h"
#include "saver/core/frame_step.h"
#include "saver/core/scene_seam.h"
#include "saver/scene/ground.h"
#include "tests/platform/host/night_scene.h"
#include "tests/platform/host/xvfb_server.h"
// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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
  sdl::PixelTarget Target() { return {memory.data(), pitch, width, height, {0, 0, width, height}}; }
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
// row, a large one, one whose stretch the X server cannot make exactly
// (the program stretches the picture itself), then the plain one again.
constexpr WindowSize kSizes[] = {
    {0, 640, 480},    {220, 1000, 600}, {320, 320, 240},
    {360, 1440, 1080}, {385, 1024, 768}, {410, 640, 480},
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

// Runs 500 frames of the night scene with the keys and window sizes above:
// `resize` makes the window a new size, and `check` compares it after the
// frame (as often as `checks_frame` asks).
template <typename Resize, typename Check>
void RunSceneChanges(Resize resize, Check check) {
  int w = 640, h = 480;
  const Key* key = std::begin(kKeys);
  const WindowSize* size = std::begin(kSizes) + 1;
  for (int frame = 1; frame <= 500; ++frame) {
    if (size != std::end(kSizes) && size->frame == frame) {
      w = size->w;
      h = size->h;
      resize(w, h);
      ++size;
    }
    if (key != std::end(kKeys) && key->frame == frame) pc::TheMachine().KeyDown(key->scan, false);
    if (key != std::end(kKeys) && key->frame + 1 == frame) pc::TheMachine().KeyUp(key++->scan, false);
    saver::FrameStep();
    if (w > 640 && frame % 5 != 0) continue;  // large windows: every fifth frame is enough
    check(frame, w, h);
    if (testing::Test::HasFatalFailure()) return;
  }
  EXPECT_EQ(key, std::end(kKeys));
}

TEST_P(PresentedPictureTest, TheWindowAlwaysShowsAWholeScanOutOfTheShownPage) {
  RunSceneChanges([this](int w, int h) { host_.Resize(w, h); },
                  [this](int frame, int w, int h) {
                    ASSERT_EQ(FirstDifference(host_.window(), *PaintedAfresh(w, h)), "")
                        << "frame " << frame << ", " << w << " x " << h;
                  });
}

INSTANTIATE_TEST_SUITE_P(ChangesAndWholePages, PresentedPictureTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "WholePages" : "Changes";
                         });

// An X error fails the test instead of ending the process.
int FailOnXError(Display*, XErrorEvent* error) {
  ADD_FAILURE() << "X error " << static_cast<int>(error->error_code) << " on request "
                << static_cast<int>(error->request_code);
  return 0;
}

// The window titled Moonglide among the root window's children; 0 when there is none.
Window FindWindow(Display* display) {
  Window root = 0, parent = 0, found = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
      if (std::string(name) == "Moonglide") found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// The ways to the window: the X presenter, its plain twin, and what a
// server that shares no memory with the program (a remote one) gets.
enum class Way { kChanges, kWholePages, kNoSharedMemory };

// The same frames on the SDL host, each compared with what the server's
// window holds. The host does not wait for the server: a comparison that
// fails is tried again for up to two seconds, while the host takes its
// events, before it counts.
class XWindowPresentedPictureTest : public testing::TestWithParam<Way> {
 protected:
  void SetUp() override {
    std::string why;
    // Large enough for the largest window: X reads back only what is on screen.
    const std::string without = GetParam() == Way::kNoSharedMemory ? "MIT-SHM" : "";
    if (!server_.Start(why, "1600x1200", without)) {
      GTEST_SKIP() << "no X server for the SDL host: " << why;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // the refusals' beeps
    if (GetParam() == Way::kWholePages) setenv("MGLIDE_WHOLE_PAGES", "1", 1);
    pc::ResetMachine();
    HostOptions options;
    options.scale = 1;
    host_ = MakeSdlHost(options);
    unsetenv("MGLIDE_WHOLE_PAGES");
    ASSERT_NE(host_, nullptr);
    ASSERT_TRUE(host_->OpenDisplay());
    x_ = XOpenDisplay(server_.display().c_str());
    ASSERT_NE(x_, nullptr);
    XSetErrorHandler(FailOnXError);
    for (int i = 0; i < 300 && window_ == 0; ++i) {
      host_->Pump(pc::TheMachine());
      host_->SleepMs(10);
      window_ = FindWindow(x_);
    }
    ASSERT_NE(window_, 0u) << "no window titled Moonglide";
    pc::TheMachine().AttachHost(host_.get());
    StartFullNightScene();
    saver::Objects.ground->schemeCountdown = 60;
  }
  void TearDown() override {
    if (host_ != nullptr && window_ != 0) EndNightScene();
    pc::TheMachine().AttachHost(nullptr);
    host_.reset();
    if (x_ != nullptr) XCloseDisplay(x_);
    pc::ResetMachine();
  }

  // Where the window first differs from the surface painted afresh, as "x, y"; empty when it does not.
  std::string FirstDifferenceInWindow(const Surface& expected) {
    XImage* image = XGetImage(x_, window_, 0, 0, static_cast<unsigned>(expected.width),
                              static_cast<unsigned>(expected.height), AllPlanes, ZPixmap);
    if (image == nullptr) return "unreadable";
    std::string difference;
    for (int y = 0; y < expected.height && difference.empty(); ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(&expected.memory[static_cast<std::size_t>(y * expected.pitch)]);
      for (int x = 0; x < expected.width; ++x) {
        if ((XGetPixel(image, x, y) & 0xFFFFFF) != row[x]) {
          difference = std::to_string(x) + ", " + std::to_string(y);
          break;
        }
      }
    }
    XDestroyImage(image);
    return difference;
  }
  std::string SettledDifference(int w, int h) {
    const std::unique_ptr<Surface> expected = PaintedAfresh(w, h);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::string difference = FirstDifferenceInWindow(*expected);
    while (!difference.empty() && std::chrono::steady_clock::now() < give_up) {
      host_->Pump(pc::TheMachine());
      host_->SleepMs(5);
      difference = FirstDifferenceInWindow(*expected);
    }
    return difference;
  }

  XvfbServer server_;
  std::unique_ptr<Host> host_;
  Display* x_ = nullptr;
  Window window_ = 0;
};

TEST_P(XWindowPresentedPictureTest, TheWindowAlwaysShowsAWholeScanOutOfTheShownPage) {
  RunSceneChanges(
      [this](int w, int h) {
        XMoveResizeWindow(x_, window_, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
        XSync(x_, False);
      },
      [this](int frame, int w, int h) {
        if (w == 640 && frame % 3 != 0) return;
        ASSERT_EQ(SettledDifference(w, h), "") << "frame " << frame << ", " << w << " x " << h;
      });
}

INSTANTIATE_TEST_SUITE_P(Ways, XWindowPresentedPictureTest,
                         testing::Values(Way::kChanges, Way::kWholePages, Way::kNoSharedMemory),
                         [](const testing::TestParamInfo<Way>& param) {
                           switch (param.param) {
                             case Way::kChanges:
                               return "Changes";
                             case Way::kWholePages:
                               return "WholePages";
                             case Way::kNoSharedMemory:
                               return "NoSharedMemory";
                           }
                           return "";
                         });

}  // namespace
}  // namespace host
