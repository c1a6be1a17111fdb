// Recordings: every shown frame as an animated GIF (giflib).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/host/host.h"

struct GifFileType;

namespace host {

// Writes a GIF89a file one full 640 x 350 frame at a time, each frame with
// its own 16-colour palette (the scene reprograms colours as it runs).
class GifWriter {
 public:
  GifWriter() = default;
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  ~GifWriter();

  bool Open(const std::string& path, std::string& error);
  bool IsOpen() const { return file_ != nullptr; }
  // `picture` shown for `delay_cs` centiseconds. The picture is not const
  // because giflib masks each line in place as it encodes it.
  bool AppendFrame(Picture& picture, uint16_t delay_cs);
  bool Close(std::string& error);

 private:
  GifFileType* file_ = nullptr;
  std::string path_;
};

// Turns shown frames and their moments on the host clock into GIF frames.
// A frame is written when the next one (or the end) says how long it was
// shown. GIF delays are whole centiseconds: the milliseconds left over carry
// into the next frame, so the recording's total time stays right.
class GifRecorder {
 public:
  bool Open(const std::string& path, std::string& error);
  void AddFrame(const Picture& picture, uint64_t shown_at_ms);
  // True while the file is open and nothing has failed: frames are wanted.
  bool Recording() const { return writer_.IsOpen(); }
  // Writes the last frame, shown until `end_ms`, and closes the file. False
  // when the recording could not be written whole (said on standard error).
  bool Finish(uint64_t end_ms);

 private:
  void WritePending(uint64_t until_ms);
  void Fail();

  GifWriter writer_;
  std::unique_ptr<Picture> pending_;  // on screen since pending_since_ms_, not yet written
  uint64_t pending_since_ms_ = 0;
  uint64_t carry_ms_ = 0;
  bool failed_ = false;
};

}  // namespace host
