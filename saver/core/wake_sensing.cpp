/*
 * Turns serial, mouse and keyboard-port readings into wake-up signals by two separate routes.
 * WakePoll returns an event and records its status text, trying the mouse only when the serial
 * check reports nothing, while KeyboardPortSensing queues an exit command instead. The mouse and
 * keyboard checks compare each reading with a reference kept between calls, so a reference has to
 * be taken before a difference means anything.
 */
#include "saver/core/wake_sensing.h"

#include <cstdlib>

#include "platform/dos/dos.h"
#include "saver/core/com_ports.h"
#include "saver/core/commands.h"
#include "saver/core/exit_status.h"
#include "saver/core/run_options.h"
#include "saver/core/scene_setup.h"

namespace saver {

KeyboardPortSensor keyboardPort;

namespace {

constexpr uint16_t kKeyboardDataPort = 0x60;
constexpr uint16_t kOverrunError = 0x02;  // line status bit 1
constexpr int kMouseJitter = 2;           // units a resting mouse may wander
constexpr int kReferenceReadings = 10;
constexpr unsigned kReferenceSpacing_ms = 5;
constexpr int16_t kUnset = -1;

lib3d::Mouse* SensedMouse() {
  lib3d::Mouse* mouse = Objects.mouse.get();
  if (RunOptions.mouseSensing == 0 || mouse == nullptr || mouse->present == 0) {
    return nullptr;
  }
  return mouse;
}

// A single stray byte only sets data ready; a stream soon overruns the
// port, as nothing reads its data. The accumulator starts afresh either way.
bool ComPortActivity() {
  // With sensing off this returns before the clearing below, so the accumulated status is left as
  // it was.
  if (RunOptions.comSensing == 0) {
    return false;
  }
  const bool overrun = (comPorts.lineStatus & kOverrunError) != 0;
  comPorts.lineStatus = 0;
  return overrun;
}

bool ReferenceSet(const lib3d::Mouse& mouse) {
  return mouse.referenceX != kUnset && mouse.referenceY != kUnset;
}

WakeEvent MouseActivity(lib3d::Mouse& mouse) {
  mouse.ReadState();
  const int dx = std::abs(mouse.mouseX - mouse.offsetX - mouse.referenceX);
  const int dy = std::abs(mouse.mouseY - mouse.offsetY - mouse.referenceY);
  if (dx > kMouseJitter || dy > kMouseJitter) {
    // Decided before the new reference is taken, since that overwrites the unset marks
    // ReferenceSet looks for. A movement that does not count still ends this poll, after the
    // readings' delays and without a look at the buttons.
    const bool counts = ReferenceSet(mouse) && RunOptions.quietCountdown == 0;
    TakeMouseReference();
    if (!counts) {
      return WakeEvent::kNone;
    }
    SetExitStatus("MOUSE_MOVED");
    return WakeEvent::kMouseMoved;
  }
  if (mouse.ButtonDown(0) != 0 || mouse.ButtonDown(1) != 0) {
    SetExitStatus("MOUSE_CLICKED");
    return WakeEvent::kMouseClicked;
  }
  return WakeEvent::kNone;
}

}  // namespace

WakeEvent WakePoll() {
  if (ComPortActivity()) {
    SetExitStatus("COM_PORT");
    return WakeEvent::kComPort;
  }
  lib3d::Mouse* mouse = SensedMouse();
  return mouse != nullptr ? MouseActivity(*mouse) : WakeEvent::kNone;
}

void TakeMouseReference() {
  lib3d::Mouse* mouse = SensedMouse();
  if (mouse == nullptr) {
    return;
  }
  for (int reading = 0; reading < kReferenceReadings; ++reading) {
    mouse->ReadState();
    mouse->referenceX = static_cast<int16_t>(mouse->mouseX - mouse->offsetX);
    mouse->referenceY = static_cast<int16_t>(mouse->mouseY - mouse->offsetY);
    dos::delay(kReferenceSpacing_ms);
  }
}

void TakeKeyboardPortReference() {
  keyboardPort.reference = dos::inportb(kKeyboardDataPort);
}

void KeyboardPortSensing() {
  keyboardPort.value = dos::inportb(kKeyboardDataPort);
  // A countdown of 2 makes two calls adopt the byte and the third compare. From then on the
  // reference stays put, so each call that still reads a different byte queues another exit.
  if (Commands.graceCountdown > 0) {
    keyboardPort.reference = keyboardPort.value;
    --Commands.graceCountdown;
  } else if (keyboardPort.value != keyboardPort.reference) {
    QueueCommand(Command::kExit);
  }
}

}  // namespace saver
