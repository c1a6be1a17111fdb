#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/host/sdl/presenter.h"

namespace host::sdl {

namespace {

// More rectangles than this are sent as the one that bounds them: SDL puts
// each to the window with a request of its own.
constexpr std::size_t kMostRectangles = 64;

// The window's surface is fetched again after every size change; a window
// whose pixels are not 32-bit gets a 32-bit shadow that is blitted (and
// converted).
class SurfacePresenter final : public Presenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}
  ~SurfacePresenter() override { FreeShadow(); }

  bool Attach(FramePainter& painter) override;
  void BeforePaint() override {}
  void Present(const std::vector<Rect>& rects) override;

 private:
  void FreeShadow();

  SDL_Window* const window_;
  SDL_Surface* surface_ = nullptr;  // the window's own, valid until it is resized
  SDL_Surface* shadow_ = nullptr;   // a 32-bit stand-in when the window's pixels are not 32-bit
  std::vector<SDL_Rect> update_rects_;
};

bool SurfacePresenter::Attach(FramePainter& painter) {
  FreeShadow();
  surface_ = SDL_GetWindowSurface(window_);
  SDL_Surface* target = surface_;
  if (surface_ != nullptr && surface_->format->BytesPerPixel != 4) {
    shadow_ =
        SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, SDL_PIXELFORMAT_XRGB8888);
    target = shadow_;
  }
  if (target == nullptr) {
    surface_ = nullptr;
    painter.SetTarget({}, {});
    return false;
  }
  const SDL_PixelFormat* format = target->format;
  painter.SetTarget({static_cast<uint8_t*>(target->pixels), target->pitch, target->w, target->h,
                     {0, 0, target->w, target->h}},
                    [format](Rgb c) { return SDL_MapRGB(format, c.r, c.g, c.b); });
  return true;
}

void SurfacePresenter::Present(const std::vector<Rect>& rects) {
  if (surface_ == nullptr || rects.empty()) return;
  update_rects_.clear();
  if (rects.size() <= kMostRectangles) {
    for (const Rect& r : rects) update_rects_.push_back({r.x, r.y, r.w, r.h});
  } else {
    int left = rects.front().x, right = rects.front().x + rects.front().w;
    for (const Rect& r : rects) {
      left = std::min(left, r.x);
      right = std::max(right, r.x + r.w);
    }
    const Rect& last = rects.back();
    update_rects_.push_back({left, rects.front().y, right - left, last.y + last.h - rects.front().y});
  }
  if (shadow_ != nullptr) {
    for (SDL_Rect& r : update_rects_) {
      SDL_Rect to = r;
      SDL_BlitSurface(shadow_, &r, surface_, &to);
    }
  }
  SDL_UpdateWindowSurfaceRects(window_, update_rects_.data(),
                               static_cast<int>(update_rects_.size()));
}

void SurfacePresenter::FreeShadow() {
  if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
  shadow_ = nullptr;
}

}  // namespace

std::unique_ptr<Presenter> MakeSurfacePresenter(SDL_Window* window) {
  return std::make_unique<SurfacePresenter>(window);
}

}  // namespace host::sdl
