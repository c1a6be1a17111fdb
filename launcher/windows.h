// The Windows functions the launcher calls, as one small interface: the
// launcher's logic is written against it, the desktop layer (POSIX and Xlib)
// serves it for real use and a scripted fake serves it for tests. Names and
// meanings follow the Windows 3.1 functions of the same names; only what the
// launcher relies on is kept.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace launcher {

using WindowHandle = std::uint64_t;  // 0: no window
using TaskHandle = std::uint64_t;    // 0: no task
using ModuleHandle = std::uint64_t;  // 0: no module of that name
using TimerId = std::uint32_t;       // 0: no timer
using TimerProc = std::function<void()>;

// WinExec's show flag: show the window without activating it.
constexpr int kShowNoActivate = 8;  // SW_SHOWNA
// WinExec results below this are failures.
constexpr unsigned kFirstExecSuccess = 32;
// SystemParametersInfo's action: the screen saver runs (Windows 95).
constexpr unsigned kScreenSaverRunning = 97;  // SPI_SCREENSAVERRUNNING
// TerminateApp's flag: no "application error" box.
constexpr unsigned kNoErrorBox = 1;  // NO_UAE_BOX
// GetVersion's number of Windows 95: major 3 in the low byte, minor 95 in
// the high byte.
constexpr std::uint32_t kWindows95Version = (95u << 8) | 3u;

// MessageBox styles.
enum class MessageStyle { kOk, kOkExclamation };

// What GetMessage hands out: a timer tick, to be dispatched, or the quit
// message with its exit code.
struct Message {
  bool quit = false;
  int exitCode = 0;
  TimerId timer = 0;
};

class Windows {
 public:
  virtual ~Windows() = default;

  // KERNEL.
  virtual std::string GetWindowsDirectory() = 0;
  // The value of `key` in `[section]` of `file`, blanks around it removed, at
  // most bufferSize - 1 characters; `fallback` when the file, section or key
  // is missing. Sections and keys are found case-insensitively.
  virtual std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                              const std::string& fallback, int bufferSize,
                                              const std::string& file) = 0;
  virtual ModuleHandle GetModuleHandle(const std::string& name) = 0;
  virtual int GetModuleUsage(ModuleHandle module) = 0;
  virtual unsigned WinExec(const std::string& commandLine, int show) = 0;
  virtual std::uint32_t GetVersion() = 0;
  virtual bool TerminateApp(TaskHandle task, unsigned flags) = 0;

  // USER.
  virtual WindowHandle FindWindow(const std::string& title) = 0;
  virtual bool SystemParametersInfo(unsigned action, unsigned value, unsigned& previous) = 0;
  virtual TimerId SetTimer(unsigned interval_ms, TimerProc callback) = 0;
  virtual void KillTimer(TimerId timer) = 0;
  // Waits for the next message; false when it is the quit message.
  virtual bool GetMessage(Message& message) = 0;
  virtual void DispatchMessage(const Message& message) = 0;
  virtual void PostQuitMessage(int exitCode) = 0;
  virtual void BringWindowToTop(WindowHandle window) = 0;
  // Restores the window if it is minimised.
  virtual void OpenIcon(WindowHandle window) = 0;
  virtual TaskHandle GetWindowTask(WindowHandle window) = 0;
  virtual void MessageBox(const std::string& text, const std::string& caption,
                          MessageStyle style) = 0;

  // The run-time library: an environment variable (false when unset) and
  // the file existence test.
  virtual bool GetEnvironment(const std::string& name, std::string& value) = 0;
  virtual bool FileExists(const std::string& path) = 0;
};

}  // namespace launcher
