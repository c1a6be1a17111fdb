#include "platform/host/sdl/foreign_window.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>
#include <signal.h>

#include <cstdio>

#include "platform/host/exit_signals.h"

namespace host::sdl {
namespace {

std::string WindowName(uint32_t window) {
  char name[16];
  std::snprintf(name, sizeof name, "0x%x", static_cast<unsigned>(window));
  return name;
}

int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

bool WindowExists(Display* display, Window window) {
  const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  XWindowAttributes attributes;
  const bool exists = XGetWindowAttributes(display, window, &attributes) != 0;
  XSetErrorHandler(previous);
  return exists;
}

// The first child of the root marked as a virtual root (__SWM_VROOT), as
// desktops with a virtual root mark it; else the root itself.
Window VirtualRoot(Display* display) {
  const Window root = DefaultRootWindow(display);
  const Atom vroot = XInternAtom(display, "__SWM_VROOT", False);
  Window unused_root = 0, unused_parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = root;
  if (XQueryTree(display, root, &unused_root, &unused_parent, &children, &count) == 0) return root;
  for (unsigned int i = 0; i < count && found == root; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, children[i], vroot, 0, 1, False, XA_WINDOW, &type, &format,
                           &items, &after, &value) == Success &&
        type == XA_WINDOW && format == 32 && items == 1) {
      found = *reinterpret_cast<Window*>(value);
    }
    if (value != nullptr) XFree(value);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// The window adopted, the Render picture of it that the server frees with
// it, and what becomes of an X error about either.
uint32_t adopted_window = 0;
Display* adopted_display = nullptr;  // SDL's connection, on which it was adopted
uint32_t tied_picture = 0;
int render_error_base = -1;
XErrorHandler earlier_handler = nullptr;
bool window_lost = false;

// The errors of a request that names a window, or a picture of one, that is
// no more.
bool IsGoneResourceError(const XErrorEvent& event) {
  return event.error_code == BadWindow || event.error_code == BadDrawable ||
         (render_error_base >= 0 && event.error_code == render_error_base + BadPicture);
}

// Whether the error comes of the adopted window's going. In hack mode SDL
// names no window but the adopted one and the root, and once the adopted one
// is gone some of its requests (the translation of its coordinates) fail
// naming None. Once the window is lost, or the program is leaving on the
// daemon's word (the daemon destroys its window meanwhile), every error is
// the window's going or of the frees that follow it: none may end the
// process before its settings are saved.
bool AboutAdoptedWindow(const XErrorEvent& event) {
  if (window_lost || ExitSignalled()) return true;
  if (!IsGoneResourceError(event)) return false;
  return event.resourceid == adopted_window || event.resourceid == tied_picture ||
         event.resourceid == 0;
}

int OnXError(Display* display, XErrorEvent* event) {
  if (!AboutAdoptedWindow(*event)) {
    return earlier_handler != nullptr ? earlier_handler(display, event) : 0;
  }
  // The window is gone: end as the daemon would end us, unless it already
  // did (its window often goes while the program leaves, and a second
  // signal would end the process before its settings are saved).
  if (!window_lost && !ExitSignalled()) raise(SIGTERM);
  window_lost = true;
  return 0;
}

}  // namespace

std::optional<uint32_t> FindHackWindow(const HostOptions& options, const char* xscreensaver_window,
                                       std::string& error) {
  const bool daemon_window = xscreensaver_window != nullptr && xscreensaver_window[0] != '\0';
  if (!options.window_id && !options.root && !daemon_window) return std::nullopt;
  std::optional<uint32_t> wanted = options.window_id;
  if (!wanted && daemon_window) {
    wanted = ParseWindowId(xscreensaver_window);
    if (!wanted) {
      error = "XSCREENSAVER_WINDOW=" + std::string(xscreensaver_window) + " is not a window id";
      return std::nullopt;
    }
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const std::string name = XDisplayName(nullptr);
    error = name.empty() ? "cannot draw into a window: DISPLAY is not set"
                         : "cannot open the display " + name + " to draw into its windows";
    return std::nullopt;
  }
  if (!wanted) wanted = static_cast<uint32_t>(VirtualRoot(display));
  if (!WindowExists(display, *wanted)) {
    error = "no window " + WindowName(*wanted) + " on the display " +
            std::string(DisplayString(display));
    wanted.reset();
  }
  XCloseDisplay(display);
  return wanted;
}

SDL_Window* AdoptForeignWindow(uint32_t window) {
  SDL_Window* adopted = SDL_CreateWindowFrom(reinterpret_cast<const void*>(uintptr_t{window}));
  if (adopted == nullptr) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(adopted, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    // SDL asks nothing of a window it did not make; its size changes and
    // exposures are what the picture follows. Input stays the owner's.
    XSelectInput(info.info.x11.display, window, StructureNotifyMask | ExposureMask);
    adopted_window = window;
    adopted_display = info.info.x11.display;
    int event_base = 0;
    if (XRenderQueryExtension(info.info.x11.display, &event_base, &render_error_base) == False) {
      render_error_base = -1;
    }
    earlier_handler = XSetErrorHandler(OnXError);
  }
  return adopted;
}

void ReleaseWindow(SDL_Window* window) {
  if (adopted_display == nullptr) {
    SDL_DestroyWindow(window);
    return;
  }
  XSync(adopted_display, False);  // what is on its way meets the handler of the run
  const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  SDL_DestroyWindow(window);
  XSync(adopted_display, False);
  XSetErrorHandler(previous);
}

void TieToAdoptedWindow(uint32_t window, uint32_t picture) {
  if (window == adopted_window) tied_picture = picture;
}

}  // namespace host::sdl
