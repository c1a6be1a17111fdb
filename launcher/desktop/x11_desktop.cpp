/*
 * Finds and handles other programs' windows over one X connection, opened at first use. A search
 * walks the root's children, steps through a window manager's frame to the client inside, and
 * tests that client by title or process id. Every public call passes through Connect, so without a
 * display searches give 0 and actions do nothing.
 */
#include "launcher/desktop/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <vector>

namespace launcher {

namespace {

// Windows may vanish between listing and asking about them: such errors
// are expected and the answer is simply "no such window".
int IgnoreXError(Display*, XErrorEvent*) {
  // Xlib's own handler would end the program; the value returned here is ignored.
  return 0;
}

// The caller must have checked that there are at least sizeof(long) bytes. Copying avoids relying
// on the buffer's alignment.
long FirstLong(const std::vector<unsigned char>& bytes) {
  long value = 0;
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

// A window property as bytes, or false when the window has none of that type.
bool ReadProperty(Display* display, Window window, Atom property, Atom type, int format,
                  std::vector<unsigned char>& bytes) {
  Atom actualType = None;
  int actualFormat = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  // The length is in 32-bit units, so at most 16384 bytes are read. On a type mismatch the call
  // still succeeds but returns no contents, which is why the actual type and format are compared.
  const int read = XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType,
                                      &actualFormat, &count, &remaining, &data);
  const bool found =
      read == Success && data != nullptr && actualType == type && actualFormat == format;
  if (found) {
    // Xlib delivers format 32 items as long, so on a 64-bit system one process id takes 8 bytes,
    // not 4. The callers use formats 8 and 32 only.
    const std::size_t size = format == 8 ? count : count * sizeof(long);
    bytes.assign(data, data + size);
  }
  if (data != nullptr) XFree(data);
  return found;
}

bool HasState(Display* display, Window window) {
  const Atom state = XInternAtom(display, "WM_STATE", False);
  std::vector<unsigned char> bytes;
  return ReadProperty(display, window, state, state, 32, bytes);
}

// In stacking order, lowest first. A window that has vanished gives an empty list.
std::vector<Window> Children(Display* display, Window window) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> list;
  if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children != nullptr) {
    list.assign(children, children + count);
  }
  if (children != nullptr) XFree(children);
  return list;
}

// The client window inside a window manager's frame: the first descendant
// with WM_STATE, or 0.
Window ClientBelow(Display* display, Window frame) {
  // Depth first: a child is tested before its own descendants, and those before the next child.
  for (Window child : Children(display, frame)) {
    if (HasState(display, child)) return child;
    if (const Window client = ClientBelow(display, child); client != 0) return client;
  }
  return 0;
}

std::string Title(Display* display, Window window) {
  std::vector<unsigned char> bytes;
  if (ReadProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                   XInternAtom(display, "UTF8_STRING", False), 8, bytes)) {
    return std::string(bytes.begin(), bytes.end());
  }
  XTextProperty name{};
  std::string title;
  if (XGetWMName(display, window, &name) != 0 && name.value != nullptr) {
    char** list = nullptr;
    int count = 0;
    // A positive result counts characters that could not be converted; the text is still usable.
    // Only negative results are errors.
    if (Xutf8TextPropertyToTextList(display, &name, &list, &count) >= Success && count > 0) {
      title = list[0];
    }
    if (list != nullptr) XFreeStringList(list);
    XFree(name.value);
  }
  return title;
}

pid_t ProcessOf(Display* display, Window window) {
  std::vector<unsigned char> bytes;
  if (!ReadProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    bytes) ||
      bytes.size() < sizeof(long)) {
    return 0;
  }
  return static_cast<pid_t>(FirstLong(bytes));
}

}  // namespace

X11Desktop::~X11Desktop() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

bool X11Desktop::Connect() {
  if (!triedToConnect_) {
    // Set before the attempt, so a failed connection is not tried again. The error handler below
    // holds for the whole process, not just this connection.
    triedToConnect_ = true;
    XSetErrorHandler(IgnoreXError);
    display_ = XOpenDisplay(nullptr);
  }
  return display_ != nullptr;
}

template <typename Test>
std::uint64_t X11Desktop::FindTopLevel(Test test) {
  if (!Connect()) return 0;
  for (Window child : Children(display_, DefaultRootWindow(display_))) {
    const Window client = HasState(display_, child) ? child : ClientBelow(display_, child);
    // With no client inside, as when no window manager runs, the root's child is tested itself.
    const Window topLevel = client != 0 ? client : child;
    if (test(topLevel)) return topLevel;
  }
  return 0;
}

std::uint64_t X11Desktop::FindWindow(const std::string& title) {
  return FindTopLevel([&](Window window) { return Title(display_, window) == title; });
}

std::uint64_t X11Desktop::FindWindowOfProcess(pid_t pid) {
  // pid must not be 0: a window that names no process also reads as 0 and would match.
  return FindTopLevel([&](Window window) { return ProcessOf(display_, window) == pid; });
}

void X11Desktop::Raise(std::uint64_t window) {
  if (!Connect()) return;
  XRaiseWindow(display_, window);
  // Requests wait in Xlib's buffer, and no event loop on this connection would send them.
  XFlush(display_);
}

void X11Desktop::Deiconify(std::uint64_t window) {
  if (!Connect()) return;
  const Atom state = XInternAtom(display_, "WM_STATE", False);
  std::vector<unsigned char> bytes;
  // The first value of WM_STATE is the window's state; a window that is not iconic is left alone.
  if (ReadProperty(display_, window, state, state, 32, bytes) && bytes.size() >= sizeof(long) &&
      FirstLong(bytes) == IconicState) {
    XMapRaised(display_, window);  // how a client leaves the iconic state
    XFlush(display_);
  }
}

pid_t X11Desktop::WindowProcess(std::uint64_t window) {
  return Connect() ? ProcessOf(display_, window) : 0;
}

}  // namespace launcher
