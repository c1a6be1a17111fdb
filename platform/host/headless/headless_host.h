// The headless host (--headless): no window and no sound device, for tests,
// recordings and benchmarks. Its clock is virtual: it starts at 0 ms (and at
// the --epoch calendar time) and moves only when the program waits, so every
// run is deterministic and as fast as the processor allows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/host/host_options.h"
#include "platform/host/input_script.h"
#include "platform/host/scripted_session.h"

namespace host {

class HeadlessHost : public Host {
 public:
  HeadlessHost(const HostOptions& options, InputScript script);

  // Creates the --record and --log files and checks that the --screenshot
  // file can be written; false with the reason if one cannot.
  bool OpenOutputs(std::string& error) { return session_.OpenOutputs(error); }

  bool OpenDisplay() override { return true; }
  void CloseDisplay(const Picture& last_shown) override { session_.SaveExitScreenshot(last_shown); }
  void ShowFrame(const Picture& picture) override;
  bool WantsFramePictures() const override { return session_.WantsFramePictures(); }
  void RefreshFrame(const Picture& picture) override { session_.PageRedrawn(picture); }
  bool WantsRefresh() const override { return session_.WantsRefresh(); }
  void Pump(InputSink& sink) override;
  uint64_t NowMs() override { return now_ms_; }
  int64_t CalendarSeconds() override;
  void SleepMs(uint32_t ms) override { now_ms_ += ms; }
  void IdlePoll() override { ++now_ms_; }
  void Tone(uint32_t hz) override { session_.Tone(now_ms_, hz); }
  bool ExitRequested() const override;
  bool SerialPresent(int port) const override { return port == 1 || port == 2; }
  bool Shutdown() override { return session_.Finish(now_ms_); }

  uint64_t FramesShown() const { return session_.FramesShown(); }

 private:
  uint32_t frame_cost_ms_ = 0;
  int64_t epoch_s_ = 0;
  uint64_t now_ms_ = 0;
  ScriptedSession session_;
};

// The headless host for these options, its output files created; null
// with the reason when one cannot be created.
std::unique_ptr<Host> MakeHeadlessHost(const HostOptions& options, InputScript script,
                                       std::string& error);

}  // namespace host
