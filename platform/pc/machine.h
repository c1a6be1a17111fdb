// The virtual PC as one object: its hardware blocks, and the host it is shown on.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/host/host.h"

namespace pc {

class Vga;
using PageWords = std::array<uint32_t, 28000>;  // as vga.h has it (the compiler holds them equal)
class BiosDataArea;
class BiosKeyboard;
class Uarts;
class MouseDriver;
class Speaker;

// A handler installed in the interrupt vector table.
using InterruptHandler = void (*)();

// DOS's own variables for the break keys and the console. They live in the
// PC's memory, so a power-on (ResetMachine) starts them afresh.
struct DosKernelState {
  // Interrupt 1Bh (Ctrl-Break) and 23h (Ctrl-C) vectors; null: DOS's own handler.
  InterruptHandler ctrl_break_vector = nullptr;
  InterruptHandler ctrl_c_vector = nullptr;
  bool extended_break_checking = false;  // BREAK OFF, as DOS starts
  bool break_seen = false;               // a break waits for DOS's next check
  int pending_scan_code = -1;            // getch's second byte of an extended key
};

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
  DosKernelState& dos_state() { return dos_state_; }

  // The host in use; never null (a machine starts on a host that shows
  // nothing and whose clock only moves when waited on, for unit tests).
  // Attaching fills the BIOS COM port table with the ports the host has.
  host::Host& host() { return *host_; }
  void AttachHost(host::Host* h);

  // Pump the host's input into the hardware, run the keyboard's typematic
  // repeat, and refresh the display when a host that shows a window sees the
  // shown page changed.
  void Service();
  // The shown page changed (display start written): scan it out if the host
  // wants the picture, and show the host one frame.
  void ShowFrame();

  // Ctrl+Break and the terminal's Ctrl-C raise interrupts 1Bh and 23h; DOS
  // takes them after the service that brought them (the handlers belong to
  // DOS's layer). Each returns whether one was raised, and clears it.
  bool TakeCtrlBreak();
  bool TakeCtrlC();

  // host::InputSink
  void KeyDown(uint8_t scan, bool extended) override;
  void KeyUp(uint8_t scan, bool extended) override;
  void CtrlBreak() override;
  void CtrlC() override;
  void MouseMoved(int x, int y) override;
  void MouseButtonChanged(host::MouseButton button, bool down) override;
  void SerialBytes(int port, const uint8_t* bytes, std::size_t count) override;
  bool TypeAheadEmpty() const override;

 private:
  void FillComPortTable();
  void ScanShownPage();

  std::unique_ptr<Vga> vga_;
  std::unique_ptr<BiosDataArea> bios_data_;
  std::unique_ptr<BiosKeyboard> keyboard_;
  std::unique_ptr<Uarts> uarts_;
  std::unique_ptr<MouseDriver> mouse_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<host::Host> null_host_;
  host::Host* host_ = nullptr;
  std::unique_ptr<host::Picture> picture_;
  std::unique_ptr<PageWords> scanned_;  // the plane words picture_ was scanned from
  bool whole_page_scans_;               // MGLIDE_WHOLE_PAGES: every scan-out converts everything
  DosKernelState dos_state_;
  bool ctrl_break_raised_ = false;
  bool ctrl_c_raised_ = false;
};

namespace detail {

// The machine in use, in a plain pointer that every port access and DOS
// service reads: a function-local static would test its guard each time.
// The machine's destructor clears it.
inline Machine* the_machine = nullptr;
Machine& PowerOnMachine();

}  // namespace detail

// The one machine the program runs on, powered on by the first use.
inline Machine& TheMachine() {
  return detail::the_machine != nullptr ? *detail::the_machine : detail::PowerOnMachine();
}
// Start again from power-on state (tests).
void ResetMachine();

}  // namespace pc
