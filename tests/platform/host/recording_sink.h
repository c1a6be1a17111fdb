// An InputSink that writes down what it receives, one short text per call.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace host {

// All kinds of input go into one list in the order of the calls, so a test can check the order
// between keys, mouse and serial port too.
class RecordingSink : public InputSink {
 public:
  void KeyDown(uint8_t scan, bool extended) override { Key("down", scan, extended); }
  void KeyUp(uint8_t scan, bool extended) override { Key("up", scan, extended); }
  void CtrlBreak() override { events.push_back("ctrl-break"); }
  void CtrlC() override { events.push_back("ctrl-c"); }
  void MouseMoved(int x, int y) override {
    events.push_back("mouse " + std::to_string(x) + " " + std::to_string(y));
  }
  void MouseButtonChanged(MouseButton button, bool down) override {
    // Indexed by the button's numeric value, so the names must stay in the enum's order.
    const char* names[] = {"left", "right", "middle"};
    events.push_back(std::string(names[static_cast<int>(button)]) + (down ? " down" : " up"));
  }
  // Keeps the port and the count but not the bytes: three bytes on port 1 give "serial 1 3".
  void SerialBytes(int port, const uint8_t*, std::size_t count) override {
    events.push_back("serial " + std::to_string(port) + " " + std::to_string(count));
  }

  bool TypeAheadEmpty() const override { return type_ahead_empty; }

  std::vector<std::string> events;
  bool type_ahead_empty = true;  // what the sink says of its type-ahead buffer

 private:
  // Two hex digits, after "E0 " for an extended key: 0x48 gives "down E0 48" or "down 48". The
  // longest text is 10 characters, which fits the buffer.
  void Key(const char* what, uint8_t scan, bool extended) {
    char text[16];
    std::snprintf(text, sizeof text, "%s %s%02X", what, extended ? "E0 " : "", scan);
    events.push_back(text);
  }
};

}  // namespace host
