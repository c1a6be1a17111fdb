/*
 * Sets the speaker of the one PC, with 0 Hz standing for silence.
 */
#include "platform/dos/dos.h"
#include "platform/pc/machine.h"
#include "platform/pc/speaker.h"

namespace dos {

void sound(unsigned hz) {
  pc::Machine& machine = pc::TheMachine();
  machine.speaker().Play(hz, machine.host());
}

void nosound() {
  sound(0);
}

}  // namespace dos
