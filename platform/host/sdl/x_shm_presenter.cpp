#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdint>

#include "platform/host/sdl/presenter.h"
#include "platform/host/sdl/x_window.h"

namespace host::sdl {

namespace {

// More rectangles than this and the whole picture is sent unclipped.
constexpr std::size_t kMostClipRectangles = 16384;

// The bits of an 8-bit channel value placed in a visual's mask for it.
uint32_t Channel(uint8_t value, unsigned long mask) {
  if (mask == 0) return 0;
  const int bits = std::popcount(mask);
  const uint32_t scaled = bits >= 8 ? uint32_t{value} << (bits - 8) : uint32_t{value} >> (8 - bits);
  return static_cast<uint32_t>((scaled << std::countr_zero(mask)) & mask);
}

bool attach_failed = false;
int NoteAttachFailure(Display*, XErrorEvent*) {
  attach_failed = true;
  return 0;
}

// The image lives in a segment of memory the X server reads from. Each
// frame's one put is clipped to the rectangles the painter reported, and the
// server's reply is not waited for: it sends an event when it has taken the
// image, and the event's arrival with the window system's others is what
// lets the painter write again.
class XShmPresenter final : public Presenter {
 public:
  XShmPresenter(SDL_Window* window, Display* display, ::Window xwindow, Visual* visual, int depth)
      : window_(window),
        display_(display),
        xwindow_(xwindow),
        visual_(visual),
        depth_(depth),
        gc_(XCreateGC(display, xwindow, 0, nullptr)) {}
  ~XShmPresenter() override {
    FreeImage();
    XFreeGC(display_, gc_);
  }

  bool Attach(FramePainter& painter) override;
  void BeforePaint() override;
  void Present(const std::vector<Rect>& rects) override;

 private:
  bool MakeImage(int width, int height);
  void FreeImage();
  void FillBars();
  uint32_t MapColour(Rgb c) const;

  SDL_Window* const window_;
  Display* const display_;
  const ::Window xwindow_;
  Visual* const visual_;
  const int depth_;
  const GC gc_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  int window_w_ = 0, window_h_ = 0;
  Rect fit_;                          // where the image goes in the window
  unsigned long put_request_ = 0;     // the request number of the last put
  std::vector<XRectangle> clip_;
};

// The image covers only the picture's 4:3 area; the bars are filled by the
// server.
bool XShmPresenter::Attach(FramePainter& painter) {
  SDL_GetWindowSize(window_, &window_w_, &window_h_);
  fit_ = FitFourByThree(window_w_, window_h_);
  if (image_ == nullptr || image_->width != fit_.w || image_->height != fit_.h) {
    FreeImage();
    if (fit_.w > 0 && fit_.h > 0 && !MakeImage(fit_.w, fit_.h)) {
      painter.SetTarget({}, {});
      return false;
    }
  }
  if (image_ == nullptr) {
    painter.SetTarget({}, {});
    return true;
  }
  painter.SetTarget({reinterpret_cast<uint8_t*>(image_->data), image_->bytes_per_line, window_w_,
                     window_h_, fit_},
                    [this](Rgb c) { return MapColour(c); });
  return true;
}

bool XShmPresenter::MakeImage(int width, int height) {
  image_ = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr,
                           &segment_, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image_ == nullptr) return false;
  const bool usable = image_->bits_per_pixel == 32 && image_->byte_order == LSBFirst;
  segment_.shmid = usable ? shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) *
                                                    static_cast<std::size_t>(height),
                                   IPC_CREAT | 0600)
                          : -1;
  void* memory = segment_.shmid < 0 ? nullptr : shmat(segment_.shmid, nullptr, 0);
  if (memory == nullptr || memory == reinterpret_cast<void*>(-1)) {
    if (segment_.shmid >= 0) shmctl(segment_.shmid, IPC_RMID, nullptr);
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }
  segment_.shmaddr = image_->data = static_cast<char*>(memory);
  segment_.readOnly = False;
  // A server that cannot reach the segment (another machine's) refuses the
  // attach with an error, which comes back only after a round trip.
  XSync(display_, False);
  attach_failed = false;
  const XErrorHandler previous = XSetErrorHandler(&NoteAttachFailure);
  XShmAttach(display_, &segment_);
  XSync(display_, False);
  XSetErrorHandler(previous);
  // Marked for removal now: the segment goes when both sides have let go,
  // however this process ends.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (attach_failed) {
    shmdt(segment_.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }
  put_request_ = 0;
  return true;
}

void XShmPresenter::FreeImage() {
  if (image_ == nullptr) return;
  XShmDetach(display_, &segment_);
  XSync(display_, False);  // the server lets go before the memory goes
  shmdt(segment_.shmaddr);
  image_->data = nullptr;
  XDestroyImage(image_);
  image_ = nullptr;
}

// The server has taken the image once it has processed the put: the event it
// sends then, read with the window system's other events, moves the last
// request known to be processed on. Only when it has not come yet is the
// reply of a round trip waited for.
void XShmPresenter::BeforePaint() {
  if (put_request_ != 0 && XLastKnownRequestProcessed(display_) < put_request_) {
    XSync(display_, False);
  }
}

void XShmPresenter::Present(const std::vector<Rect>& rects) {
  if (image_ == nullptr || rects.empty()) return;
  // A repaint reports the whole window: the bars are filled too.
  const bool whole = rects.size() == 1 && rects.front() == Rect{0, 0, window_w_, window_h_};
  if (whole || rects.size() > kMostClipRectangles) {
    XSetClipMask(display_, gc_, None);
    if (whole) FillBars();
  } else {
    clip_.clear();
    for (const Rect& r : rects) {
      clip_.push_back({static_cast<short>(r.x), static_cast<short>(r.y),
                       static_cast<unsigned short>(r.w), static_cast<unsigned short>(r.h)});
    }
    // The painter reports rows from the top, each from the left: bands.
    XSetClipRectangles(display_, gc_, 0, 0, clip_.data(), static_cast<int>(clip_.size()),
                       YXBanded);
  }
  put_request_ = NextRequest(display_);
  XShmPutImage(display_, xwindow_, gc_, image_, 0, 0, fit_.x, fit_.y,
               static_cast<unsigned>(fit_.w), static_cast<unsigned>(fit_.h), True);
  XFlush(display_);
}

void XShmPresenter::FillBars() {
  XSetForeground(display_, gc_, MapColour(Rgb{}));
  if (fit_.x > 0) {
    XFillRectangle(display_, xwindow_, gc_, 0, 0, static_cast<unsigned>(fit_.x),
                   static_cast<unsigned>(window_h_));
    XFillRectangle(display_, xwindow_, gc_, fit_.x + fit_.w, 0,
                   static_cast<unsigned>(window_w_ - fit_.x - fit_.w),
                   static_cast<unsigned>(window_h_));
  }
  if (fit_.y > 0) {
    XFillRectangle(display_, xwindow_, gc_, 0, 0, static_cast<unsigned>(window_w_),
                   static_cast<unsigned>(fit_.y));
    XFillRectangle(display_, xwindow_, gc_, 0, fit_.y + fit_.h, static_cast<unsigned>(window_w_),
                   static_cast<unsigned>(window_h_ - fit_.y - fit_.h));
  }
}

// The bits of a 32-bit deep visual that are none of its colours are its
// alpha: set, so that a compositor shows the window opaque.
uint32_t XShmPresenter::MapColour(Rgb c) const {
  const unsigned long colours = visual_->red_mask | visual_->green_mask | visual_->blue_mask;
  const uint32_t depth_bits = depth_ >= 32 ? ~uint32_t{0} : (uint32_t{1} << depth_) - 1;
  return Channel(c.r, visual_->red_mask) | Channel(c.g, visual_->green_mask) |
         Channel(c.b, visual_->blue_mask) | (depth_bits & ~static_cast<uint32_t>(colours));
}

}  // namespace

std::unique_ptr<Presenter> MakeXShmPresenter(SDL_Window* window) {
  const std::optional<XWindowOfSdl> x = XWindowOf(window);
  // A direct-colour visual (Xvfb's default) has its colour maps set to
  // straight ramps by SDL: its pixels are made as a true-colour one's.
  XWindowAttributes attributes;
  if (!x || XShmQueryExtension(x->display) == False ||
      XGetWindowAttributes(x->display, x->window, &attributes) == 0 ||
      (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor)) {
    return nullptr;
  }
  return std::make_unique<XShmPresenter>(window, x->display, x->window, attributes.visual,
                                         attributes.depth);
}

}  // namespace host::sdl
