/*
 * Plays Windows for one launcher run on a virtual clock, which moves only in RunEventsUntil. A
 * test fills the public fields and schedules later changes with At; the launcher then pumps
 * GetMessage, which hands out what queue_ has ready and otherwise jumps the clock to the next
 * timer or event. Window and module handles are positions plus one, so 0 can mean none. Calls that
 * act on the world go to the log with the clock's time, while lookups such as FindWindow leave no
 * line there.
 */
#include "tests/launcher/fake_windows.h"

#include <cctype>

#include "launcher/profile_reader.h"

namespace launcher_test {

namespace {

// A run that would wait for ever ends with this code instead.
constexpr int kNothingWillCome = 99;
// One virtual hour. Without this bound a timer that keeps firing could hold a test in the message
// loop without end.
constexpr std::int64_t kLongestRun_ms = 3600 * 1000;

// Windows' module name for a name given with or without its extension.
std::string ModuleName(const std::string& name) {
  // Without a dot rfind gives npos and substr keeps the whole name, so "tool" and "tool.exe" both
  // become "TOOL".
  std::string module = name.substr(0, name.rfind('.'));
  for (char& c : module) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return module;
}

}  // namespace

void FakeWindows::OpenWindow(const std::string& title, TaskHandle task) {
  windows_.push_back(Window{title, task, true});
}

void FakeWindows::CloseWindows(const std::string& title) {
  // Windows are marked closed, not erased, because erasing one would shift the handles of those
  // after it.
  for (Window& window : windows_) {
    if (window.title == title) window.open = false;
  }
}

void FakeWindows::At(std::int64_t at_ms, std::function<void()> event) {
  // Events set for the same time run in the order they were added, as a multimap keeps equal keys
  // in insertion order.
  events_.emplace(at_ms, std::move(event));
}

void FakeWindows::Log(const std::string& line) {
  log.push_back(std::to_string(now_ms_) + " " + line);
}

void FakeWindows::RunEventsUntil(std::int64_t at_ms) {
  while (!events_.empty() && events_.begin()->first <= at_ms) {
    // An event may be scheduled for a time already past; max keeps the clock from running
    // backwards.
    now_ms_ = std::max(now_ms_, events_.begin()->first);
    const std::function<void()> event = events_.begin()->second;
    // Taken out before it runs, so the event may itself call At; a new event due by at_ms still
    // runs in this loop.
    events_.erase(events_.begin());
    event();
  }
  now_ms_ = std::max(now_ms_, at_ms);
}

std::string FakeWindows::GetWindowsDirectory() {
  return windowsDirectory;
}

std::string FakeWindows::GetPrivateProfileString(const std::string& section, const std::string& key,
                                                 const std::string& fallback, int bufferSize,
                                                 const std::string& file) {
  const auto text = profiles.find(file);
  return launcher::ReadProfileString(text == profiles.end() ? "" : text->second, section, key,
                                     fallback, bufferSize);
}

ModuleHandle FakeWindows::GetModuleHandle(const std::string& name) {
  if (modules.count(ModuleName(name)) == 0) return 0;
  // Each successful lookup adds an entry, so asking twice for one module gives two handles, both
  // leading to the same usage count.
  moduleNames_.push_back(ModuleName(name));
  return moduleNames_.size();
}

int FakeWindows::GetModuleUsage(ModuleHandle module) {
  return module == 0 || module > moduleNames_.size() ? 0 : modules[moduleNames_[module - 1]];
}

unsigned FakeWindows::WinExec(const std::string& commandLine, int show) {
  Log("WinExec " + commandLine + " show " + std::to_string(show));
  // A result below kFirstExecSuccess stands for a failed start, so no window appears.
  if (execResult >= launcher::kFirstExecSuccess && execOpensSaverWindow) {
    OpenWindow("Moonglide", kSaverTask);
  }
  return execResult;
}

std::uint32_t FakeWindows::GetVersion() {
  return version;
}

bool FakeWindows::TerminateApp(TaskHandle task, unsigned flags) {
  Log("TerminateApp " + std::to_string(task) + " flags " + std::to_string(flags));
  for (Window& window : windows_) {
    if (window.task == task) window.open = false;
  }
  return true;
}

WindowHandle FakeWindows::FindWindow(const std::string& title) {
  for (std::size_t i = 0; i < windows_.size(); ++i) {
    if (windows_[i].open && windows_[i].title == title) return i + 1;
  }
  return 0;
}

bool FakeWindows::SystemParametersInfo(unsigned action, unsigned value, unsigned& previous) {
  Log("SystemParametersInfo " + std::to_string(action) + " " + std::to_string(value));
  // The value is swapped whatever the action is: the caller gets the one set before, 0 at first.
  previous = screenSaverRunning_;
  screenSaverRunning_ = value;
  return true;
}

TimerId FakeWindows::SetTimer(unsigned interval_ms, TimerProc callback) {
  Log("SetTimer " + std::to_string(interval_ms));
  return queue_.SetTimer(interval_ms, std::move(callback), now_ms_);
}

void FakeWindows::KillTimer(TimerId timer) {
  Log("KillTimer");
  queue_.KillTimer(timer);
}

bool FakeWindows::GetMessage(Message& message) {
  for (;;) {
    if (queue_.Take(now_ms_, message)) return !message.quit;
    std::int64_t next_ms = queue_.NextDue(now_ms_);
    // The earlier of timer and event decides the jump. With a timer due at 1000 and an event at
    // 400, the clock goes to 400, the event runs and the queue is asked again, since the event may
    // have changed what comes next. At equal times the event runs first.
    if (!events_.empty() &&
        (next_ms == launcher::MessageQueue::kNever || events_.begin()->first < next_ms)) {
      next_ms = events_.begin()->first;
    }
    if (next_ms == launcher::MessageQueue::kNever || next_ms > kLongestRun_ms) {
      Log("GetMessage would wait for ever");
      message = Message{true, kNothingWillCome, 0};
      return false;
    }
    RunEventsUntil(next_ms);
  }
}

void FakeWindows::DispatchMessage(const Message& message) {
  queue_.Dispatch(message);
}

void FakeWindows::PostQuitMessage(int exitCode) {
  Log("PostQuitMessage " + std::to_string(exitCode));
  queue_.PostQuit(exitCode);
}

void FakeWindows::BringWindowToTop(WindowHandle window) {
  Log("BringWindowToTop " + std::to_string(window));
}

void FakeWindows::OpenIcon(WindowHandle window) {
  Log("OpenIcon " + std::to_string(window));
}

TaskHandle FakeWindows::GetWindowTask(WindowHandle window) {
  // A closed window still reports its task, as its entry stays in the list.
  return window == 0 || window > windows_.size() ? 0 : windows_[window - 1].task;
}

void FakeWindows::MessageBox(const std::string& text, const std::string& caption,
                             MessageStyle style) {
  Log("MessageBox [" + caption + "] " +
      (style == MessageStyle::kOkExclamation ? "exclamation " : "") + text);
}

bool FakeWindows::GetEnvironment(const std::string& name, std::string& value) {
  if (name != "PATH" || !path) return false;
  value = *path;
  return true;
}

bool FakeWindows::FileExists(const std::string& file) {
  // Noted before the lookup, so paths that do not exist are listed too and a test can check the
  // search order.
  lookedFor.push_back(file);
  return files.count(file) != 0;
}

}  // namespace launcher_test
