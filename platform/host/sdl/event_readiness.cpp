#include "platform/host/sdl/event_readiness.h"

#include <SDL2/SDL.h>
#include <X11/extensions/XShm.h>

namespace host::sdl {

namespace {

constexpr uint64_t kFullFetchIntervalMs = 100;

}  // namespace

void EventReadiness::Watch(SDL_Window* window) {
  const std::optional<XWindowOfSdl> x = XWindowOf(window);
  display_ = x ? x->display : nullptr;
  completion_type_ = display_ != nullptr && XShmQueryExtension(display_) != False
                         ? XShmGetEventBase(display_) + ShmCompletion
                         : -1;
}

// Events the server has sent are read (one non-blocking read when none are
// queued) into the queue that SDL's fetch takes them from; events SDL makes
// itself wait in its own queue. The events that say the server has read a
// shared image, one a frame, are taken here: they are of no use to SDL, and
// reading them has already told the X presenter what it needs to know.
bool EventReadiness::MayHaveEvents(uint64_t now_ms) {
  if (display_ == nullptr || now_ms - full_fetch_ms_ >= kFullFetchIntervalMs) {
    full_fetch_ms_ = now_ms;
    return true;
  }
  if (XEventsQueued(display_, QueuedAfterReading) > 0) {
    XEvent completion;
    while (completion_type_ >= 0 && XCheckTypedEvent(display_, completion_type_, &completion)) {
    }
    if (XEventsQueued(display_, QueuedAlready) > 0) return true;
  }
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

}  // namespace host::sdl
