#include "platform/pc/machine.h"

#include <cstdlib>
#include <utility>

#include "platform/pc/bios_data_area.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/machine_vga.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/null_host.h"
#include "platform/pc/speaker.h"
#include "platform/pc/uart.h"
#include "platform/pc/vga.h"

namespace pc {

namespace {

constexpr uint8_t kCtrlBreakPressed = 0x80;  // 0040:0071 bit 7

std::unique_ptr<Machine>& MachineSlot() {
  static std::unique_ptr<Machine> machine;
  return machine;
}

}  // namespace

Machine::Machine()
    : vga_(std::make_unique<Vga>()),
      bios_data_(std::make_unique<BiosDataArea>()),
      keyboard_(std::make_unique<BiosKeyboard>(*bios_data_)),
      uarts_(std::make_unique<Uarts>()),
      mouse_(std::make_unique<MouseDriver>()),
      speaker_(std::make_unique<Speaker>()),
      null_host_(std::make_unique<NullHost>()),
      picture_(std::make_unique<host::Picture>()),
      scanned_(std::make_unique<PageWords>()),
      whole_page_scans_(std::getenv("MGLIDE_WHOLE_PAGES") != nullptr) {
  AttachHost(nullptr);
}

Machine::~Machine() {
  if (detail::the_machine == this) detail::the_machine = nullptr;
}

void Machine::AttachHost(host::Host* h) {
  host_ = h != nullptr ? h : null_host_.get();
  FillComPortTable();
}

// The BIOS lists each port at its own place: 3F8h, 2F8h, 3E8h, 2E8h for the
// ports the host has, 0 for the others.
void Machine::FillComPortTable() {
  for (int port = 1; port <= Uarts::kPorts; ++port) {
    const bool present = host_->SerialPresent(port);
    uarts_->SetPresent(port, present);
    bios_data_->WriteWord(static_cast<uint16_t>(kComPortTable + 2 * (port - 1)),
                          present ? Uarts::BaseAddress(port) : 0);
  }
}

void Machine::Service() {
  host_->Pump(*this);
  keyboard_->RunTypematic(host_->NowMs());
  if (host_->WantsRefresh() && vga_->ShownPageWritten()) {
    ScanShownPage();
    host_->RefreshFrame(*picture_);
  }
}

// The host hears of every shown frame (it counts them and times its script
// by them), but the page is scanned out only for a host that looks at it.
void Machine::ShowFrame() {
  if (host_->WantsFramePictures()) ScanShownPage();
  host_->ShowFrame(*picture_);
}

// Each scan converts only what changed since the one before and says what
// that was, so a host can show just that; the plain twin converts the whole
// page into a picture on its own every time.
void Machine::ScanShownPage() {
  if (whole_page_scans_) {
    vga_->ScanOut(*picture_);
  } else {
    vga_->ScanOutChanges(*picture_, *scanned_);
  }
}

bool Machine::TakeCtrlBreak() {
  return std::exchange(ctrl_break_raised_, false);
}

bool Machine::TakeCtrlC() {
  return std::exchange(ctrl_c_raised_, false);
}

void Machine::KeyDown(uint8_t scan, bool extended) {
  keyboard_->KeyDown(scan, extended, host_->NowMs());
}

void Machine::KeyUp(uint8_t scan, bool extended) {
  keyboard_->KeyUp(scan, extended);
}

// The BIOS notes Ctrl+Break in its data area before it raises interrupt 1Bh.
void Machine::CtrlBreak() {
  bios_data_->SetBit(kBreakFlag, kCtrlBreakPressed, true);
  ctrl_break_raised_ = true;
}

void Machine::CtrlC() {
  ctrl_c_raised_ = true;
}

void Machine::MouseMoved(int x, int y) {
  mouse_->Move(x, y);
}

void Machine::MouseButtonChanged(host::MouseButton button, bool down) {
  mouse_->SetButton(button, down);
}

void Machine::SerialBytes(int port, const uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) uarts_->Receive(port, bytes[i]);
}

bool Machine::TypeAheadEmpty() const {
  return keyboard_->TypeAheadEmpty();
}

void ResetMachine() {
  MachineSlot() = std::make_unique<Machine>();
  detail::the_machine = MachineSlot().get();
}

namespace detail {

Machine& PowerOnMachine() {
  ResetMachine();
  return *the_machine;
}

Vga& LookUpMachineVga() {
  machine_vga = &TheMachine().vga();
  return *machine_vga;
}

}  // namespace detail

}  // namespace pc
