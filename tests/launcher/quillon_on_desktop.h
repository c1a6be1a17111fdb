// The built quillon and mglide copied into a fresh directory, with the
// saver's default settings file beside them, run on a private X server:
// launches, waits, the processes they start, and X windows made, found,
// closed and photographed as a user's desktop would.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/host/xvfb_server.h"

struct _XDisplay;

namespace launcher_test {

// The longest any wait of these tests lasts: a bound for a run that hangs,
// far beyond what a working run needs.
inline constexpr int kPatience_ms = 20000;

class QuillonOnDesktop {
 public:
  QuillonOnDesktop();
  ~QuillonOnDesktop();
  QuillonOnDesktop(const QuillonOnDesktop&) = delete;
  QuillonOnDesktop& operator=(const QuillonOnDesktop&) = delete;

  // Starts the X server; false with the reason when there is none.
  bool StartDesktop(std::string& why);
  // Starts openbox on it and waits until it manages windows.
  bool StartWindowManager(std::string& why);

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path Saver() const { return dir_ / "mglide"; }
  std::string ReadIni() const;
  void WriteIni(const std::string& text) const;

  // Starts dir()/quillon with `arguments` from another working directory.
  pid_t Launch(const std::vector<std::string>& arguments);
  // Its exit code once it has ended, or nothing (a signal, or still running
  // after limit_ms).
  std::optional<int> WaitForExit(pid_t pid, int limit_ms = kPatience_ms);
  // The running processes whose executable is `program`.
  static std::vector<pid_t> ProcessesOf(const std::filesystem::path& program);
  // The first process running `program`, waited for; 0 when none came.
  static pid_t WaitForProcessOf(const std::filesystem::path& program);
  // A process's arguments as /proc/PID/cmdline holds them.
  static std::vector<std::string> CommandLineOf(pid_t pid);

  // Windows by their exact title (WM_NAME), inside a window manager's
  // frames too.
  std::uint64_t WaitForWindow(const std::string& title, int limit_ms = kPatience_ms);
  std::uint64_t FindWindow(const std::string& title);
  // The children of the root, bottom to top.
  std::vector<std::uint64_t> StackingOrder();
  // A window's size, and the screen's.
  std::pair<int, int> SizeOf(std::uint64_t window);
  std::pair<int, int> ScreenSize();
  // The ICCCM state a window manager gives a window: 1 normal, 3 iconic,
  // 0 none.
  long WmState(std::uint64_t window);
  // A mapped window of the test's own with that title.
  std::uint64_t OpenWindow(const std::string& title);
  // The process the window names as its owner (_NET_WM_PID), or 0.
  long WindowOwner(std::uint64_t window);
  // What a window manager's close button does: WM_DELETE_WINDOW.
  void AskToClose(std::uint64_t window);
  void PressReturnIn(std::uint64_t window);
  // The window's pixels as RGB, and written to `png` as a screenshot.
  std::vector<std::uint32_t> Photograph(std::uint64_t window, const std::filesystem::path& png);

 private:
  std::uint64_t FindBelow(std::uint64_t parent, const std::string& title);

  host::XvfbServer server_;
  pid_t windowManager_ = 0;
  ::_XDisplay* display_ = nullptr;
  std::filesystem::path dir_;
  std::filesystem::path elsewhere_;
  std::vector<pid_t> launched_;
};

}  // namespace launcher_test
