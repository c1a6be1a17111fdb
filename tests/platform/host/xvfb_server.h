// A private X server (Xvfb) for tests and benchmarks of the SDL host: it
// picks a free display number itself, and ends with this object.
#pragma once

#include <sys/types.h>

#include <string>

struct _XDisplay;  // Xlib's Display

namespace host {

class XvfbServer {
 public:
  XvfbServer() = default;
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer();

  // Starts `Xvfb -screen 0 <screen>x24` (without the extension named, if
  // any) and points DISPLAY at it. False, with the reason in `why`, when Xvfb
  // is not installed or does not start.
  bool Start(std::string& why, const std::string& screen = "1024x768",
             const std::string& without_extension = "");

  const std::string& display() const { return display_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// What a window manager's close button does: sends the window
// WM_DELETE_WINDOW and waits until the server has passed it on.
void AskWindowToClose(::_XDisplay* display, unsigned long window);

// Runs a shell command and returns its standard output.
std::string RunCommand(const std::string& command);

}  // namespace host
