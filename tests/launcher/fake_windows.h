// A scripted Windows for the launcher's tests: files, PATH, settings texts,
// running modules and open windows are set up by the test; a virtual clock
// runs the message loop at once; every call that acts on the world is
// written to a log with the clock's time, so a test compares whole runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "launcher/message_queue.h"
#include "launcher/windows.h"

namespace launcher_test {

using launcher::Message;
using launcher::MessageStyle;
using launcher::ModuleHandle;
using launcher::TaskHandle;
using launcher::TimerId;
using launcher::TimerProc;
using launcher::WindowHandle;

// What WinExec's started program does: its task and window.
inline constexpr TaskHandle kSaverTask = 7;

class FakeWindows : public launcher::Windows {
 public:
  // The world the launcher meets.
  std::string windowsDirectory = "/opt/screen";
  std::set<std::string> files;                  // paths that exist
  std::optional<std::string> path;              // PATH, unset by default
  std::map<std::string, std::string> profiles;  // settings file path -> its text
  std::map<std::string, int> modules;           // module name (upper case) -> usage count
  std::uint32_t version = (10u << 8) | 3u;      // Windows 3.10
  unsigned execResult = 33;                     // WinExec's answer
  // A started program opens a window titled "Moonglide" for its task.
  bool execOpensSaverWindow = true;

  void OpenWindow(const std::string& title, TaskHandle task = 0);
  void CloseWindows(const std::string& title);
  // Runs `event` once the virtual clock reaches at_ms.
  void At(std::int64_t at_ms, std::function<void()> event);

  // What the launcher did, one line a call: "<ms> <call> <arguments>".
  std::vector<std::string> log;
  // The paths the file existence test was asked about, in order.
  std::vector<std::string> lookedFor;

  std::string GetWindowsDirectory() override;
  std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                      const std::string& fallback, int bufferSize,
                                      const std::string& file) override;
  ModuleHandle GetModuleHandle(const std::string& name) override;
  int GetModuleUsage(ModuleHandle module) override;
  unsigned WinExec(const std::string& commandLine, int show) override;
  std::uint32_t GetVersion() override;
  bool TerminateApp(TaskHandle task, unsigned flags) override;
  WindowHandle FindWindow(const std::string& title) override;
  bool SystemParametersInfo(unsigned action, unsigned value, unsigned& previous) override;
  TimerId SetTimer(unsigned interval_ms, TimerProc callback) override;
  void KillTimer(TimerId timer) override;
  bool GetMessage(Message& message) override;
  void DispatchMessage(const Message& message) override;
  void PostQuitMessage(int exitCode) override;
  void BringWindowToTop(WindowHandle window) override;
  void OpenIcon(WindowHandle window) override;
  TaskHandle GetWindowTask(WindowHandle window) override;
  void MessageBox(const std::string& text, const std::string& caption, MessageStyle style) override;
  bool GetEnvironment(const std::string& name, std::string& value) override;
  bool FileExists(const std::string& path) override;

 private:
  struct Window {
    std::string title;
    TaskHandle task = 0;
    bool open = true;
  };

  void Log(const std::string& line);
  void RunEventsUntil(std::int64_t at_ms);

  std::int64_t now_ms_ = 0;
  std::vector<Window> windows_;  // a window's handle is its index + 1
  std::multimap<std::int64_t, std::function<void()>> events_;
  launcher::MessageQueue queue_;
  std::vector<std::string> moduleNames_;
  unsigned screenSaverRunning_ = 0;
};

}  // namespace launcher_test
