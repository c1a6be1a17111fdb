// A stand-in for mglide: it shows a window titled "Moonglide" that names
// this process as its owner (_NET_WM_PID) and waits for a signal, without
// sensing the mouse or keys. With --stubborn it ignores SIGTERM; with
// --claim=PID its window names that process instead once it is shown, as a
// window may claim any owner.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

void SetOwner(Display* display, Window window, long pid) {
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  XSync(display, False);
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 320, 200, 0, 0, 0);
  XStoreName(display, window, "Moonglide");
  SetOwner(display, window, getpid());
  XMapWindow(display, window);
  XSync(display, False);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--stubborn") == 0) signal(SIGTERM, SIG_IGN);
    if (std::strncmp(argv[i], "--claim=", 8) == 0) {
      usleep(500 * 1000);  // the launcher has seen its own child's window by now
      SetOwner(display, window, std::atol(argv[i] + 8));
    }
  }
  for (;;) pause();
}
