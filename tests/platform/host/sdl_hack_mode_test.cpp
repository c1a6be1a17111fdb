// Hack mode through the built program under a private X server: drawn into a
// window of the test's own by --window-id or XSCREENSAVER_WINDOW, the night
// scene fills it at 4:3 between black bars at a preview's size and at full
// HD, and follows a resize; a window that does not exist is refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/host/picture_files.h"
#include "tests/platform/host/xvfb_server.h"
// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include "tests/platform/host/x_window_pictures.h"

extern char** environ;

namespace host {
namespace {

// A colour the night scene never shows: whatever of it is left the program
// did not paint.
constexpr Rgb kBackground{255, 0, 0};
constexpr auto kPatience = std::chrono::seconds(30);

std::string Hex(Window window) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lx", window);
  return text;
}

// The built program started in a directory of its own, its output in a file.
class RunningSaver {
 public:
  RunningSaver(const TempDir& dir, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment) {
    std::vector<std::string> words = {dir.File("mglide")};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables = {
        "SDL_AUDIODRIVER=dummy",
        "LSAN_OPTIONS=suppressions=" + dir.File("leaks.supp") + ":print_suppressions=0"};
    for (char** v = environ; *v != nullptr; ++v) {
      if (std::string(*v).rfind("XSCREENSAVER_WINDOW=", 0) != 0) variables.emplace_back(*v);
    }
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<char*> argv, envp;
    for (std::string& w : words) argv.push_back(w.data());
    for (std::string& v : variables) envp.push_back(v.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    output_ = dir.File("output");
    posix_spawn_file_actions_addopen(&actions, 1, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~RunningSaver() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }
  // Waits for the end; the exit status, or -1 when a signal ended it.
  int Wait() {
    int status = 0;
    const pid_t pid = pid_;
    pid_ = -1;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const { return ReadFile(output_); }
  void Signal(int signal) const {
    if (pid_ > 0) kill(pid_, signal);
  }
  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

  static std::string ReadFile(const std::string& path) {
    std::string text;
    if (FILE* in = std::fopen(path.c_str(), "r")) {
      char buffer[512];
      std::size_t got = 0;
      while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
      std::fclose(in);
    }
    return text;
  }

 private:
  pid_t pid_ = -1;
  std::string output_;
};

class HackMode : public testing::Test {
 protected:
  void SetUp() override {
    const char* built = std::getenv("MGLIDE_BIN");
    ASSERT_NE(built, nullptr) << "MGLIDE_BIN is not set";
    std::string why;
    if (!server_.Start(why, "1920x1080")) GTEST_SKIP() << "no X server: " << why;
    display_ = XOpenDisplay(server_.display().c_str());
    ASSERT_NE(display_, nullptr);
    std::filesystem::copy_file(built, dir_.File("mglide"));
    // libdbus, which SDL's video start-up calls on, keeps a buffer it never
    // frees: a sanitized build's leak check leaves that one alone.
    std::ofstream(dir_.File("leaks.supp")) << "leak:libdbus-1.so\n";
    bird_greys_ = HeadlessBirdGreys(dir_.File(""));
    ASSERT_FALSE(bird_greys_.empty());
  }
  void TearDown() override {
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  Window MakeWindow(int width, int height) {
    const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0,
                                              static_cast<unsigned>(width),
                                              static_cast<unsigned>(height), 0, 0, 0xFF0000);
    XMapWindow(display_, window);
    XSync(display_, False);
    return window;
  }

  // Waits until the window shows the night scene letterboxed; the last fault
  // seen when it never does.
  std::string AwaitLetterbox(Window window, const RunningSaver& saver) {
    std::string fault;
    for (const auto end = std::chrono::steady_clock::now() + kPatience;
         std::chrono::steady_clock::now() < end && saver.Running();) {
      fault = LetterboxFault(ReadWindow(display_, window), bird_greys_, kBackground);
      if (fault.empty()) return "";
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return saver.Running() ? fault : "the program ended: " + saver.Output();
  }

  XvfbServer server_;
  TempDir dir_;
  Display* display_ = nullptr;
  std::set<Rgb> bird_greys_;
};

TEST_F(HackMode, WindowIdShowsTheSceneLetterboxedAndFollowsAResize) {
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{320, 180}, {1920, 1080}};
  for (const Size size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    const Window window = MakeWindow(size.width, size.height);
    RunningSaver saver(dir_, {"--window-id=" + Hex(window)}, {});
    EXPECT_EQ(AwaitLetterbox(window, saver), "");
    if (size.width == 320) {
      XResizeWindow(display_, window, 300, 400);  // now taller than 4:3: bars above and below
      XSync(display_, False);
      EXPECT_EQ(AwaitLetterbox(window, saver), "");
    }
    XDestroyWindow(display_, window);
    XSync(display_, False);
  }
}

TEST_F(HackMode, XscreensaverWindowNamesTheWindowWithoutOptions) {
  const Window window = MakeWindow(400, 300);
  RunningSaver saver(dir_, {}, {"XSCREENSAVER_WINDOW=" + Hex(window)});
  EXPECT_EQ(AwaitLetterbox(window, saver), "");
}

TEST_F(HackMode, AWindowDestroyedUnderTheProgramEndsItInOrder) {
  // The window alone goes, or it goes just after the daemon's SIGTERM, as a
  // daemon's window does while its hack leaves: either way one orderly exit.
  // At full HD the server stretches the picture into the window through a
  // picture of its own, which goes with the window; on whole pages SDL's
  // window surface presents, and SDL lets go of it at the exit.
  struct Size {
    int width, height;
  };
  for (const bool whole_pages : {false, true}) {
    for (const Size size : {Size{400, 300}, Size{1920, 1080}}) {
      for (const bool terminated_first : {false, true}) {
        SCOPED_TRACE(std::string(terminated_first ? "SIGTERM, then the window goes, "
                                                  : "the window goes, ") +
                     (whole_pages ? "whole pages, " : "") + std::to_string(size.width) + " x " +
                     std::to_string(size.height));
        const Window window = MakeWindow(size.width, size.height);
        RunningSaver saver(dir_, {"--window-id=" + Hex(window), "-F30"},
                           whole_pages ? std::vector<std::string>{"MGLIDE_WHOLE_PAGES=1"}
                                       : std::vector<std::string>{});
        ASSERT_EQ(AwaitLetterbox(window, saver), "");
        if (terminated_first) saver.Signal(SIGTERM);
        XDestroyWindow(display_, window);
        XSync(display_, False);
        EXPECT_EQ(saver.Wait(), 0) << saver.Output();
        const std::string ini = RunningSaver::ReadFile(dir_.File("MGLIDE.INI"));
        EXPECT_NE(ini.find("\r\nstatus = USER_ESC\r\n"), std::string::npos) << ini;
        EXPECT_NE(ini.find("\r\nframe_rate = 30\r\n"), std::string::npos) << ini;
        std::filesystem::remove(dir_.File("MGLIDE.INI"));
      }
    }
  }
}

TEST_F(HackMode, AWindowThatDoesNotExistIsRefused) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    const char* message;
  } cases[] = {
      {{"--window-id=0x7ffffff0"}, {}, "mglide: no window 0x7ffffff0 on the display"},
      {{"--window-id", "2147483632"}, {}, "mglide: no window 0x7ffffff0 on the display"},
      {{"--root"}, {"XSCREENSAVER_WINDOW=0x7ffffff0"}, "mglide: no window 0x7ffffff0"},
      {{}, {"XSCREENSAVER_WINDOW=screen"}, "mglide: XSCREENSAVER_WINDOW=screen is not a window id"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    RunningSaver saver(dir_, c.arguments, c.environment);
    EXPECT_EQ(saver.Wait(), 2);
    EXPECT_EQ(saver.Output().find(c.message), 0u) << saver.Output();
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.File("MGLIDE.INI"))) << "refused after starting";
}

}  // namespace
}  // namespace host
