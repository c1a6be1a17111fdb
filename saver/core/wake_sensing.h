// Wake-up sensing: how the screen saver notices that its user came back.
// Before every frame step the wake poll looks at the serial ports (-P), the
// mouse (-M) and its buttons; once a frame the keyboard-port sensing (-K)
// compares the keyboard controller's data port with its reference, and a
// key that is no command queues Exit.
#pragma once

#include <cstdint>

namespace saver {

enum class WakeEvent : int16_t {
  kNone = 0,
  kComPort = 1,       // a stream of bytes overran a serial port
  kMouseMoved = 2,    // more than 2 units from the reference
  kMouseClicked = 3,  // the left or right button is down
};

// The keyboard port as last read, and the byte it is compared with.
struct KeyboardPortSensor {
  uint8_t value = 0;
  uint8_t reference = 0;
};

extern KeyboardPortSensor keyboardPort;

// In this order: a COM-port overrun in the line-status accumulator (which
// the poll clears either way), a mouse movement of more than 2 units that
// counts only with a set reference and the start-up quiet countdown at 0
// (any such movement takes a new reference), then a held button. A reported
// event is recorded as the exit status text.
WakeEvent WakePoll();

// With mouse sensing on and a driver present: ten readings 5 ms apart, the
// last one kept as the reference (about 50 ms).
void TakeMouseReference();

// Scene set-up: the first reference of keyboard-port sensing.
void TakeKeyboardPortReference();

// Once a frame while keyboard-port sensing is on: during the command-key
// grace the port's byte becomes the reference; after it, a byte that
// differs from the reference queues Exit.
void KeyboardPortSensing();

}  // namespace saver
