// The launcher's view of the X11 desktop: top-level windows found by their
// exact title, raised and de-iconified, and the process that owns one.
// Without a display there are no windows.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

struct _XDisplay;  // Xlib's Display

namespace launcher {

class X11Desktop {
 public:
  X11Desktop() = default;
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;
  ~X11Desktop();

  // A top-level window titled exactly `title` (its _NET_WM_NAME, else its
  // WM_NAME), or 0. Where a window manager runs, top-level windows are the
  // managed client windows inside its frames.
  bool HasDisplay() { return Connect(); }
  std::uint64_t FindWindow(const std::string& title);
  // A top-level window whose process (its _NET_WM_PID) is `pid`, or 0.
  std::uint64_t FindWindowOfProcess(pid_t pid);
  void Raise(std::uint64_t window);
  // Maps the window again when its window manager shows it as an icon.
  void Deiconify(std::uint64_t window);
  // The process id the window names as its owner, or 0.
  pid_t WindowProcess(std::uint64_t window);

 private:
  bool Connect();
  template <typename Test>
  std::uint64_t FindTopLevel(Test test);

  ::_XDisplay* display_ = nullptr;
  bool triedToConnect_ = false;
};

}  // namespace launcher
