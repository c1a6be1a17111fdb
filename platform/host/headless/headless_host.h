// The headless host (--headless): no window and no sound device, for tests,
// recordings and benchmarks. Its clock is virtual: it starts at 0 ms (and at
// the --epoch calendar time) and moves only when the program waits, so every
// run is deterministic and as fast as the processor allows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/gif_writer.h"
#include "platform/host/host.h"
#include "platform/host/host_options.h"
#include "platform/host/input_script.h"
#include "platform/host/script_player.h"
#include "platform/host/speaker_log.h"

namespace host {

class HeadlessHost : public Host {
 public:
  HeadlessHost(const HostOptions& options, InputScript script);

  // Creates the --record and --log files; false with the reason if one
  // cannot be created.
  bool OpenOutputs(std::string& error);

  bool OpenDisplay() override { return true; }
  void CloseDisplay(const Picture& last_shown) override;
  void ShowFrame(const Picture& picture) override;
  // Only a recording and a script screenshot still to come look at the
  // shown frames; the screenshot at exit gets its own scan-out.
  bool WantsFramePictures() const override {
    return recorder_.Recording() || player_.ScreenshotPending();
  }
  void RefreshFrame(const Picture& picture) override;
  bool WantsRefresh() const override { return player_.ScreenshotPending(); }
  void Pump(InputSink& sink) override;
  uint64_t NowMs() override { return now_ms_; }
  int64_t CalendarSeconds() override;
  void SleepMs(uint32_t ms) override { now_ms_ += ms; }
  void IdlePoll() override { ++now_ms_; }
  void Tone(uint32_t hz) override { speaker_log_.Tone(now_ms_, hz); }
  bool SerialPresent(int port) const override { return port == 1 || port == 2; }
  void Shutdown() override;

  uint64_t FramesShown() const { return frames_shown_; }

 private:
  HostOptions options_;
  ScriptPlayer player_;
  uint64_t now_ms_ = 0;
  uint64_t frames_shown_ = 0;
  // The shown picture, kept only while a script screenshot is still to come.
  std::unique_ptr<Picture> shown_;
  GifRecorder recorder_;
  SpeakerLog speaker_log_;
};

// The headless host for these options, its output files created; null
// with the reason when one cannot be created.
std::unique_ptr<Host> MakeHeadlessHost(const HostOptions& options, InputScript script,
                                       std::string& error);

}  // namespace host
