/*
 * Carries out the launcher's Windows calls with X11, /proc, one child process and a timer queue.
 * WinExec starts the child and waits for its window; GetWindowTask and TerminateApp compare
 * against that child's live process id, so a task handle lapses once the child has ended.
 * GetMessage joins two sources, quit signals coming through a pipe and timers held in the queue,
 * and sleeps in poll until one of them has something. Timers are set and taken on the same clock,
 * the one NowMs reads.
 */
#include "launcher/desktop/desktop_windows.h"

#include <errno.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "launcher/desktop/message_box.h"
#include "launcher/desktop/process_names.h"
#include "launcher/desktop/quit_signals.h"
#include "launcher/profile_reader.h"

namespace launcher {

namespace {

// What the DOS window settings (title, full screen) did for the saver on
// Windows, its host options do here; its window is titled "Moonglide" by
// itself.
constexpr char kSaverWindowSettings[] = "--fullscreen";
// Windows 3.1's version number: major 3 in the low byte, minor 10 in the high.
constexpr std::uint32_t kWindows31Version = (10u << 8) | 3u;
// WinExec waits until the started program shows its first window (as
// Windows returned once the new task was under way), ends, or this passes.
constexpr int kFirstWindowWait_ms = 10000;
// 10000 / 20 allows at most 500 looks for the window. Only the pauses are counted, so time spent
// asking the X server comes on top.
constexpr int kFirstWindowPoll_ms = 20;
constexpr int kTerminateGrace_ms = 2000;

// WinExec's failure numbers for why a program could not be started.
constexpr unsigned kExecOutOfMemory = 0;
constexpr unsigned kExecFileNotFound = 2;
constexpr unsigned kExecPathNotFound = 3;
constexpr unsigned kExecAccessDenied = 5;
constexpr unsigned kExecBadFormat = 11;
// Windows callers take a result above 31 as success, so this must stay above that line and the
// failure numbers below it.
constexpr unsigned kExecStarted = 33;

// Steady, so setting the system's clock neither hurries nor stalls a timer. The values mean
// something only when compared with each other.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Splits at runs of white space and gives quotes no meaning: run "a b" becomes three words, the
// second starting with a quote and the third ending with one.
std::vector<std::string> Words(const std::string& commandLine) {
  std::istringstream stream(commandLine);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// An errno without a case of its own, such as EAGAIN, comes out as 0.
unsigned ExecFailure(int error) {
  switch (error) {
    case ENOENT:
      return kExecFileNotFound;
    case ENOTDIR:
      return kExecPathNotFound;
    case EACCES:
    case EPERM:
      return kExecAccessDenied;
    case ENOEXEC:
      return kExecBadFormat;
    default:
      return kExecOutOfMemory;
  }
}

// An empty file and one that cannot be opened both give an empty string; only `opened` tells them
// apart.
std::string ReadWholeFile(const std::string& path, bool& opened) {
  std::ifstream file(path, std::ios::binary);
  opened = static_cast<bool>(file);
  std::ostringstream bytes;
  if (opened) bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace

// From here on the handlers are in place for the whole process. signalFd_ is -1 when no pipe could
// be made, which GetMessage allows for.
DesktopWindows::DesktopWindows() : signalFd_(InstallQuitSignals()) {}

std::string DesktopWindows::GetWindowsDirectory() {
  std::error_code failed;
  // The link names the running executable whatever the working directory: /opt/saver/launcher
  // gives /opt/saver. If it cannot be read, the current directory stands in.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  return failed ? std::string(".") : self.parent_path().string();
}

std::string DesktopWindows::GetPrivateProfileString(const std::string& section,
                                                    const std::string& key,
                                                    const std::string& fallback, int bufferSize,
                                                    const std::string& file) {
  bool opened = false;
  const std::string text = ReadWholeFile(file, opened);
  // A file that cannot be opened counts as empty text, so the caller gets the fallback, still cut
  // to bufferSize. The file is read anew at each call.
  return ReadProfileString(opened ? text : std::string(), section, key, fallback, bufferSize);
}

ModuleHandle DesktopWindows::GetModuleHandle(const std::string& name) {
  if (CountProcessesNamed(name) == 0) return 0;
  // A handle is the name's index plus one: the first name gets 1, which leaves 0 to mean "not
  // running". Names are not removed, so earlier handles keep their meaning.
  modules_.push_back(name);
  return modules_.size();
}

int DesktopWindows::GetModuleUsage(ModuleHandle module) {
  if (module == 0 || module > modules_.size()) return 0;
  // Counted afresh, so a handle whose program has since ended gives 0.
  return CountProcessesNamed(modules_[module - 1]);
}

unsigned DesktopWindows::WinExec(const std::string& commandLine, int) {
  std::vector<std::string> words = Words(commandLine);
  // Must come before the insertion, which needs a first word to insert after.
  if (words.empty()) return kExecFileNotFound;
  // The option goes between the program and its own arguments: "saver -x" runs as saver
  // --fullscreen -x.
  words.insert(words.begin() + 1, kSaverWindowSettings);
  const int failed = child_.Start(words);
  if (failed != 0) return ExecFailure(failed);
  // The child may already have ended, making this id 0; the wait then returns before looking for a
  // window. Either way the start itself counts as a success.
  WaitForFirstWindow(child_.RunningPid());
  return kExecStarted;
}

void DesktopWindows::WaitForFirstWindow(pid_t pid) {
  // With no display no window can show up, and the loop would run its full ten seconds.
  if (!desktop_.HasDisplay()) return;
  for (int waited_ms = 0; waited_ms < kFirstWindowWait_ms; waited_ms += kFirstWindowPoll_ms) {
    if (child_.RunningPid() == 0 || desktop_.FindWindowOfProcess(pid) != 0) return;
    // TakeQuitSignal empties the pipe, so the signal has to be passed on to the queue here or
    // GetMessage would never learn of it.
    if (TakeQuitSignal()) {
      queue_.PostQuit(0);
      return;
    }
    // 20 ms is 20,000,000 ns, within the one second that tv_nsec may hold.
    const timespec pause{0, kFirstWindowPoll_ms * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

std::uint32_t DesktopWindows::GetVersion() {
  return kWindows31Version;
}

bool DesktopWindows::TerminateApp(TaskHandle task, unsigned) {
  // Zero is refused first, because RunningPid also gives 0 once the child has ended and the two
  // would match.
  if (task == 0 || task != static_cast<TaskHandle>(child_.RunningPid())) return false;
  child_.Terminate(kTerminateGrace_ms);
  return true;
}

WindowHandle DesktopWindows::FindWindow(const std::string& title) {
  return desktop_.FindWindow(title);
}

bool DesktopWindows::SystemParametersInfo(unsigned, unsigned, unsigned& previous) {
  previous = 0;
  return false;  // no such setting on this desktop
}

TimerId DesktopWindows::SetTimer(unsigned interval_ms, TimerProc callback) {
  return queue_.SetTimer(interval_ms, std::move(callback), NowMs());
}

void DesktopWindows::KillTimer(TimerId timer) {
  queue_.KillTimer(timer);
}

bool DesktopWindows::GetMessage(Message& message) {
  for (;;) {
    // Signals are moved to the queue before Take, which puts a quit ahead of timers already due.
    if (TakeQuitSignal()) queue_.PostQuit(0);
    const std::int64_t now_ms = NowMs();
    // False for the quit message, which ends the caller's loop as on Windows.
    if (queue_.Take(now_ms, message)) return !message.quit;
    const std::int64_t due_ms = queue_.NextDue(now_ms);
    // At 5000 with a timer due at 5250 this is 250. With no timer it is -1, by which poll waits
    // without limit; the lower bound of 0 keeps other values from meaning that.
    const int timeout_ms = due_ms == MessageQueue::kNever
                               ? -1
                               : static_cast<int>(std::max<std::int64_t>(0, due_ms - now_ms));
    pollfd signals{signalFd_, POLLIN, 0};
    // A signal arriving after the check above has left its byte in the pipe, so poll returns at
    // once. Without a pipe it watches nothing and just sleeps. Its result is not needed: timeout,
    // signal or interruption all lead to another pass.
    poll(&signals, signalFd_ >= 0 ? 1 : 0, timeout_ms);
  }
}

void DesktopWindows::DispatchMessage(const Message& message) {
  queue_.Dispatch(message);
}

void DesktopWindows::PostQuitMessage(int exitCode) {
  queue_.PostQuit(exitCode);
}

void DesktopWindows::BringWindowToTop(WindowHandle window) {
  desktop_.Raise(window);
}

void DesktopWindows::OpenIcon(WindowHandle window) {
  desktop_.Deiconify(window);
}

// Only the program this launcher started is ever ended: a window's claim to
// belong to some other process is not taken on trust.
TaskHandle DesktopWindows::GetWindowTask(WindowHandle window) {
  // A window that names no process gives 0, as RunningPid does for an ended child, hence the
  // separate test for 0.
  const pid_t owner = desktop_.WindowProcess(window);
  return owner != 0 && owner == child_.RunningPid() ? static_cast<TaskHandle>(owner) : 0;
}

void DesktopWindows::MessageBox(const std::string& text, const std::string& caption,
                                MessageStyle style) {
  ShowMessageBox(text, caption, style == MessageStyle::kOkExclamation);
}

bool DesktopWindows::GetEnvironment(const std::string& name, std::string& value) {
  const char* found = std::getenv(name.c_str());
  if (found == nullptr) return false;
  value = found;
  return true;
}

bool DesktopWindows::FileExists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

}  // namespace launcher
