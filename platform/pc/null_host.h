// The host a machine starts on: it shows nothing, has no serial ports and no
// input, and its clock moves only when the program waits (by the
// milliseconds slept, and 1 ms for each keyboard query that finds nothing).
// Unit tests run on it, or on a subclass that overrides what they need.
#pragma once

#include "platform/host/host.h"

namespace pc {

class NullHost : public host::Host {
 public:
  // The calendar time at clock 0: 2000-01-01 00:00:00 UTC.
  static constexpr int64_t kEpochSeconds = 946684800;

  bool OpenDisplay() override { return true; }
  void CloseDisplay(const host::Picture&) override {}
  void ShowFrame(const host::Picture&) override {}
  bool WantsFramePictures() const override { return false; }
  void RefreshFrame(const host::Picture&) override {}
  bool WantsRefresh() const override { return false; }
  void Pump(host::InputSink&) override {}
  uint64_t NowMs() override { return now_ms_; }
  int64_t CalendarSeconds() override;
  void SleepMs(uint32_t ms) override { now_ms_ += ms; }
  void IdlePoll() override { ++now_ms_; }
  void Tone(uint32_t) override {}
  bool ExitRequested() const override { return false; }
  bool SerialPresent(int) const override { return false; }
  bool Shutdown() override { return true; }

 private:
  uint64_t now_ms_ = 0;
};

}  // namespace pc
