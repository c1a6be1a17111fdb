// The Windows functions on a POSIX desktop with X11: the Windows directory
// is the launcher's own, programs in use are running processes, windows
// are top-level X11 windows, WinExec spawns without a shell, MessageBox is
// a dialog (standard error without a display), the message loop waits on
// a steady clock, and SIGTERM, SIGINT and SIGHUP post the quit message.
#pragma once

#include <vector>

#include "launcher/desktop/child_process.h"
#include "launcher/desktop/x11_desktop.h"
#include "launcher/message_queue.h"
#include "launcher/windows.h"

namespace launcher {

class DesktopWindows : public Windows {
 public:
  DesktopWindows();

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
  void WaitForFirstWindow(pid_t pid);
  void TakeSignals();

  int signalFd_ = -1;
  MessageQueue queue_;
  X11Desktop desktop_;
  ChildProcess child_;
  std::vector<std::string> modules_;  // the names GetModuleHandle handed out
};

}  // namespace launcher
