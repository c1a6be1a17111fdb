// Hack mode, the convention of XScreenSaver and of the idle daemons that
// follow it: the SDL host draws into a window of another program instead of
// one of its own. The window is named by --window-id, by --root (the root
// window, or the virtual root an idle daemon provides), or, with neither, by
// the XSCREENSAVER_WINDOW variable that the daemon sets for its hacks.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/host/host_options.h"

namespace host::sdl {

// The window to draw into, checked on the display: nullopt without an error
// when the options and the environment name none (a window of our own);
// nullopt with the reason in `error` when the named window does not exist,
// XSCREENSAVER_WINDOW holds no window id, or there is no display.
// `xscreensaver_window` is that variable's value, or null.
std::optional<uint32_t> FindHackWindow(const HostOptions& options, const char* xscreensaver_window,
                                       std::string& error);

// Hands the window to SDL: its window surface becomes the picture's target,
// and its size changes arrive as SDL window events. Its input is not asked
// for. Should the window be destroyed under the program, the process gets
// SIGTERM, the daemon's usual word to end. Null, with SDL's error, on failure.
SDL_Window* AdoptForeignWindow(uint32_t window);

// Destroys SDL's window. For an adopted window, which may be gone already,
// the errors of SDL's frees are of no account: SDL puts Xlib's own handler
// back when it quits, and that one would end the process on them.
void ReleaseWindow(SDL_Window* window);

// Names a Render picture of `window` that the server frees along with it:
// when `window` is the adopted one, an error about that picture means the
// window is gone, as an error about the window itself does.
void TieToAdoptedWindow(uint32_t window, uint32_t picture);

}  // namespace host::sdl
