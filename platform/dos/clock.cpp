// Time and waiting on the host's clock.
#include "platform/dos/dos.h"
#include "platform/dos/dos_kernel.h"
#include "platform/pc/machine.h"

namespace dos {

// The host sleeps; the clock of a headless host moves on by the wait.
void delay(unsigned milliseconds) {
  pc::TheMachine().host().SleepMs(milliseconds);
  kernel::ServiceMachine();
  if (pc::TheMachine().dos_state().extended_break_checking) kernel::CheckForBreak();
}

long time(long* out) {
  const auto seconds = static_cast<long>(pc::TheMachine().host().CalendarSeconds());
  if (out != nullptr) *out = seconds;
  return seconds;
}

uint32_t clock_ms() {
  return static_cast<uint32_t>(pc::TheMachine().host().NowMs());
}

}  // namespace dos
