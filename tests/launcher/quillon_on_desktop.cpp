/*
 * Sets up a directory and an X server for one test, starts programs there, and reads back what
 * they did from /proc, exit codes and X window properties. The constructor lays out the files.
 * StartDesktop opens the connection held in display_, which the window methods use, so it has to
 * succeed before them and before StartWindowManager. Launch records each pid it started so that
 * the destructor can end what a test left running. Waits are done by polling: look, sleep
 * kPoll_ms, look again, until the state is there or the limit is reached.
 */
#include "tests/launcher/quillon_on_desktop.h"

// GoogleTest before Xlib, whose macros (None, Bool, ...) it would meet.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace launcher_test {

namespace {

// The pause between two looks. The waits add up these pauses instead of reading a clock, so a
// limit of 20000 ms means up to 1001 looks and lasts a little longer than its number says.
constexpr int kPoll_ms = 20;

// `ms` has to stay below 1000, because nanosleep refuses a nanosecond field of a full second or
// more; 20 ms gives 20,000,000 ns.
void SleepMs(int ms) {
  const timespec pause{0, ms * 1000000L};
  nanosleep(&pause, nullptr);
}

// mkdtemp replaces the six X's in place, so `pattern` holds the real name once the call has
// returned. A failure gives an empty path.
std::filesystem::path MakeTempDir(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
  return mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern)
                                            : std::filesystem::path();
}

// Reads to the end of the stream without asking for a size first, which /proc files need since
// they report a size of 0. A file that can't be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

// `rgb` holds width * height pixels, row by row from the top, each as 0xRRGGBB: 0x123456 is
// written as the bytes 0x12, 0x34, 0x56.
bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint32_t>& rgb) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to here, so this branch releases the writer and the
  // file for a failure in any of the png calls below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = rgb[static_cast<std::size_t>(y * width + x)];
      row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(pixel >> 16);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(pixel >> 8);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(pixel);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a full disk may only show up here.
  return std::fclose(file) == 0;
}

// The first 32-bit item of a window property of that type, or 0.
long LongProperty(Display* display, Window window, Atom property, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  long value = 0;
  // The length of 1 counts 32-bit units, so one item at most is fetched. When the property is
  // missing or has another type, no item comes back and `value` stays 0.
  if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &format, &count,
                         &remaining, &data) == Success &&
      data != nullptr && count == 1 && format == 32) {
    // Xlib hands over format 32 items as C longs, 8 bytes each on a 64-bit system, so a whole long
    // is copied and not four bytes.
    std::memcpy(&value, data, sizeof value);
  }
  if (data != nullptr) XFree(data);
  return value;
}

}  // namespace

QuillonOnDesktop::QuillonOnDesktop()
    : dir_(MakeTempDir("mg_quillon_")), elsewhere_(MakeTempDir("mg_quillon_cwd_")) {
  const char* saver = std::getenv("MGLIDE_BIN");
  EXPECT_NE(saver, nullptr) << "MGLIDE_BIN is not set";
  if (saver == nullptr) return;
  std::filesystem::copy_file(QUILLON_BIN, dir_ / "quillon");
  std::filesystem::copy_file(saver, Saver());
  // This run of the saver is what leaves MGLIDE.INI in the directory for ReadIni. The quotes keep
  // a temporary path with spaces in one piece.
  const int made = std::system(("'" + Saver().string() + "' --headless -X >/dev/null").c_str());
  EXPECT_EQ(made, 0) << "the default settings file was not made";
  // libdbus, which SDL's video start-up calls on, keeps a read buffer that it
  // never frees: a sanitized build's leak check leaves that one alone.
  std::ofstream(elsewhere_ / "leaks.supp") << "leak:libdbus-1.so\n";
}

QuillonOnDesktop::~QuillonOnDesktop() {
  for (pid_t pid : launched_) {
    // A result of 0 means the child is still running. One that WaitForExit has already reaped
    // gives -1, so its old pid, which may belong to another process by now, gets no signal.
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  // Savers are started by the launcher and are not in launched_, so they are looked up by their
  // executable. This comes after the launchers are gone, so that none of them can start another.
  for (pid_t pid : ProcessesOf(Saver())) kill(pid, SIGKILL);
  // 0 stands for no window manager. The check matters because kill with pid 0 would signal the
  // test's own process group.
  if (windowManager_ > 0) {
    kill(windowManager_, SIGTERM);
    waitpid(windowManager_, nullptr, 0);
  }
  // server_ is a member and is destroyed after this body, so the connection closes while the
  // server still exists.
  if (display_ != nullptr) XCloseDisplay(display_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
  std::filesystem::remove_all(elsewhere_, ignored);
}

bool QuillonOnDesktop::StartDesktop(std::string& why) {
  if (!server_.Start(why)) return false;
  display_ = XOpenDisplay(server_.display().c_str());
  if (display_ == nullptr) why = "cannot reach the X server";
  return display_ != nullptr;
}

bool QuillonOnDesktop::StartWindowManager(std::string& why) {
  std::string program = "openbox";
  std::string option = "--sm-disable";
  char* argv[] = {program.data(), option.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Its log and any settings stay in the test's own directory.
  std::vector<std::string> variables = {"XDG_CACHE_HOME=" + elsewhere_.string(),
                                        "XDG_CONFIG_HOME=" + elsewhere_.string()};
  // The inherited entries for these two variables are left out, so that each name occurs once and
  // the values above are the ones found.
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    if (entry.rfind("XDG_CACHE_HOME=", 0) != 0 && entry.rfind("XDG_CONFIG_HOME=", 0) != 0) {
      variables.push_back(entry);
    }
  }
  // The pointers are taken only now that `variables` is complete; a later push_back could move the
  // strings and leave them dangling.
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  const int failed = posix_spawnp(&windowManager_, argv[0], &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    // After a failed spawn the pid's value is unspecified; 0 keeps the destructor from signalling
    // it.
    windowManager_ = 0;
    why = "openbox is not installed";
    return false;
  }
  // A window manager announces itself on the root window.
  const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  // The property holds a window id, so any value but 0 means that a window manager has taken over.
  for (int waited_ms = 0; waited_ms <= kPatience_ms; waited_ms += kPoll_ms) {
    if (LongProperty(display_, DefaultRootWindow(display_), check, XA_WINDOW) != 0) return true;
    SleepMs(kPoll_ms);
  }
  why = "openbox did not start";
  return false;
}

std::string QuillonOnDesktop::ReadIni() const {
  return ReadFile(dir_ / "MGLIDE.INI");
}

void QuillonOnDesktop::WriteIni(const std::string& text) const {
  // The temporary stream is flushed and closed at the end of this statement, so a launcher started
  // next reads the whole text.
  std::ofstream(dir_ / "MGLIDE.INI", std::ios::binary) << text;
}

pid_t QuillonOnDesktop::Launch(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {(dir_ / "quillon").string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Both variables are set in the test process itself and reach the launcher, and what it starts,
  // through `environ`. They stay set for later launches, which overwrite them.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("LSAN_OPTIONS",
         ("suppressions=" + (elsewhere_ / "leaks.supp").string() + ":print_suppressions=0").c_str(),
         1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The launcher starts outside its own directory, so it can't find the saver or the settings
  // merely by looking in the working directory.
  posix_spawn_file_actions_addchdir_np(&actions, elsewhere_.c_str());
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(failed, 0) << argv[0];
  if (failed == 0) launched_.push_back(pid);
  return failed == 0 ? pid : 0;
}

// Works only for children of the test, and once for each: the call that sees the end reaps the
// child, and a second call would wait out its limit and return nothing.
std::optional<int> QuillonOnDesktop::WaitForExit(pid_t pid, int limit_ms) {
  for (int waited_ms = 0; waited_ms <= limit_ms; waited_ms += kPoll_ms) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      return std::nullopt;
    }
    SleepMs(kPoll_ms);
  }
  return std::nullopt;
}

std::vector<pid_t> QuillonOnDesktop::ProcessesOf(const std::filesystem::path& program) {
  std::vector<pid_t> found;
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return found;
  while (const dirent* entry = readdir(processes)) {
    const std::string name = entry->d_name;
    // Process entries are all digits; "self" and the like are passed over.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code failed;
    // The link can't be read for kernel threads, other users' processes or one that has just
    // ended, and these are skipped. The match is on the full path, so `program` must be absolute
    // and free of symbolic links.
    const auto executable = std::filesystem::read_symlink("/proc/" + name + "/exe", failed);
    if (!failed && executable == program) found.push_back(std::stoi(name));
  }
  closedir(processes);
  return found;
}

pid_t QuillonOnDesktop::WaitForProcessOf(const std::filesystem::path& program) {
  for (int waited_ms = 0; waited_ms <= kPatience_ms; waited_ms += kPoll_ms) {
    const std::vector<pid_t> found = ProcessesOf(program);
    if (!found.empty()) return found.front();
    SleepMs(kPoll_ms);
  }
  return 0;
}

std::vector<std::string> QuillonOnDesktop::CommandLineOf(pid_t pid) {
  const std::string bytes = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
  std::vector<std::string> words;
  std::istringstream stream(bytes);
  // Each argument ends in a NUL, so "quillon\0-s\0" gives two words with no empty one at the end,
  // while an empty argument in between is kept.
  for (std::string word; std::getline(stream, word, '\0');) words.push_back(word);
  return words;
}

std::vector<std::uint64_t> QuillonOnDesktop::StackingOrder() {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<std::uint64_t> order;
  if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) != 0 &&
      children != nullptr) {
    // The server lists children from bottom to top, so a later place in the vector means nearer
    // the front. Under a window manager these are mostly its frames and not the programs' own
    // windows.
    order.assign(children, children + count);
  }
  if (children != nullptr) XFree(children);
  return order;
}

std::uint64_t QuillonOnDesktop::FindWindow(const std::string& title) {
  return FindBelow(DefaultRootWindow(display_), title);
}

// Searches depth first, testing a window's own title before its descendants', so a client inside a
// frame is found. Mapping isn't checked: a window that exists but isn't shown yet matches too.
std::uint64_t QuillonOnDesktop::FindBelow(std::uint64_t parent, const std::string& title) {
  Window root = 0;
  Window parentOfParent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> below;
  if (XQueryTree(display_, parent, &root, &parentOfParent, &children, &count) != 0 &&
      children != nullptr) {
    below.assign(children, children + count);
  }
  if (children != nullptr) XFree(children);
  // Walks a copy of the list, so Xlib's memory is already freed before the search recurses or
  // returns early.
  for (Window window : below) {
    char* name = nullptr;
    const bool matches =
        XFetchName(display_, window, &name) != 0 && name != nullptr && title == name;
    if (name != nullptr) XFree(name);
    if (matches) return window;
    if (const std::uint64_t found = FindBelow(window, title); found != 0) return found;
  }
  return 0;
}

std::pair<int, int> QuillonOnDesktop::SizeOf(std::uint64_t window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  return {attributes.width, attributes.height};
}

std::pair<int, int> QuillonOnDesktop::ScreenSize() {
  return SizeOf(DefaultRootWindow(display_));
}

long QuillonOnDesktop::WmState(std::uint64_t window) {
  // The same atom names both the property and its type.
  const Atom state = XInternAtom(display_, "WM_STATE", False);
  return LongProperty(display_, window, state, state);
}

std::uint64_t QuillonOnDesktop::WaitForWindow(const std::string& title, int limit_ms) {
  for (int waited_ms = 0; waited_ms <= limit_ms; waited_ms += kPoll_ms) {
    if (const std::uint64_t window = FindWindow(title); window != 0) return window;
    SleepMs(kPoll_ms);
  }
  return 0;
}

std::uint64_t QuillonOnDesktop::OpenWindow(const std::string& title) {
  const Window window =
      XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0, 0);
  XStoreName(display_, window, title.c_str());
  XMapRaised(display_, window);
  // Waits until the server has handled the requests, so the window exists for other clients when
  // the id is returned.
  XSync(display_, False);
  return window;
}

long QuillonOnDesktop::WindowOwner(std::uint64_t window) {
  return LongProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL);
}

void QuillonOnDesktop::AskToClose(std::uint64_t window) {
  host::AskWindowToClose(display_, window);
}

void QuillonOnDesktop::PressReturnIn(std::uint64_t window) {
  XEvent event{};
  event.xkey.type = KeyPress;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display_);
  event.xkey.keycode = XKeysymToKeycode(display_, XK_Return);
  event.xkey.same_screen = True;
  // The event goes straight to the window whatever has the focus, and arrives marked as sent by a
  // client. Only the press is sent, with no release.
  XSendEvent(display_, window, True, KeyPressMask, &event);
  XSync(display_, False);
}

std::vector<std::uint32_t> QuillonOnDesktop::Photograph(std::uint64_t window,
                                                        const std::filesystem::path& png) {
  XWindowAttributes attributes{};
  std::vector<std::uint32_t> rgb;
  if (XGetWindowAttributes(display_, window, &attributes) == 0) return rgb;
  XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return rgb;
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      // Row by row, the order WritePng expects. The mask drops bits above the 24 of colour, so
      // white compares equal to 0xFFFFFF whatever the top byte holds.
      rgb.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    }
  }
  XDestroyImage(image);
  EXPECT_TRUE(WritePng(png, attributes.width, attributes.height, rgb)) << png;
  return rgb;
}

}  // namespace launcher_test
