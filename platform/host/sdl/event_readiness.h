// Whether fetching SDL's events can find any. A fetch asks the window system
// several times over; this asks it once, or not at all when its events are
// queued already, so that the many polls of a frame cost next to nothing
// while nobody touches a key. A full fetch still happens every so often for
// whatever SDL does on its own in one.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/host/sdl/x_window.h"

struct SDL_Window;

namespace host::sdl {

class EventReadiness {
 public:
  // Only an X window's connection is watched; without one every fetch goes ahead.
  void Watch(SDL_Window* window);
  bool MayHaveEvents(uint64_t now_ms);

 private:
  Display* display_ = nullptr;
  int completion_type_ = -1;  // the shared-memory extension's event of a put read
  uint64_t full_fetch_ms_ = 0;
};

}  // namespace host::sdl
