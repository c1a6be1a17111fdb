/*
 * Runs a private X server for a test, and lets the test act on programs inside it. Start forks
 * Xvfb and waits on a pipe for its display number, then sets DISPLAY, so programs launched
 * afterwards inherit it. The destructor ends the server and reaps it.
 */
#include "tests/platform/host/xvfb_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// libdbus, which SDL's video start-up calls on, keeps a read buffer that it
// never frees; the leak checker is told to leave that one alone in every
// test that starts SDL in this server.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace host {

namespace {

constexpr int kStartTimeoutMs = 10000;

// Reads the display number Xvfb writes once it accepts connections.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  char c = 0;
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    // The limit applies to each byte, not to the whole number. End of file makes read return 0,
    // which also gives "".
    if (poll(&ready, 1, kStartTimeoutMs) <= 0 || read(fd, &c, 1) != 1) return "";
    if (c == '\n') return number;
    number += c;
  }
}

}  // namespace

XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

bool XvfbServer::Start(std::string& why, const std::string& screen,
                       const std::string& without_extension) {
  int ready[2];
  if (pipe(ready) != 0) {
    why = "no pipe";
    return false;
  }
  // The pipe's write end stays open across exec under the same number, so Xvfb can be given it as
  // text.
  const std::string fd_text = std::to_string(ready[1]);
  const std::string depth = screen + "x24";
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test that dies takes its server along
    close(ready[0]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<const char*> arguments = {"Xvfb",   "-displayfd", fd_text.c_str(), "-screen", "0",
                                          depth.c_str(), "-nolisten", "tcp"};
    if (!without_extension.empty()) {
      arguments.push_back("-extension");
      arguments.push_back(without_extension.c_str());
    }
    arguments.push_back(nullptr);
    execvp("Xvfb", const_cast<char* const*>(arguments.data()));
    _exit(127);
  }
  // With the parent's copy closed, a child that exits early brings end of file at once instead of
  // the full timeout.
  close(ready[1]);
  const std::string number = pid_ > 0 ? ReadDisplayNumber(ready[0]) : "";
  close(ready[0]);
  // pid_ stays set here, so the destructor still ends and reaps a child that never reported.
  if (number.empty()) {
    why = "Xvfb is not installed or did not start";
    return false;
  }
  // A reported "99" becomes ":99".
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
  return true;
}

void AskWindowToClose(Display* display, unsigned long window) {
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  // The request is only sent: the program may still be running when this returns.
  XSendEvent(display, window, False, NoEventMask, &close);
  XSync(display, False);
}

// Returns standard output only; the exit status is dropped, so a caller that needs it has the
// command echo it.
std::string RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[256];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  pclose(pipe);
  return output;
}

}  // namespace host
