/*
 * Asks SDL for a window's native handles and yields them only under the X11 driver.
 */
#include "platform/host/sdl/x_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace host::sdl {

std::optional<XWindowOfSdl> XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version before it fills info; left unset, the query can fail.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  // info.info is a union, so x11 is meaningful only after the subsystem check.
  return XWindowOfSdl{info.info.x11.display, info.info.x11.window};
}

}  // namespace host::sdl
