// `cmake --install` into a temporary DESTDIR lays out everything the desktop
// needs, and the installed mglide, run by an ordinary user, keeps its files
// in that user's per-user directory and never writes beside the program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/desktop/ordinary_user.h"
#include "tests/platform/host/xvfb_server.h"
// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include <X11/Xlib.h>

namespace desktop_test {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The names in a directory, sorted.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// One install of the build tree below /usr in a temporary DESTDIR, shared by
// the tests of this file; a temporary home for the ordinary user per test.
class InstalledCopy : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* built = std::getenv("MGLIDE_BIN");
    ASSERT_NE(built, nullptr) << "MGLIDE_BIN is not set";
    built_ = built;
    destdir_ = MakeOpenTempDir("mg_destdir_");
    const std::string command = "DESTDIR='" + destdir_.string() + "' cmake --install '" +
                                fs::path(built).parent_path().string() + "' --prefix /usr > '" +
                                destdir_.string() + ".log' 2>&1";
    install_status_ = std::system(command.c_str());
  }
  static void TearDownTestSuite() {
    fs::remove_all(destdir_);
    fs::remove(destdir_.string() + ".log");
  }

  void SetUp() override {
    ASSERT_EQ(install_status_, 0) << ReadFile(destdir_.string() + ".log");
    home_ = MakeOpenTempDir("mg_home_");
    GiveToOrdinaryUser(home_);
  }
  void TearDown() override { fs::remove_all(home_); }

  static fs::path Installed(const std::string& relative) { return destdir_ / "usr" / relative; }

  static inline std::string built_;
  static inline fs::path destdir_;
  static inline int install_status_ = -1;
  fs::path home_;
};

TEST_F(InstalledCopy, LaysOutTheProgramsManPagesAndDesktopFiles) {
  struct Expected {
    const char* path;
    bool executable;
  };
  const Expected files[] = {
      {"bin/mglide", true},
      {"bin/quillon", true},
      {"share/man/man6/mglide.6", false},
      {"share/man/man6/quillon.6", false},
      {"share/xscreensaver/config/moonglide.xml", false},
      {"share/applications/moonglide.desktop", false},
      {"share/icons/hicolor/scalable/apps/moonglide.svg", false},
  };
  for (const Expected& file : files) {
    SCOPED_TRACE(file.path);
    ASSERT_TRUE(fs::is_regular_file(Installed(file.path)));
    EXPECT_EQ((ModeOf(Installed(file.path)) & 0111) != 0, file.executable);
    EXPECT_EQ(ModeOf(Installed(file.path)) & 0022, 0u) << "written by others";
  }
  EXPECT_EQ(ReadFile(Installed("bin/mglide")), ReadFile(built_));
  // XScreenSaver's hack entry: a relative link, so it survives DESTDIR.
  const fs::path hack = Installed("libexec/xscreensaver/moonglide");
  ASSERT_TRUE(fs::is_symlink(hack));
  EXPECT_EQ(fs::read_symlink(hack), "../../bin/mglide");
  EXPECT_EQ(fs::canonical(hack), fs::canonical(Installed("bin/mglide")));
}

TEST_F(InstalledCopy, KeepsItsSettingsInTheUsersConfigDirectory) {
  struct Case {
    const char* name;
    std::vector<std::string> xdg;  // the XDG_CONFIG_HOME assignment, if any
    const char* files_dir;         // expected, relative to the home
  };
  const std::string home = home_.string();
  const Case cases[] = {
      {"default", {}, ".config/moonglide"},
      {"XDG_CONFIG_HOME", {"XDG_CONFIG_HOME=" + home + "/settings"}, "settings/moonglide"},
      {"relative XDG_CONFIG_HOME is ignored", {"XDG_CONFIG_HOME=settings"}, ".config/moonglide"},
  };
  const std::vector<std::string> bin_before = Names(Installed("bin"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> assignments = c.xdg;
    assignments.push_back("HOME=" + home);
    const fs::path dir = home_ / c.files_dir;
    const fs::path ini = dir / "MGLIDE.INI";

    // The first run creates the directory and the default file, -F30 goes in.
    const Ran first = RunAsOrdinaryUser(
        assignments, {Installed("bin/mglide"), "--headless", "--frames=3", "-F30"});
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_TRUE(fs::is_regular_file(ini));
    EXPECT_EQ(ModeOf(dir), 0700u);
    std::string text = ReadFile(ini);
    EXPECT_NE(text.find("\r\nframe_rate = 30\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nstatus = USER_ESC\r\n"), std::string::npos) << text;

    // The next run, started through the hack entry, reads the same file: a
    // zoom out of range is corrected and written back.
    const std::string zoom = "\r\nzoom = 92\r\n";
    ASSERT_NE(text.find(zoom), std::string::npos);
    text.replace(text.find(zoom), zoom.size(), "\r\nzoom = 500\r\n");
    WriteFile(ini, text);
    const Ran second = RunAsOrdinaryUser(
        assignments, {Installed("libexec/xscreensaver/moonglide"), "--headless", "--frames=3"});
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(ReadFile(ini).find("\r\nzoom = 200\r\n"), std::string::npos) << ReadFile(ini);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"MGLIDE.INI"});
    fs::remove_all(dir);
  }
  EXPECT_EQ(Names(Installed("bin")), bin_before) << "wrote beside the program";
  EXPECT_EQ(ReadFile(Installed("bin/mglide")), ReadFile(built_));
}

TEST_F(InstalledCopy, ACopyTheUserOwnsKeepsItsSettingsBesideIt) {
  const fs::path own = home_ / "games";
  fs::create_directory(own);
  fs::copy_file(Installed("bin/mglide"), own / "mglide");
  GiveToOrdinaryUser(own);
  GiveToOrdinaryUser(own / "mglide");
  const Ran ran = RunAsOrdinaryUser({"HOME=" + home_.string()},
                                    {(own / "mglide").string(), "--headless", "--frames=3"});
  ASSERT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(Names(own), (std::vector<std::string>{"MGLIDE.INI", "mglide"}));
  EXPECT_FALSE(fs::exists(home_ / ".config"));
}

// The process running this program file, or 0.
pid_t ProcessOf(const fs::path& program) {
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    std::error_code error;
    if (fs::read_symlink(entry.path() / "exe", error) == program && !error) {
      return std::stoi(entry.path().filename().string());
    }
  }
  return 0;
}

// Whether a top-level window has this title.
bool HasWindowTitled(Display* display, const char* title) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  bool found = false;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
    return false;
  }
  for (unsigned int i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
      found = std::string(name) == title;
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

std::string CommandLineOf(pid_t pid) {
  std::string words = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
  std::replace(words.begin(), words.end(), '\0', ' ');
  return words;
}

TEST_F(InstalledCopy, TheLauncherReadsTheSameSettingsFile) {
  host::XvfbServer server;
  std::string why;
  if (!server.Start(why)) GTEST_SKIP() << "no X server: " << why;
  const std::vector<std::string> environment = {
      "HOME=" + home_.string(), "DISPLAY=" + server.display(), "SDL_AUDIODRIVER=dummy"};
  const Ran created = RunAsOrdinaryUser(environment, {Installed("bin/mglide"), "--headless", "-X"});
  ASSERT_EQ(created.status, 0) << created.output;
  const fs::path ini = home_ / ".config/moonglide/MGLIDE.INI";
  std::string text = ReadFile(ini);
  const std::string options = "\r\ncommand_line = -k1\r\n";
  ASSERT_NE(text.find(options), std::string::npos) << text;
  text.replace(text.find(options), options.size(), "\r\ncommand_line = -f33\r\n");
  WriteFile(ini, text);

  const fs::path log = home_ / "quillon.log";
  const pid_t launcher = StartAsOrdinaryUser(environment, {Installed("bin/quillon"), "-s"}, log);
  ASSERT_GT(launcher, 0);
  pid_t saver = 0;
  for (int tries = 0; tries < 300 && saver == 0; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    saver = ProcessOf(Installed("bin/mglide"));
  }
  ASSERT_NE(saver, 0) << ReadFile(log);
  // The saver is ended once it runs: its window is up, named as the
  // launcher knows it.
  Display* display = XOpenDisplay(server.display().c_str());
  ASSERT_NE(display, nullptr);
  for (int tries = 0; tries < 300 && !HasWindowTitled(display, "Moonglide"); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(HasWindowTitled(display, "Moonglide"));
  XCloseDisplay(display);
  // (The program upper-cases its own arguments in place, as it always has.)
  EXPECT_EQ(CommandLineOf(saver),
            Installed("bin/mglide").string() + " --fullscreen -S -T0 -M1 -P0 -F33 ");
  // SIGTERM to the launcher itself (not to the runner that started it as the
  // ordinary user): it ends the saver, which saves -f33.
  const pid_t quillon = ProcessOf(Installed("bin/quillon"));
  ASSERT_NE(quillon, 0) << ReadFile(log);
  kill(quillon, SIGTERM);
  EXPECT_EQ(WaitForExit(launcher), 0) << ReadFile(log);
  EXPECT_NE(ReadFile(ini).find("\r\nframe_rate = 33\r\n"), std::string::npos) << ReadFile(ini);
  EXPECT_EQ(Names(Installed("bin")), (std::vector<std::string>{"mglide", "quillon"}));
}

}  // namespace
}  // namespace desktop_test
