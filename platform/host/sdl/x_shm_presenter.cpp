#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdint>

#include "platform/host/sdl/foreign_window.h"
#include "platform/host/sdl/presenter.h"
#include "platform/host/sdl/server_stretch.h"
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

// Errors of requests that may fail are noted here instead of ending the
// process, as Xlib's own handler would.
bool x_error = false;
int NoteXError(Display*, XErrorEvent*) {
  x_error = true;
  return 0;
}

// The image lives in a segment of memory the X server reads from. Where the
// server's Render extension can stretch the picture exactly as this program
// would, the image holds the picture at 640 x 350 as a pixmap of the
// server's, and each frame composites it stretched into the window; else the
// image holds the stretched picture, and each frame puts it. Either request
// is clipped to the rectangles the painter reported. The server's reply is
// not waited for: it sends an event when it has read the image (a put does,
// and a composite is followed by a put of one pixel for it), and the event's
// arrival with the window system's others is what lets the painter write
// again.
class XShmPresenter final : public Presenter {
 public:
  XShmPresenter(SDL_Window* window, Display* display, ::Window xwindow, Visual* visual, int depth,
                bool server_stretches)
      : window_(window),
        display_(display),
        xwindow_(xwindow),
        visual_(visual),
        depth_(depth),
        gc_(XCreateGC(display, xwindow, 0, nullptr)),
        format_(server_stretches ? XRenderFindVisualFormat(display, visual) : nullptr),
        window_picture_(
            format_ != nullptr ? XRenderCreatePicture(display, xwindow, format_, 0, nullptr) : 0),
        one_pixel_(format_ != nullptr
                       ? XCreatePixmap(display, xwindow, 1, 1, static_cast<unsigned>(depth))
                       : 0) {
    if (window_picture_ != 0) {
      TieToAdoptedWindow(static_cast<uint32_t>(xwindow), static_cast<uint32_t>(window_picture_));
    }
  }
  // The window may be gone already (a foreign one its owner destroyed), and
  // its picture with it: the errors of the frees are of no account.
  ~XShmPresenter() override {
    XSync(display_, False);
    const XErrorHandler previous = XSetErrorHandler(&NoteXError);
    FreeImage();
    if (window_picture_ != 0) XRenderFreePicture(display_, window_picture_);
    if (one_pixel_ != 0) XFreePixmap(display_, one_pixel_);
    XFreeGC(display_, gc_);
    XSync(display_, False);
    XSetErrorHandler(previous);
  }

  bool Attach(FramePainter& painter) override;
  void BeforePaint() override;
  void Present(const std::vector<Rect>& rects) override;

 private:
  bool MakeImage(int width, int height);
  bool MakePicturePixmap();
  void FreeImage();
  void SetClip(const std::vector<Rect>& rects, bool whole);
  void PutImage();
  void CompositePicture();
  void FillBars();
  uint32_t MapColour(Rgb c) const;

  SDL_Window* const window_;
  Display* const display_;
  const ::Window xwindow_;
  Visual* const visual_;
  const int depth_;
  const GC gc_;
  XRenderPictFormat* const format_;  // the window's, when the server may stretch
  const ::Picture window_picture_;
  const Pixmap one_pixel_;  // the put after a composite goes here
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  Pixmap picture_pixmap_ = 0;  // the image as the server's pixmap, when it stretches
  ::Picture picture_picture_ = 0;
  int window_w_ = 0, window_h_ = 0;
  Rect fit_;                       // where the picture goes in the window
  unsigned long put_request_ = 0;  // the request number of the last put
  std::vector<XRectangle> clip_;
};

// The image covers only the picture's 4:3 area, or the picture itself; the
// bars are filled by the server.
bool XShmPresenter::Attach(FramePainter& painter) {
  SDL_GetWindowSize(window_, &window_w_, &window_h_);
  fit_ = FitFourByThree(window_w_, window_h_);
  // The server's stretch costs it more than its copy of a stretched image
  // saves here until the picture area has about twice the picture's pixels
  // (measured: at 640 x 480 the copy is cheaper, at 1440 x 1080 the stretch).
  const bool large = int64_t{fit_.w} * fit_.h >= int64_t{2} * kScreenWidth * kScreenHeight;
  const std::optional<StretchTransform> stretch =
      format_ != nullptr && large ? ExactServerStretch(fit_.w, fit_.h) : std::nullopt;
  const int width = stretch ? kScreenWidth : fit_.w;
  const int height = stretch ? kScreenHeight : fit_.h;
  if (image_ == nullptr || image_->width != width || image_->height != height ||
      (picture_pixmap_ != 0) != stretch.has_value()) {
    FreeImage();
    if (width > 0 && height > 0 &&
        (!MakeImage(width, height) || (stretch && !MakePicturePixmap()))) {
      FreeImage();
      painter.SetTarget({}, {});
      return false;
    }
  }
  if (image_ == nullptr) {
    painter.SetTarget({}, {});
    return true;
  }
  if (stretch) {
    XTransform transform{};
    transform.matrix[0][0] = stretch->column_step;
    transform.matrix[0][2] = stretch->column_offset;
    transform.matrix[1][1] = stretch->row_step;
    transform.matrix[1][2] = stretch->row_offset;
    transform.matrix[2][2] = 65536;
    XRenderSetPictureTransform(display_, picture_picture_, &transform);
  }
  painter.SetTarget({reinterpret_cast<uint8_t*>(image_->data), image_->bytes_per_line, window_w_,
                     window_h_, fit_, stretch.has_value()},
                    [this](Rgb c) { return MapColour(c); });
  return true;
}

bool XShmPresenter::MakeImage(int width, int height) {
  image_ = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr,
                           &segment_, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image_ == nullptr) return false;
  const bool usable = image_->bits_per_pixel == 32 && image_->byte_order == LSBFirst;
  segment_.shmid = usable ? shmget(IPC_PRIVATE,
                                   static_cast<std::size_t>(image_->bytes_per_line) *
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
  x_error = false;
  const XErrorHandler previous = XSetErrorHandler(&NoteXError);
  XShmAttach(display_, &segment_);
  XSync(display_, False);
  XSetErrorHandler(previous);
  // Marked for removal now: the segment goes when both sides have let go,
  // however this process ends.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (x_error) {
    shmdt(segment_.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }
  put_request_ = 0;
  return true;
}

// The image's memory as a pixmap of the server's, sampled nearest-neighbour.
bool XShmPresenter::MakePicturePixmap() {
  picture_pixmap_ = XShmCreatePixmap(
      display_, xwindow_, image_->data, &segment_, static_cast<unsigned>(image_->width),
      static_cast<unsigned>(image_->height), static_cast<unsigned>(depth_));
  if (picture_pixmap_ == 0) return false;
  picture_picture_ = XRenderCreatePicture(display_, picture_pixmap_, format_, 0, nullptr);
  XRenderSetPictureFilter(display_, picture_picture_, FilterNearest, nullptr, 0);
  return true;
}

void XShmPresenter::FreeImage() {
  if (picture_picture_ != 0) XRenderFreePicture(display_, picture_picture_);
  if (picture_pixmap_ != 0) XFreePixmap(display_, picture_pixmap_);
  picture_picture_ = 0;
  picture_pixmap_ = 0;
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
  // A repaint reports the whole window: the bars are filled too, after the
  // last frame's clip is lifted.
  const bool whole = rects.size() == 1 && rects.front() == Rect{0, 0, window_w_, window_h_};
  SetClip(rects, whole);
  if (whole) FillBars();
  if (picture_pixmap_ != 0) {
    CompositePicture();
  } else {
    PutImage();
  }
  XFlush(display_);
}

// The painter reports bands from the top, each band's from the left: the
// order X calls YX-banded.
void XShmPresenter::SetClip(const std::vector<Rect>& rects, bool whole) {
  if (whole || rects.size() > kMostClipRectangles) {
    XSetClipMask(display_, gc_, None);
    if (picture_pixmap_ != 0) {
      XRenderPictureAttributes no_clip{};
      no_clip.clip_mask = None;
      XRenderChangePicture(display_, window_picture_, CPClipMask, &no_clip);
    }
    return;
  }
  clip_.clear();
  for (const Rect& r : rects) {
    clip_.push_back({static_cast<short>(r.x), static_cast<short>(r.y),
                     static_cast<unsigned short>(r.w), static_cast<unsigned short>(r.h)});
  }
  if (picture_pixmap_ != 0) {
    XRenderSetPictureClipRectangles(display_, window_picture_, 0, 0, clip_.data(),
                                    static_cast<int>(clip_.size()));
  } else {
    XSetClipRectangles(display_, gc_, 0, 0, clip_.data(), static_cast<int>(clip_.size()), YXBanded);
  }
}

void XShmPresenter::PutImage() {
  put_request_ = NextRequest(display_);
  XShmPutImage(display_, xwindow_, gc_, image_, 0, 0, fit_.x, fit_.y, static_cast<unsigned>(fit_.w),
               static_cast<unsigned>(fit_.h), True);
}

// The put of one pixel after the composite is there for its event: the
// server handles requests in order, so the event says it has read the image.
void XShmPresenter::CompositePicture() {
  XRenderComposite(display_, PictOpSrc, picture_picture_, None, window_picture_, 0, 0, 0, 0, fit_.x,
                   fit_.y, static_cast<unsigned>(fit_.w), static_cast<unsigned>(fit_.h));
  put_request_ = NextRequest(display_);
  XShmPutImage(display_, one_pixel_, gc_, image_, 0, 0, 0, 0, 1, 1, True);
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
  // The server stretches the picture itself where it has Render and pixmaps
  // in shared memory.
  int major = 0, minor = 0, event_base = 0, error_base = 0;
  Bool pixmaps = False;
  const bool server_stretches =
      XShmQueryVersion(x->display, &major, &minor, &pixmaps) != False && pixmaps != False &&
      XShmPixmapFormat(x->display) == ZPixmap &&
      XRenderQueryExtension(x->display, &event_base, &error_base) != False;
  return std::make_unique<XShmPresenter>(window, x->display, x->window, attributes.visual,
                                         attributes.depth, server_stretches);
}

}  // namespace host::sdl
