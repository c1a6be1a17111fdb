// The X display and window behind an SDL window, when it is an X window.
#pragma once

#include <X11/Xlib.h>

#include <optional>

struct SDL_Window;

namespace host::sdl {

struct XWindowOfSdl {
  Display* display = nullptr;
  ::Window window = 0;
};

std::optional<XWindowOfSdl> XWindowOf(SDL_Window* window);

}  // namespace host::sdl
