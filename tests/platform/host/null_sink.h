// An InputSink that lets everything it receives go; tests that listen for one
// kind of input override only that call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/host/host.h"

namespace host {

class NullSink : public InputSink {
 public:
  void KeyDown(uint8_t, bool) override {}
  void KeyUp(uint8_t, bool) override {}
  void CtrlBreak() override {}
  void CtrlC() override {}
  void MouseMoved(int, int) override {}
  void MouseButtonChanged(MouseButton, bool) override {}
  void SerialBytes(int, const uint8_t*, std::size_t) override {}
  bool TypeAheadEmpty() const override { return true; }
};

}  // namespace host
