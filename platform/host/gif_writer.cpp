/*
 * Turns a stream of shown pictures into GIF frames whose delays are known only afterwards.
 * GifRecorder holds one picture back until the next one, or the end, gives its duration, then
 * hands it to GifWriter, which puts a delay block and an image with its own palette for each
 * frame. The open giflib handle is the shared state: once a write fails it is closed, and later
 * frames are dropped while failed_ keeps the outcome for Finish.
 */
#include "platform/host/gif_writer.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {
namespace {

constexpr int kColourBits = 4;  // 16 colours
// A GIF delay is a 16-bit field, so 65535 centiseconds is the most one frame can carry.
constexpr uint64_t kLongestDelayCs = 0xFFFF;

bool PutDelay(GifFileType* file, uint16_t delay_cs) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSAL_UNSPECIFIED;
  control.DelayTime = delay_cs;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  std::array<GifByteType, 4> extension{};
  const std::size_t length = EGifGCBToExtension(&control, extension.data());
  return EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                          extension.data()) == GIF_OK;
}

bool PutImage(GifFileType* file, Picture& picture) {
  std::array<GifColorType, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {picture.colours[i].r, picture.colours[i].g, picture.colours[i].b};
  }
  ColorMapObject palette{static_cast<int>(colours.size()), kColourBits, false, colours.data()};
  if (EGifPutImageDesc(file, 0, 0, kScreenWidth, kScreenHeight, false, &palette) != GIF_OK) {
    return false;
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    if (EGifPutLine(file, picture.pixels.data() + y * kScreenWidth, kScreenWidth) != GIF_OK) {
      return false;
    }
  }
  return true;
}

}  // namespace

GifWriter::~GifWriter() {
  std::string ignored;
  Close(ignored);
}

// giflib would create the file readable by its owner only; a recording is
// an ordinary file, created with the permissions the umask leaves.
bool GifWriter::Open(const std::string& path, std::string& error) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (descriptor < 0) {
    error = path + ": cannot create the recording: " + std::strerror(errno);
    return false;
  }
  int code = 0;
  file_ = EGifOpenFileHandle(descriptor, &code);
  if (file_ == nullptr) {
    // No giflib handle took the descriptor over, so it has to be closed here.
    close(descriptor);
    error = path + ": cannot create the recording: " + GifErrorString(code);
    return false;
  }
  path_ = path;
  // Must come before the screen descriptor, because giflib writes the version header along with
  // it.
  EGifSetGifVersion(file_, true);
  if (EGifPutScreenDesc(file_, kScreenWidth, kScreenHeight, kColourBits, 0, nullptr) != GIF_OK) {
    Close(error);
    error = path + ": cannot write the recording";
    return false;
  }
  return true;
}

bool GifWriter::AppendFrame(Picture& picture, uint16_t delay_cs) {
  return file_ != nullptr && PutDelay(file_, delay_cs) && PutImage(file_, picture);
}

bool GifWriter::Close(std::string& error) {
  if (file_ == nullptr) return true;
  int code = 0;
  const bool closed = EGifCloseFile(file_, &code) == GIF_OK;
  // Cleared even when closing failed, so a second Close, or the destructor, finds nothing to do
  // and returns true.
  file_ = nullptr;
  if (!closed) error = path_ + ": cannot finish the recording: " + GifErrorString(code);
  return closed;
}

bool GifRecorder::Open(const std::string& path, std::string& error) {
  return writer_.Open(path, error);
}

void GifRecorder::AddFrame(const Picture& picture, uint64_t shown_at_ms) {
  if (pending_) WritePending(shown_at_ms);
  // Asked after WritePending, which closes the writer when it fails.
  if (!writer_.IsOpen()) return;
  if (!pending_) pending_ = std::make_unique<Picture>();
  *pending_ = picture;
  pending_since_ms_ = shown_at_ms;
}

bool GifRecorder::Finish(uint64_t end_ms) {
  if (pending_) WritePending(end_ms);
  pending_.reset();
  std::string error;
  if (!writer_.Close(error)) {
    std::fprintf(stderr, "mglide: %s\n", error.c_str());
    failed_ = true;
  }
  return !failed_;
}

// A frame longer than the longest GIF delay is written more than once.
void GifRecorder::WritePending(uint64_t until_ms) {
  // Times must not run backwards, as the subtraction is unsigned. Frames of 33 ms each give 3 cs
  // with 3 ms carried, then 36 ms gives 3 cs and carries 6.
  const uint64_t shown_ms = until_ms - pending_since_ms_ + carry_ms_;
  uint64_t delay_cs = shown_ms / 10;
  carry_ms_ = shown_ms % 10;
  // The body runs at least once, so a frame shown for 4 ms is still written, with delay 0. A delay
  // of 70000 cs becomes two frames, of 65535 and 4465.
  do {
    const uint64_t part_cs = std::min(delay_cs, kLongestDelayCs);
    if (!writer_.AppendFrame(*pending_, static_cast<uint16_t>(part_cs))) return Fail();
    delay_cs -= part_cs;
  } while (delay_cs > 0);
}

void GifRecorder::Fail() {
  std::string error;
  writer_.Close(error);
  failed_ = true;
  std::fprintf(stderr, "mglide: the recording could not be written and stops here\n");
  // Without a pending picture, Finish has nothing more to write.
  pending_.reset();
}

}  // namespace host
