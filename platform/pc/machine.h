// The virtual PC as one object: its hardware blocks, and the host it is shown on.
#pragma once

#include <memory>

#include "platform/host/host.h"

namespace pc {

class Vga;
class BiosDataArea;
class BiosKeyboard;
class Uarts;
class MouseDriver;
class Speaker;

class Machine : public host::InputSink {
 public:
  Machine();
  ~Machine() override;

  Vga& vga() { return *vga_; }
  BiosDataArea& bios_data() { return *bios_data_; }
  BiosKeyboard& keyboard() { return *keyboard_; }
  Uarts& uarts() { return *uarts_; }
  MouseDriver& mouse() { return *mouse_; }
  Speaker& speaker() { return *speaker_; }

  // The host in use; never null (a machine starts on a host that shows
  // nothing and whose clock only moves when waited on, for unit tests).
  host::Host& host() { return *host_; }
  void AttachHost(host::Host* h);

  // Pump the host's input into the hardware, and refresh the display when a
  // host that shows a window sees the shown page changed.
  void Service();
  // The shown page changed (display start written): scan out and show it.
  void ShowFrame();

  // host::InputSink
  void KeyDown(uint8_t scan, bool extended) override;
  void KeyUp(uint8_t scan, bool extended) override;
  void CtrlBreak() override;
  void CtrlC() override;
  void MouseMoved(int x, int y) override;
  void MouseButtonChanged(host::MouseButton button, bool down) override;
  void SerialBytes(int port, const uint8_t* bytes, std::size_t count) override;

 private:
  std::unique_ptr<Vga> vga_;
  std::unique_ptr<BiosDataArea> bios_data_;
  std::unique_ptr<BiosKeyboard> keyboard_;
  std::unique_ptr<Uarts> uarts_;
  std::unique_ptr<MouseDriver> mouse_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<host::Host> null_host_;
  host::Host* host_ = nullptr;
};

// The one machine the program runs on.
Machine& TheMachine();
// Start again from power-on state (tests).
void ResetMachine();

}  // namespace pc
