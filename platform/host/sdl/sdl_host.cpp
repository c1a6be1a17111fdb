#include "platform/host/sdl/sdl_host.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/exit_signals.h"
#include "platform/host/key_names.h"
#include "platform/host/scripted_session.h"
#include "platform/host/sdl/event_readiness.h"
#include "platform/host/sdl/foreign_window.h"
#include "platform/host/sdl/frame_painter.h"
#include "platform/host/sdl/presenter.h"
#include "platform/host/sdl/sdl_keymap.h"
#include "platform/host/sdl/sdl_speaker.h"
#include "platform/host/sdl/serial_devices.h"
#include "platform/host/terminal_break.h"

namespace host {

namespace {

constexpr char kWindowTitle[] = "Moonglide";  // the launcher finds the program by it

// The program asks for input many times a frame; the window system is asked
// for events at most once a millisecond.
constexpr uint64_t kEventFetchIntervalMs = 1;

// The largest whole scale whose window fits the desktop's usable area.
int ChooseScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  int scale = 1;
  for (;;) {
    const sdl::Point size = sdl::WindowSizeForScale(scale + 1);
    if (size.x > usable.w || size.y > usable.h) return scale;
    ++scale;
  }
}

// SDL falls back on drivers that draw into memory when no display answers; a
// window nobody can see is no window, unless SDL_VIDEODRIVER asked for it.
bool ShowsOnAScreen(const char* driver) {
  const std::string name = driver != nullptr ? driver : "";
  return std::getenv("SDL_VIDEODRIVER") != nullptr || (name != "offscreen" && name != "dummy");
}

class SdlHost final : public Host {
 public:
  SdlHost(const HostOptions& options, InputScript script, std::optional<uint32_t> foreign_window)
      : options_(options), foreign_window_(foreign_window), session_(options, std::move(script)) {}
  ~SdlHost() override { Shutdown(); }

  bool OpenSerialDevices(std::string& error) { return serial_.Open(options_.com_device, error); }
  bool OpenOutputs(std::string& error) { return session_.OpenOutputs(error); }

  bool OpenDisplay() override;
  void CloseDisplay(const Picture& last_shown) override;
  void ShowFrame(const Picture& picture) override;
  bool WantsFramePictures() const override { return true; }  // the window shows every one
  void RefreshFrame(const Picture& picture) override;
  bool WantsRefresh() const override { return true; }
  void Pump(InputSink& sink) override;
  uint64_t NowMs() override;
  int64_t CalendarSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }
  void SleepMs(uint32_t ms) override { SleepUnlessSignalled(ms); }
  void IdlePoll() override {}
  void Tone(uint32_t hz) override;
  bool ExitRequested() const override { return ExitSignalled() || session_.FramesDone(); }
  bool SerialPresent(int port) const override { return serial_.Present(port); }
  bool Shutdown() override;

 private:
  bool StartVideo();
  bool CreateWindow();
  SDL_Window* CreateOwnWindow();
  void AttachPresenter();
  void Paint(const Picture& picture);
  void RepaintAll();
  void Present(const std::vector<sdl::Rect>& rects);
  void HandleEvent(const SDL_Event& event, InputSink& sink);
  void HandleKey(const SDL_KeyboardEvent& event, InputSink& sink);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void ToggleFullscreen();

  const HostOptions options_;
  // Hack mode: the window of another program drawn into, whose input is not read.
  const std::optional<uint32_t> foreign_window_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  ScriptedSession session_;
  bool video_started_ = false;
  // The plain twin of the way to the window, for a whole run: the page
  // scanned whole and SDL's window surface (MGLIDE_WHOLE_PAGES).
  const bool whole_pages_ = std::getenv("MGLIDE_WHOLE_PAGES") != nullptr;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<sdl::Presenter> presenter_;
  sdl::FramePainter painter_;
  sdl::EventReadiness events_;
  uint64_t events_fetched_ms_ = 0;  // NowMs() when the window system was last asked for events
  bool enter_taken_ = false;        // Alt+Enter went to the host: its release does too
  sdl::SdlSpeaker speaker_;
  sdl::SerialDevices serial_;
  bool shut_down_ = false;
  bool outputs_written_ = false;  // what the shutdown's session finish reported
};

bool SdlHost::OpenDisplay() {
  if (window_ != nullptr) return true;  // kept from an earlier cycle of the program
  if (!StartVideo() || !CreateWindow()) {
    std::fprintf(stderr,
                 "mglide: cannot open a window: %s\nmglide: use --headless to run without one\n",
                 SDL_GetError());
    return false;
  }
  return true;
}

bool SdlHost::StartVideo() {
  if (video_started_) return true;
  // The surface is written directly: no renderer, no GPU context, no vsync.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The program may itself be the screen saver: the desktop's blanking and
  // power saving stay allowed.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SIGINT stays the terminal's Ctrl-C, and SIGTERM and SIGHUP the host's
  // exit request (exit_signals.h): SDL's own handlers would turn them into
  // a window close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (!ShowsOnAScreen(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetError("no display (DISPLAY or WAYLAND_DISPLAY unset or unreachable)");
    return false;
  }
  video_started_ = true;
  return true;
}

bool SdlHost::CreateWindow() {
  window_ = foreign_window_ ? sdl::AdoptForeignWindow(*foreign_window_) : CreateOwnWindow();
  if (window_ == nullptr) return false;
  if (!whole_pages_) presenter_ = sdl::MakeXShmPresenter(window_);
  events_.Watch(window_);
  AttachPresenter();
  RepaintAll();
  return true;
}

SDL_Window* SdlHost::CreateOwnWindow() {
  const sdl::Point size =
      sdl::WindowSizeForScale(options_.scale > 0 ? options_.scale : ChooseScale());
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
  // The program never shows the mouse driver's cursor. (A foreign window's
  // cursor is its owner's.)
  if (window != nullptr) SDL_ShowCursor(SDL_DISABLE);
  return window;
}

// After every size change. When the X presenter cannot make its image, the
// window's surface takes over for the rest of the run.
void SdlHost::AttachPresenter() {
  if (presenter_ != nullptr && presenter_->Attach(painter_)) return;
  presenter_ = sdl::MakeSurfacePresenter(window_);
  presenter_->Attach(painter_);
}

void SdlHost::Paint(const Picture& picture) {
  if (presenter_ != nullptr) presenter_->BeforePaint();
  Present(painter_.Paint(picture));
}

void SdlHost::RepaintAll() {
  if (presenter_ != nullptr) presenter_->BeforePaint();
  Present(painter_.Repaint());
}

void SdlHost::Present(const std::vector<sdl::Rect>& rects) {
  if (presenter_ != nullptr) presenter_->Present(rects);
}

// Graphics mode is left: the window stays (the launcher knows the running
// program by it) and goes dark, as the screen did when the text mode came back.
void SdlHost::CloseDisplay(const Picture& last_shown) {
  session_.SaveExitScreenshot(last_shown);
  const auto dark = std::make_unique<Picture>();
  Paint(*dark);
}

// Frames and script times run on the real clock: a frame counts when it
// reaches the window, a "+Tms" event waits T real milliseconds.
void SdlHost::ShowFrame(const Picture& picture) {
  session_.FrameShown(picture, NowMs());
  Paint(picture);
}

void SdlHost::RefreshFrame(const Picture& picture) {
  session_.PageRedrawn(picture);
  Paint(picture);
}

void SdlHost::Pump(InputSink& sink) {
  if (TakeTerminalBreak()) sink.CtrlC();
  serial_.Pump(sink);
  const uint64_t now = NowMs();
  if (video_started_ && now - events_fetched_ms_ >= kEventFetchIntervalMs) {
    events_fetched_ms_ = now;
    SDL_Event event;
    if (events_.MayHaveEvents(now)) {
      while (SDL_PollEvent(&event) != 0) HandleEvent(event, sink);
    }
  }
  session_.Play(NowMs(), sink);
}

void SdlHost::HandleEvent(const SDL_Event& event, InputSink& sink) {
  if (foreign_window_ && event.type != SDL_WINDOWEVENT) return;  // its input is its owner's
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key, sink);
      break;
    case SDL_MOUSEMOTION: {
      const sdl::Point at =
          sdl::WindowToScreen(painter_.picture_rect(), event.motion.x, event.motion.y);
      sink.MouseMoved(at.x, at.y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (event.button.button == SDL_BUTTON_LEFT) sink.MouseButtonChanged(MouseButton::kLeft, down);
      if (event.button.button == SDL_BUTTON_RIGHT)
        sink.MouseButtonChanged(MouseButton::kRight, down);
      if (event.button.button == SDL_BUTTON_MIDDLE)
        sink.MouseButtonChanged(MouseButton::kMiddle, down);
      break;
    }
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_QUIT:
      // Closing the window presses Esc, so the program leaves through its own
      // orderly exit (settings saved, exit status written).
      sink.KeyDown(kEscKey.scan, kEscKey.extended);
      sink.KeyUp(kEscKey.scan, kEscKey.extended);
      break;
    default:
      break;
  }
}

void SdlHost::HandleKey(const SDL_KeyboardEvent& event, InputSink& sink) {
  const bool down = event.type == SDL_KEYDOWN;
  if (down && event.repeat != 0) return;  // the PC repeats held keys itself (typematic)
  const SDL_Scancode scancode = event.keysym.scancode;
  if (scancode == SDL_SCANCODE_RETURN &&
      (down ? (event.keysym.mod & KMOD_ALT) != 0 : enter_taken_)) {
    if (down) ToggleFullscreen();
    enter_taken_ = down;
    return;
  }
  if (scancode == SDL_SCANCODE_PAUSE) {
    if (down && (event.keysym.mod & KMOD_CTRL) != 0) sink.CtrlBreak();
    return;
  }
  const std::optional<KeyCode> key = sdl::Set1FromScancode(scancode);
  if (!key) return;
  if (down) {
    sink.KeyDown(key->scan, key->extended);
  } else {
    sink.KeyUp(key->scan, key->extended);
  }
}

void SdlHost::HandleWindowEvent(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    AttachPresenter();
    RepaintAll();
  } else if (event.event == SDL_WINDOWEVENT_EXPOSED) {
    RepaintAll();
  }
}

void SdlHost::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                    SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  AttachPresenter();
  RepaintAll();
}

uint64_t SdlHost::NowMs() {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SdlHost::Tone(uint32_t hz) {
  speaker_.Tone(hz);
  session_.Tone(NowMs(), hz);
}

// Once only: an exit() on the way out (Xlib's handler of a fatal error, say)
// comes back here through the host's destructor, and SDL cannot quit twice
// at once.
bool SdlHost::Shutdown() {
  if (shut_down_) return outputs_written_;
  shut_down_ = true;
  outputs_written_ = session_.Finish(NowMs());
  speaker_.Close();
  painter_.SetTarget({}, {});
  presenter_.reset();
  if (window_ != nullptr) sdl::ReleaseWindow(window_);
  window_ = nullptr;
  video_started_ = false;
  SDL_Quit();  // this host is the process's only SDL user: everything SDL holds goes
  return outputs_written_;
}

}  // namespace

std::unique_ptr<Host> MakeSdlHost(const HostOptions& options, InputScript script) {
  std::string error;
  const std::optional<uint32_t> foreign_window =
      sdl::FindHackWindow(options, std::getenv("XSCREENSAVER_WINDOW"), error);
  if (!error.empty()) {
    std::fprintf(stderr, "mglide: %s\n", error.c_str());
    return nullptr;
  }
  auto sdl_host = std::make_unique<SdlHost>(options, std::move(script), foreign_window);
  if (!sdl_host->OpenSerialDevices(error)) {
    std::fprintf(stderr, "mglide: cannot open the serial device %s\n", error.c_str());
    return nullptr;
  }
  if (!sdl_host->OpenOutputs(error)) {
    std::fprintf(stderr, "mglide: %s\n", error.c_str());
    return nullptr;
  }
  return sdl_host;
}

}  // namespace host
