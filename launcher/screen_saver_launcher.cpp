/*
 * Turns the command line into one pass through Launcher::Main: find the program, derive the
 * settings path from its directory, then either show a message or try to start the saver. Apart
 * from the do-not-disturb exit, these paths meet in the same message loop, where a timer looks for
 * the saver's window and posts the quit message once it is gone. The window title is the only link
 * to the running saver, looked up afresh each time.
 */
#include "launcher/screen_saver_launcher.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "launcher/program_search.h"
#include "launcher/settings_path.h"

namespace launcher {

namespace {

// The items between the commas, exactly as written: a blank after a comma
// belongs to the next item. Empty items are skipped, as strtok skips them.
std::vector<std::string> ListItems(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start <= list.size()) {
    // npos has to become the list's end, since npos + 1 would wrap to 0 and start the loop again.
    // For "a,,b" the items are a at 0 and b at 3, the empty one at 2 being skipped; start is then
    // 5, past the size of 4.
    const std::size_t comma = std::min(list.find(',', start), list.size());
    if (comma > start) items.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return items;
}

std::string CannotStartText() {
  return std::string("Could not find ") + kBaseName + "." + kExtension +
         " in your WINDOWS directory.\n" +
         "or in any other directory listed in your system PATH statement.\n\n" + "Refer to the " +
         kProductName + " MANUAL documentation for complete\n" + "installation instructions.";
}

class Launcher {
 public:
  explicit Launcher(Windows& windows)
      : windows_(windows), caption_(std::string(kProductName) + " " + kVersion) {}

  int Main(const std::string& commandLine);

 private:
  enum class Outcome { kWatch, kEndAtOnce };

  Outcome Run();
  bool ListedProgramRuns();
  bool ListedWindowIsOpen();
  std::string ReadSetting(const char* section, const char* key, const char* fallback);
  void StartSaver();
  void KeepSaverInFront();
  int WatchUntilQuit();
  void CleanUp();
  bool OnWindows95() { return windows_.GetVersion() == kWindows95Version; }

  Windows& windows_;
  const std::string caption_;
  // Main fills directory_ and settingsPath_ before Run, whose ReadSetting and StartSaver calls
  // depend on them.
  std::string directory_;
  std::string settingsPath_;
  TimerId timer_ = 0;
  unsigned previousScreenSaverRunning_ = 0;
};

int Launcher::Main(const std::string& commandLine) {
  if (!FindProgram(windows_, kProgramFile, directory_)) {
    windows_.MessageBox(std::string("Cannot find: ") + kBaseName + ".EXE", caption_,
                        MessageStyle::kOk);
  } else {
    settingsPath_ = SettingsFilePath(directory_);
    if (!CommandLineMeansRun(commandLine)) {
      windows_.MessageBox(std::string("To make changes to the settings in ") + kProductName +
                              ",\npress F1 while the program is running.",
                          caption_, MessageStyle::kOk);
    } else if (Run() == Outcome::kEndAtOnce) {
      // Leaving here skips CleanUp, which would terminate the saver window that Run may just have
      // found open.
      return 0;
    }
  }
  const int exitCode = WatchUntilQuit();
  CleanUp();
  return exitCode;
}

Launcher::Outcome Launcher::Run() {
  if (ListedProgramRuns() || ListedWindowIsOpen() || windows_.FindWindow(kProductName) != 0) {
    return Outcome::kEndAtOnce;
  }
  StartSaver();
  return Outcome::kWatch;
}

bool Launcher::ListedProgramRuns() {
  for (const std::string& item : ListItems(ReadSetting("disturb_not", "app", ""))) {
    const ModuleHandle module = windows_.GetModuleHandle(item);
    if (module != 0 && windows_.GetModuleUsage(module) > 0) return true;
  }
  return false;
}

bool Launcher::ListedWindowIsOpen() {
  for (const std::string& item : ListItems(ReadSetting("disturb_not", "win", ""))) {
    if (windows_.FindWindow(item) != 0) return true;
  }
  return false;
}

std::string Launcher::ReadSetting(const char* section, const char* key, const char* fallback) {
  // Values are cut to 511 characters, so the end of a longer do-not-disturb list goes unseen.
  return windows_.GetPrivateProfileString(section, key, fallback, kProfileBufferSize,
                                          settingsPath_);
}

void Launcher::StartSaver() {
  // The options from the settings follow the fixed ones: with directory /opt/m and no command_line
  // key the text is "/opt/m/mglide -s -t0 -m1 -p0 -S0 -t0 -m1".
  const std::string command = directory_ + "/" + kProgramFile + " " + kScreenSaverOptions + " " +
                              ReadSetting("win_settings", "command_line", kDefaultExtraOptions);
  if (OnWindows95()) {
    windows_.SystemParametersInfo(kScreenSaverRunning, 1, previousScreenSaverRunning_);
  }
  // A failure is only reported: the watch still begins, and its first tick ends it if no saver
  // window is found.
  if (windows_.WinExec(command, kShowNoActivate) < kFirstExecSuccess) {
    windows_.MessageBox(CannotStartText(), caption_, MessageStyle::kOkExclamation);
  }
}

// Once a second: the saver's window is kept in front and restored; when it
// is gone, the launcher's work is done.
void Launcher::KeepSaverInFront() {
  const WindowHandle saver = windows_.FindWindow(kProductName);
  if (saver == 0) {
    windows_.PostQuitMessage(0);
    return;
  }
  windows_.BringWindowToTop(saver);
  windows_.OpenIcon(saver);
}

int Launcher::WatchUntilQuit() {
  // The callback holds this object, so CleanUp has to kill the timer before the Launcher is
  // destroyed.
  timer_ = windows_.SetTimer(kWatchInterval_ms, [this] { KeepSaverInFront(); });
  Message message;
  while (windows_.GetMessage(message)) {
    windows_.DispatchMessage(message);
  }
  return message.exitCode;
}

void Launcher::CleanUp() {
  windows_.KillTimer(timer_);
  if (const WindowHandle saver = windows_.FindWindow(kProductName); saver != 0) {
    windows_.TerminateApp(windows_.GetWindowTask(saver), kNoErrorBox);
  }
  if (OnWindows95()) {
    windows_.SystemParametersInfo(kScreenSaverRunning, 0, previousScreenSaverRunning_);
  }
}

}  // namespace

bool CommandLineMeansRun(const std::string& commandLine) {
  std::size_t at = 0;
  // Just one character is tested, so "-setup" runs the saver too, while a lone "-" leaves at equal
  // to the size and means set up.
  if (!commandLine.empty() && (commandLine[0] == '/' || commandLine[0] == '-')) at = 1;
  return at < commandLine.size() &&
         std::toupper(static_cast<unsigned char>(commandLine[at])) == 'S';
}

int RunLauncher(Windows& windows, const std::string& commandLine) {
  return Launcher(windows).Main(commandLine);
}

}  // namespace launcher
