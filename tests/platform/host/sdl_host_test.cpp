// The SDL host in a private X server: the window, its picture, and the keys
// and mouse events typed into it with xdotool.
#include "platform/host/sdl/sdl_host.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, Bool, ...) would clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/terminal_break.h"
#include "tests/platform/host/band_picture.h"
#include "tests/platform/host/picture_files.h"
#include "tests/platform/host/recording_sink.h"
#include "tests/platform/host/xvfb_server.h"

namespace host {
namespace {

using Sink = RecordingSink;

// An X error (a window read back while off screen, ...) fails the test
// instead of ending the process as Xlib's default handler does.
int FailOnXError(Display*, XErrorEvent* error) {
  ADD_FAILURE() << "X error " << static_cast<int>(error->error_code) << " on request "
                << static_cast<int>(error->request_code);
  return 0;
}

unsigned long Pixel(Rgb c) {
  return (static_cast<unsigned long>(c.r) << 16) | (c.g << 8) | c.b;
}

class SdlHostTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!server_.Start(why)) GTEST_SKIP() << "no X server for the SDL host: " << why;
    if (RunCommand("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    x_ = XOpenDisplay(server_.display().c_str());
    ASSERT_NE(x_, nullptr);
    XSetErrorHandler(FailOnXError);
  }
  void TearDown() override {
    host_.reset();
    if (x_ != nullptr) XCloseDisplay(x_);
  }

  // Opens the host's window and finds it by its title.
  void OpenWindow(const HostOptions& options = {}) {
    host_ = MakeSdlHost(options);
    ASSERT_NE(host_, nullptr);
    ASSERT_TRUE(host_->OpenDisplay());
    PumpUntil([this] {
      const std::string found = RunCommand("xdotool search --name '^Moonglide$'");
      window_ = found.empty() ? 0 : std::stoul(found);
      return window_ != 0;
    });
    ASSERT_NE(window_, 0u) << "no window titled Moonglide";
  }
  std::string Geometry() {
    const std::string text = RunCommand("xdotool getwindowgeometry " + std::to_string(window_));
    return text.substr(text.find("Geometry: ") + 10);
  }

  // Pumps the host's events into the sink until `done` or 3 seconds passed.
  void PumpUntil(const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done() && std::chrono::steady_clock::now() < give_up) {
      host_->Pump(sink_);
      host_->SleepMs(10);
    }
    host_->Pump(sink_);
  }
  void Xdotool(const std::string& arguments) {
    RunCommand("xdotool " + arguments);
    PumpFor(100);
  }
  void PumpFor(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    PumpUntil([until] { return std::chrono::steady_clock::now() >= until; });
  }
  void PumpUntilEvents(std::size_t count) {
    PumpUntil([this, count] { return sink_.events.size() >= count; });
  }

  // The window's pixels as the X server holds them.
  std::vector<unsigned long> Capture(int w, int h) {
    XImage* image = XGetImage(x_, window_, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    std::vector<unsigned long> pixels;
    if (image == nullptr) return pixels;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return pixels;
  }
  // Every pixel of the 4:3 area shows its picture pixel by nearest neighbour.
  void ExpectShows(const Picture& picture, const std::vector<unsigned long>& window, int window_w,
                   int ox, int oy, int w, int h) {
    ASSERT_GE(window.size(), static_cast<std::size_t>((oy + h) * window_w))
        << "window not read back";
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint8_t colour =
            picture.pixels[static_cast<std::size_t>(y * 350 / h * kScreenWidth + x * 640 / w)];
        ASSERT_EQ(window[static_cast<std::size_t>((oy + y) * window_w + ox + x)],
                  Pixel(picture.colours[colour]))
            << "at " << ox + x << ", " << oy + y;
      }
    }
  }

  XvfbServer server_;
  Display* x_ = nullptr;
  std::unique_ptr<Host> host_;
  Window window_ = 0;
  Sink sink_;
};

TEST_F(SdlHostTest, ShowsThePictureAt4By3InA640By480Window) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  EXPECT_EQ(RunCommand("xdotool getwindowname " + std::to_string(window_)), "Moonglide\n");
  EXPECT_EQ(Geometry(), "640x480\n");  // on a 1024 x 768 screen, scale 1 is the largest that fits
  auto picture = Bands();
  host_->ShowFrame(*picture);
  PumpFor(50);
  ExpectShows(*picture, Capture(640, 480), 640, 0, 0, 640, 480);

  // One changed row reaches the window too.
  std::fill_n(&picture->pixels[200 * kScreenWidth], kScreenWidth, uint8_t{15});
  host_->ShowFrame(*picture);
  PumpFor(50);
  ExpectShows(*picture, Capture(640, 480), 640, 0, 0, 640, 480);
}

// Pictures scanned one over the other reach the window through their marks
// alone: scattered groups in a scaled window with bars.
TEST_F(SdlHostTest, ChangesMarkedInScannedPicturesReachTheWindow) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  XMoveResizeWindow(x_, window_, 0, 0, 1000, 700);  // 4:3 of 700 lines: 933 wide, every row twice
  XSync(x_, False);
  PumpFor(200);
  auto picture = Bands();
  picture->serial = 1;
  picture->changed.fill({~uint64_t{0}, 0xFFFF});
  host_->ShowFrame(*picture);
  for (uint64_t serial = 2; serial <= 4; ++serial) {
    picture->serial = serial;
    picture->scanned_over = serial - 1;
    picture->changed.fill({});
    for (int i = 0; i < 40; ++i) {
      const int row = (i * 37 + static_cast<int>(serial) * 11) % kScreenHeight;
      const int group = (i * 13 + static_cast<int>(serial)) % kRowGroups;
      std::fill_n(&picture->pixels[static_cast<std::size_t>(row * kScreenWidth + group * 8)], 8,
                  static_cast<uint8_t>(serial + static_cast<uint64_t>(i) % 3));
      picture->changed[static_cast<std::size_t>(row)][static_cast<std::size_t>(group / 64)] |=
          uint64_t{1} << (group % 64);
    }
    host_->ShowFrame(*picture);
  }
  PumpFor(50);
  ExpectShows(*picture, Capture(1000, 700), 1000, 33, 0, 933, 700);
}

TEST_F(SdlHostTest, ScaleMultipliesTheWindowSize) {
  HostOptions options;
  options.scale = 2;
  ASSERT_NO_FATAL_FAILURE(OpenWindow(options));
  EXPECT_EQ(Geometry(), "1280x960\n");
}

TEST_F(SdlHostTest, AResizedWindowIsRepaintedWithBlackBars) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  const auto picture = Bands();
  host_->ShowFrame(*picture);
  XMoveResizeWindow(x_, window_, 0, 0, 1000, 500);  // all on screen, or X cannot read it back
  XSync(x_, False);
  PumpFor(200);
  const std::vector<unsigned long> window = Capture(1000, 500);
  ASSERT_NO_FATAL_FAILURE(
      ExpectShows(*picture, window, 1000, 167, 0, 666, 500));  // 4:3 of 500 lines: 666 wide
  for (int y = 0; y < 500; y += 5) {
    ASSERT_EQ(window[static_cast<std::size_t>(y * 1000)], 0u);
    ASSERT_EQ(window[static_cast<std::size_t>(y * 1000 + 166)], 0u);
    ASSERT_EQ(window[static_cast<std::size_t>(y * 1000 + 833)], 0u);
    ASSERT_EQ(window[static_cast<std::size_t>(y * 1000 + 999)], 0u);
  }
}

TEST_F(SdlHostTest, KeysArriveAsSet1MakeAndBreakCodes) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  Xdotool("windowfocus --sync " + std::to_string(window_));
  sink_.events.clear();
  RunCommand(
      "xdotool key --delay 10 a shift+1 F1 Up KP_Add BackSpace ctrl+Pause alt+Return Escape");
  const std::vector<std::string> expected = {
      "down 1E",    "up 1E",                         // a
      "down 2A",    "down 02",    "up 2A", "up 02",  // Shift+1 (xdotool lets go of Shift first)
      "down 3B",    "up 3B",                         // F1
      "down E0 48", "up E0 48",                      // grey Up: E0-prefixed
      "down 4E",    "up 4E",                         // keypad +
      "down 0E",    "up 0E",                         // Backspace
      "down 1D",    "ctrl-break", "up 1D",           // Ctrl+Pause is Break
      "down 38",    "up 38",                         // Alt+Enter: the Enter is the host's
      "down 01",    "up 01",                         // Esc
  };
  PumpUntilEvents(expected.size());
  std::erase_if(sink_.events, [](const std::string& event) { return event.starts_with("mouse"); });
  EXPECT_EQ(sink_.events, expected);
}

TEST_F(SdlHostTest, HeldKeysAreNotRepeatedByTheHost) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  Xdotool("windowfocus --sync " + std::to_string(window_));
  sink_.events.clear();
  RunCommand("xdotool keydown z sleep 0.8 keyup z");  // the X server's auto-repeat starts at 660 ms
  PumpUntilEvents(2);
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"down 2C", "up 2C"}));
}

TEST_F(SdlHostTest, MouseIsReportedIn640By350Coordinates) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  const std::string id = std::to_string(window_);
  Xdotool("mousemove --window " + id + " 320 240");
  ASSERT_FALSE(sink_.events.empty());
  EXPECT_EQ(sink_.events.back(), "mouse 320 175");
  Xdotool("mousemove --window " + id + " 639 479");
  EXPECT_EQ(sink_.events.back(), "mouse 639 349");
  Xdotool("mousemove --window " + id + " 100 3");
  EXPECT_EQ(sink_.events.back(), "mouse 100 2");

  sink_.events.clear();
  Xdotool("click 1 click 3 click 2");
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"left down", "left up", "right down",
                                                    "right up", "middle down", "middle up"}));
}

// The window manager's close button asks with WM_DELETE_WINDOW.
TEST_F(SdlHostTest, ClosingTheWindowPressesEsc) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow());
  AskWindowToClose(x_, window_);
  sink_.events.clear();
  PumpUntilEvents(2);
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"down 01", "up 01"}));
}

TEST(SdlHost, WithoutADisplayOpenDisplaySaysWhyAndFails) {
  const char* saved = std::getenv("DISPLAY");
  const std::string saved_display = saved != nullptr ? saved : "";
  setenv("DISPLAY", ":4097", 1);  // no server there
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  auto sdl_host = MakeSdlHost(HostOptions{});
  ASSERT_NE(sdl_host, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(sdl_host->OpenDisplay());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("mglide: cannot open a window: "), std::string::npos) << said;
  EXPECT_NE(said.find("--headless"), std::string::npos) << said;
  if (saved != nullptr) setenv("DISPLAY", saved_display.c_str(), 1);
}

// SDL's "disk" audio driver writes what the speaker plays to a file.
TEST(SdlHost, TheSpeakerPlaysASquareWaveOfTheTone) {
  const std::string file = testing::TempDir() + "sdl_speaker.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  auto sdl_host = MakeSdlHost(HostOptions{});
  sdl_host->Tone(1000);
  sdl_host->SleepMs(300);
  sdl_host->Shutdown();
  unsetenv("SDL_AUDIODRIVER");

  std::ifstream in(file, std::ios::binary);
  std::vector<int16_t> samples(4800);  // the first tenth of a second: 100 periods of 48 samples
  in.read(reinterpret_cast<char*>(samples.data()),
          static_cast<std::streamsize>(samples.size() * 2));
  ASSERT_TRUE(in) << "no audio written to " << file;
  int changes = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    ASSERT_EQ(std::abs(samples[i]), 3000) << i;
    changes += i > 0 && samples[i] != samples[i - 1] ? 1 : 0;
  }
  EXPECT_NEAR(changes, 200, 1);
}

TEST(SdlHost, WithoutAnAudioDeviceTheSpeakerIsSilentAndSaysNothing) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto sdl_host = MakeSdlHost(HostOptions{});
  testing::internal::CaptureStderr();
  sdl_host->Tone(440);
  sdl_host->Tone(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlHost, TheTerminalsCtrlCReachesTheSink) {
  InstallTerminalBreak();
  auto sdl_host = MakeSdlHost(HostOptions{});
  Sink sink;
  std::raise(SIGINT);
  sdl_host->Pump(sink);
  sdl_host->Pump(sink);  // once per Ctrl-C
  EXPECT_EQ(sink.events, std::vector<std::string>{"ctrl-c"});
}

// "+Tms" waits T real milliseconds here, a frame count waits for the frames
// shown, and the speaker log has the real clock's milliseconds.
TEST(SdlHost, ScriptAndSpeakerLogRunOnTheRealClockAndTheShownFrames) {
  TempDir dir;
  HostOptions options;
  options.log_file = dir.File("speaker.log");
  InputScript script;
  ScriptError error;
  ASSERT_TRUE(ParseInputScript("+200ms key S\n1 key Esc\n", script, error)) << error.message;
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // the tone is logged; nobody needs to hear it
  auto sdl_host = MakeSdlHost(options, std::move(script));
  ASSERT_NE(sdl_host, nullptr);
  Sink sink;
  sdl_host->Pump(sink);
  EXPECT_EQ(sink.events, std::vector<std::string>{});
  sdl_host->SleepMs(200);
  sdl_host->Tone(440);
  sdl_host->Pump(sink);
  sdl_host->Pump(sink);  // the frame count 1 is not reached: nothing
  EXPECT_EQ(sink.events, (std::vector<std::string>{"down 1F", "up 1F"}));
  sink.events.clear();
  const auto picture = std::make_unique<Picture>();
  sdl_host->ShowFrame(*picture);  // no window is open: the frame is only counted
  sdl_host->Pump(sink);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"down 01", "up 01"}));
  sdl_host->Shutdown();
  unsetenv("SDL_AUDIODRIVER");

  std::ifstream log(options.log_file);
  uint64_t ms = 0;
  std::string what;
  uint32_t hz = 0;
  ASSERT_TRUE(log >> ms >> what >> hz);
  EXPECT_GE(ms, 200u);
  EXPECT_LT(ms, 2000u);
  EXPECT_EQ(what, "sound");
  EXPECT_EQ(hz, 440u);
}

TEST(SdlHost, OutputFilesThatCannotBeCreatedRefuseTheHost) {
  for (const bool record : {true, false}) {
    SCOPED_TRACE(record ? "--record" : "--log");
    HostOptions options;
    (record ? options.record_file : options.log_file) = "/nonexistent/out";
    testing::internal::CaptureStderr();
    EXPECT_EQ(MakeSdlHost(options), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("mglide: /nonexistent/out: cannot create"), 0u) << said;
  }
}

TEST(SdlHost, ASerialDeviceThatCannotBeOpenedRefusesTheHost) {
  HostOptions options;
  options.com_device[1] = "/nonexistent/ttyUSB7";
  testing::internal::CaptureStderr();
  EXPECT_EQ(MakeSdlHost(options), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "mglide: cannot open the serial device --com2=/nonexistent/ttyUSB7: No such file or "
            "directory\n");
}

// A bad --comN is refused before anything starts, as every bad host option is.
TEST(SdlHostProgram, ASerialDeviceThatCannotBeOpenedEndsItWithStatus2) {
  const char* program = std::getenv("MGLIDE_BIN");
  if (program == nullptr) GTEST_SKIP() << "MGLIDE_BIN is not set";
  EXPECT_EQ(
      RunCommand(std::string("'") + program + "' --com4=/nonexistent/ttyS3 2>&1; echo status $?"),
      "mglide: cannot open the serial device --com4=/nonexistent/ttyS3: No such file or "
      "directory\nstatus 2\n");
}

}  // namespace
}  // namespace host
