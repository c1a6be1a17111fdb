// The real XScreenSaver daemon, run by an ordinary user on a private X
// server, lists Moonglide in ~/.xscreensaver: activated, it shows the night
// scene full screen at 4:3; deactivated, it ends mglide, whose settings are
// saved in that user's per-user directory. Both ways to the window: our own
// presenter, and SDL's window surface of whole pages.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/desktop/ordinary_user.h"
// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include "tests/platform/host/x_window_pictures.h"

namespace desktop_test {
namespace {

namespace fs = std::filesystem;
// The limit holds for one call of Await, not for the whole test, whose four waits could take some
// two minutes between them.
constexpr auto kPatience = std::chrono::seconds(30);

// A file that cannot be opened reads as empty text, so a missing daemon log does not disturb a
// failure message.
std::string ReadFile(const fs::path& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

// The processes running this program file.
std::vector<pid_t> ProcessesOf(const fs::path& program) {
  std::vector<pid_t> pids;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    std::error_code error;
    // /proc also lists entries that are no process, and a process may end during the walk; the
    // error code turns both into a skip instead of an exception. /proc/self leads to this test's
    // own program, so that name does not reach stoi.
    const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
    if (!error && exe == program) pids.push_back(std::stoi(entry.path().filename().string()));
  }
  return pids;
}

// Polls `done` until it holds or patience runs out.
template <typename Condition>
bool Await(Condition done) {
  for (const auto end = std::chrono::steady_clock::now() + kPatience;
       std::chrono::steady_clock::now() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // One last try, for a condition that came true during the final sleep.
  return done();
}

class XScreenSaverDaemon : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    std::string why;
    if (!server_.Start(why, "1920x1080")) GTEST_SKIP() << "no X server: " << why;
    const char* built = std::getenv("MGLIDE_BIN");
    ASSERT_NE(built, nullptr) << "MGLIDE_BIN is not set";
    // A copy the ordinary user may run but not write beside, as installed.
    bin_ = MakeOpenTempDir("mg_xss_bin_");
    home_ = MakeOpenTempDir("mg_xss_home_");
    GiveToOrdinaryUser(home_);
    fs::copy_file(built, bin_ / "mglide");
    std::ofstream(bin_ / "leaks.supp") << "leak:libdbus-1.so\n";
    bird_greys_ = host::HeadlessBirdGreys(bin_.string());
    ASSERT_FALSE(bird_greys_.empty());
    std::ofstream(home_ / ".xscreensaver")
        << "mode:\t\tone\nselected:\t0\nlock:\t\tFalse\nfade:\t\tFalse\nunfade:\t\tFalse\n"
           "splash:\t\tFalse\ntimeout:\t0:30:00\ndpmsEnabled:\tFalse\n"
           "programs:\t\"Moonglide\"  "
        << (GetParam() ? "MGLIDE_WHOLE_PAGES=1 " : "") << (bin_ / "mglide").string()
        << " --root -F30 \\n\n";
    GiveToOrdinaryUser(home_ / ".xscreensaver");
  }
  void TearDown() override {
    if (daemon_ > 0) {
      Command({"xscreensaver-command", "-exit"});
      kill(daemon_, SIGTERM);
      WaitForExit(daemon_);
    }
    fs::remove_all(bin_);
    fs::remove_all(home_);
  }

  // XDG_CONFIG_HOME is not assigned, so the runner removes it and the settings land under HOME.
  // The daemon and the commands share this list because both must use the same display.
  std::vector<std::string> Environment() const {
    return {
        "HOME=" + home_.string(), "DISPLAY=" + server_.display(), "SDL_AUDIODRIVER=dummy",
        "LSAN_OPTIONS=suppressions=" + (bin_ / "leaks.supp").string() + ":print_suppressions=0"};
  }
  Ran Command(const std::vector<std::string>& words) const {
    return RunAsOrdinaryUser(Environment(), words);
  }

  host::XvfbServer server_;
  fs::path bin_, home_;
  pid_t daemon_ = -1;
  std::set<host::Rgb> bird_greys_;
};

TEST_P(XScreenSaverDaemon, ShowsMoonglideFullScreenAndEndsItWithItsSettingsSaved) {
  daemon_ = StartAsOrdinaryUser(Environment(), {"xscreensaver", "--no-splash", "-v"},
                                home_ / "daemon.log");
  ASSERT_GT(daemon_, 0);
  ASSERT_TRUE(Await([&] {
    return Command({"xscreensaver-command", "-time"}).status == 0;
  })) << ReadFile(home_ / "daemon.log");
  const Ran activated = Command({"xscreensaver-command", "-activate"});
  ASSERT_EQ(activated.status, 0) << activated.output;
  const fs::path program = bin_ / "mglide";
  ASSERT_TRUE(Await([&] { return !ProcessesOf(program).empty(); }))
      << ReadFile(home_ / "daemon.log");

  Display* display = XOpenDisplay(server_.display().c_str());
  ASSERT_NE(display, nullptr);
  std::string fault;
  const bool shown = Await([&] {
    fault = host::LetterboxFault(host::ReadWindow(display, DefaultRootWindow(display)), bird_greys_,
                                 std::nullopt);
    return fault.empty();
  });
  XCloseDisplay(display);
  EXPECT_TRUE(shown) << fault;

  const Ran deactivated = Command({"xscreensaver-command", "-deactivate"});
  ASSERT_EQ(deactivated.status, 0) << deactivated.output;
  ASSERT_TRUE(Await([&] { return ProcessesOf(program).empty(); }));
  const std::string ini = ReadFile(home_ / ".config/moonglide/MGLIDE.INI");
  // mglide's standard error goes to the daemon's log: its exit is clean.
  const std::string log = ReadFile(home_ / "daemon.log");
  EXPECT_NE(ini.find("\r\nstatus = USER_ESC\r\n"), std::string::npos) << ini << log;
  EXPECT_NE(ini.find("\r\nframe_rate = 30\r\n"), std::string::npos) << ini;
  EXPECT_FALSE(fs::exists(bin_ / "MGLIDE.INI")) << "wrote beside the program";
  EXPECT_EQ(log.find("X Error"), std::string::npos) << log;
  EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(BothWaysToTheWindow, XScreenSaverDaemon, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& way) {
                           return way.param ? "WholePages" : "OwnPresenter";
                         });

}  // namespace
}  // namespace desktop_test
