#include "platform/host/sdl/event_readiness.h"

#include <SDL2/SDL.h>

namespace host::sdl {

namespace {

constexpr uint64_t kFullFetchIntervalMs = 100;

}  // namespace

void EventReadiness::Watch(SDL_Window* window) {
  const std::optional<XWindowOfSdl> x = XWindowOf(window);
  display_ = x ? x->display : nullptr;
}

// Events the server has sent are read (one non-blocking read when none are
// queued) into the queue that SDL's fetch takes them from; events SDL makes
// itself wait in its own queue.
bool EventReadiness::MayHaveEvents(uint64_t now_ms) {
  if (display_ == nullptr || now_ms - full_fetch_ms_ >= kFullFetchIntervalMs) {
    full_fetch_ms_ = now_ms;
    return true;
  }
  return XEventsQueued(display_, QueuedAfterReading) > 0 ||
         SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

}  // namespace host::sdl
