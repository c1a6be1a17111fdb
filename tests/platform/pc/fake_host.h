// A test host: the null host's clock, plus input queued for the next pump,
// chosen serial ports, and a record of what the machine showed and played.
#pragma once

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/pc/null_host.h"

namespace pc::testing {

class FakeHost : public NullHost {
 public:
  explicit FakeHost(std::set<int> serial_ports = {}) : serial_ports_(std::move(serial_ports)) {}

  // Input the next Pump delivers.
  void Queue(std::function<void(host::InputSink&)> input) { queued_.push_back(std::move(input)); }

  void Pump(host::InputSink& sink) override {
    std::vector<std::function<void(host::InputSink&)>> input;
    input.swap(queued_);
    for (auto& deliver : input) deliver(sink);
  }
  bool SerialPresent(int port) const override { return serial_ports_.count(port) != 0; }
  bool WantsRefresh() const override { return wants_refresh; }
  bool WantsFramePictures() const override { return wants_pictures; }
  void ShowFrame(const host::Picture& picture) override {
    ++frames_shown;
    last_picture = picture;
  }
  void RefreshFrame(const host::Picture&) override { ++refreshes; }
  void Tone(uint32_t hz) override { tones.push_back(hz); }
  bool ExitRequested() const override { return exit_requested; }

  bool exit_requested = false;
  bool wants_refresh = false;
  bool wants_pictures = true;
  int frames_shown = 0;
  int refreshes = 0;
  host::Picture last_picture;
  std::vector<uint32_t> tones;

 private:
  std::set<int> serial_ports_;
  std::vector<std::function<void(host::InputSink&)>> queued_;
};

}  // namespace pc::testing
