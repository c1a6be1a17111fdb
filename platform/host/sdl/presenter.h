// The way from the painter's pixels to the window. The X presenter shares an
// image with the X server and sends one request a frame, clipped to what
// changed; the surface presenter, its plain twin and the way where X is not
// at hand, hands SDL's window surface to the painter and updates rectangles.
#pragma once

#include <memory>
#include <vector>

#include "platform/host/sdl/frame_painter.h"

struct SDL_Window;

namespace host::sdl {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Makes the target for the window's present size and gives it to the
  // painter, which repaints everything next. False when no target can be made.
  virtual bool Attach(FramePainter& painter) = 0;
  // Returns once the window system has taken the last picture presented, so
  // that the painter may write into the target again.
  virtual void BeforePaint() = 0;
  // Shows the rectangles the painter reported.
  virtual void Present(const std::vector<Rect>& rects) = 0;
};

// Null when the window is not an X window or its server shares no memory
// with this process (a remote display) or draws no 32-bit colour.
std::unique_ptr<Presenter> MakeXShmPresenter(SDL_Window* window);
std::unique_ptr<Presenter> MakeSurfacePresenter(SDL_Window* window);

}  // namespace host::sdl
