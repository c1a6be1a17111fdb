/*
 * Adds the simulated clock's whole seconds to a fixed epoch: 1999 ms adds 1.
 */
#include "platform/pc/null_host.h"

namespace pc {

int64_t NullHost::CalendarSeconds() {
  return kEpochSeconds + static_cast<int64_t>(now_ms_ / 1000);
}

}  // namespace pc
