/*
 * Shows a text and an OK button in a window of its own and blocks until the user closes it.
 * ShowDialog opens a private X connection, has the text measured into a Layout, then redraws on
 * exposure until Closes accepts an event. Draw and Closes share that Layout, so the button answers
 * where it is drawn. If the display or the font is not to be had, nothing is shown and
 * ShowMessageBox prints the text instead.
 */
#include "launcher/desktop/message_box.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "launcher/desktop/quit_signals.h"

namespace launcher {

namespace {

constexpr int kMargin = 16;
constexpr int kSignSize = 32;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;

// Pixel positions inside the window, worked out once by LayOut; the window is made to this size.
struct Layout {
  int width = 0;
  int height = 0;
  int textX = 0;
  int lineHeight = 0;
  int buttonX = 0;
  int buttonY = 0;
};

// Empty lines within the text are kept, but a final newline adds none: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

Layout LayOut(XFontStruct* font, const std::vector<std::string>& lines, bool exclamation) {
  Layout layout;
  layout.lineHeight = font->ascent + font->descent + 2;
  int widest = 0;
  for (const std::string& line : lines) {
    widest = std::max(widest, XTextWidth(font, line.c_str(), static_cast<int>(line.size())));
  }
  // With the sign the text starts at 16 + 32 + 16 = 64, without it at 16.
  layout.textX = kMargin + (exclamation ? kSignSize + kMargin : 0);
  // Never narrower than the button and its margins, 80 + 32 = 112, however short the text.
  layout.width = std::max(layout.textX + widest + kMargin, kButtonWidth + 2 * kMargin);
  // The sign may be taller than the text: one line of height 15 beside it still takes 32, which
  // puts the button at 64 and makes the window 64 + 26 + 16 = 106 high.
  const int textHeight =
      std::max(layout.lineHeight * static_cast<int>(lines.size()), exclamation ? kSignSize : 0);
  layout.buttonX = (layout.width - kButtonWidth) / 2;
  layout.buttonY = kMargin + textHeight + kMargin;
  layout.height = layout.buttonY + kButtonHeight + kMargin;
  return layout;
}

void DrawCentred(Display* display, Window window, GC gc, XFontStruct* font, const char* text,
                 int centreX, int centreY) {
  const int length = static_cast<int>(std::char_traits<char>::length(text));
  const int x = centreX - XTextWidth(font, text, length) / 2;
  // XDrawString wants the baseline, not the middle. With ascent 11 and descent 2 it lies 4 below
  // centreY, so the text spans 7 above to 6 below.
  const int y = centreY + (font->ascent - font->descent) / 2;
  XDrawString(display, window, gc, x, y, text, length);
}

void Draw(Display* display, Window window, GC gc, XFontStruct* font,
          const std::vector<std::string>& lines, const Layout& layout, bool exclamation) {
  XClearWindow(display, window);
  if (exclamation) {
    // XDrawLines does not close a shape by itself, so the top corner (32, 16) is given again after
    // (48, 48) and (16, 48).
    XPoint sign[] = {{static_cast<short>(kMargin + kSignSize / 2), kMargin},
                     {static_cast<short>(kMargin + kSignSize), kMargin + kSignSize},
                     {kMargin, kMargin + kSignSize},
                     {static_cast<short>(kMargin + kSignSize / 2), kMargin}};
    XDrawLines(display, window, gc, sign, 4, CoordModeOrigin);
    // Two thirds of the way down, where the triangle is wide enough for the mark.
    DrawCentred(display, window, gc, font, "!", kMargin + kSignSize / 2,
                kMargin + kSignSize * 2 / 3);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    XDrawString(display, window, gc, layout.textX,
                kMargin + font->ascent + layout.lineHeight * static_cast<int>(i), lines[i].c_str(),
                static_cast<int>(lines[i].size()));
  }
  XDrawRectangle(display, window, gc, layout.buttonX, layout.buttonY, kButtonWidth, kButtonHeight);
  DrawCentred(display, window, gc, font, "OK", layout.buttonX + kButtonWidth / 2,
              layout.buttonY + kButtonHeight / 2);
  XFlush(display);
}

Window CreateDialog(Display* display, const std::string& caption, const Layout& layout) {
  const int screen = DefaultScreen(display);
  const int x = (DisplayWidth(display, screen) - layout.width) / 2;
  const int y = (DisplayHeight(display, screen) - layout.height) / 2;
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), x, y,
                          static_cast<unsigned>(layout.width), static_cast<unsigned>(layout.height),
                          1, BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, caption.c_str());
  // WM_NAME carries no UTF-8 by convention, so the caption is also stored as _NET_WM_NAME, which
  // current window managers prefer.
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(caption.c_str()),
                  static_cast<int>(caption.size()));
  const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  // Format 32 data is handed to Xlib as an array of long, which an Atom matches in size.
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
  // XClassHint has non-const members, but XSetClassHint only reads them.
  XClassHint classHint{const_cast<char*>("quillon"), const_cast<char*>("Quillon")};
  XSetClassHint(display, window, &classHint);
  // Asks for a message when the user closes the window. Without it the window manager may cut the
  // connection, and Xlib would then end the whole launcher.
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  // Chosen before the window is mapped, or the first Expose could be missed and the box stay
  // blank. ClientMessage needs no mask.
  XSelectInput(display, window, ExposureMask | KeyPressMask | ButtonPressMask);
  XMapRaised(display, window);
  return window;
}

bool Closes(Display* display, const XEvent& event, const Layout& layout) {
  switch (event.type) {
    case KeyPress: {
      // XLookupKeysym takes a non-const pointer, hence the copy. Index 0 is the unshifted key, so
      // Shift or Caps Lock makes no difference.
      XKeyEvent key = event.xkey;
      const KeySym sym = XLookupKeysym(&key, 0);
      return sym == XK_Return || sym == XK_KP_Enter || sym == XK_Escape || sym == XK_space;
    }
    case ButtonPress:
      // Any mouse button counts. The edges are included because XDrawRectangle draws its right and
      // bottom lines at x + width and y + height.
      return event.xbutton.x >= layout.buttonX &&
             event.xbutton.x <= layout.buttonX + kButtonWidth &&
             event.xbutton.y >= layout.buttonY && event.xbutton.y <= layout.buttonY + kButtonHeight;
    case ClientMessage:
      return static_cast<Atom>(event.xclient.data.l[0]) ==
             XInternAtom(display, "WM_DELETE_WINDOW", False);
    default:
      return false;
  }
}

// False only when nothing was shown, which lets the caller fall back to standard error; true comes
// after the box has gone.
bool ShowDialog(const std::string& text, const std::string& caption, bool exclamation) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XFontStruct* font = XLoadQueryFont(display, "fixed");
  if (font == nullptr) {
    XCloseDisplay(display);
    return false;
  }
  const std::vector<std::string> lines = Lines(text);
  const Layout layout = LayOut(font, lines, exclamation);
  const Window window = CreateDialog(display, caption, layout);
  GC gc = XCreateGC(display, window, 0, nullptr);
  XSetFont(display, gc, font->fid);
  XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
  for (XEvent event; XNextEvent(display, &event) == 0;) {
    // A count above 0 announces more Expose events of the same batch; drawing at the last one
    // repaints everything once.
    if (event.type == Expose && event.xexpose.count == 0) {
      Draw(display, window, gc, font, lines, layout, exclamation);
    }
    if (Closes(display, event, layout)) break;
  }
  // These calls go through the connection, so it is closed last.
  XFreeGC(display, gc);
  XFreeFont(display, font);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return true;
}

}  // namespace

void ShowMessageBox(const std::string& text, const std::string& caption, bool exclamation) {
  // While ShowDialog blocks in XNextEvent nobody reads the signal pipe, so a quit signal would go
  // unanswered until the box was closed.
  LetQuitSignalsEndAtOnce(true);
  const bool shown = ShowDialog(text, caption, exclamation);
  LetQuitSignalsEndAtOnce(false);
  if (!shown) std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

}  // namespace launcher
