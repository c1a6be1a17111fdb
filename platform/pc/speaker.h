// The PC speaker as the run time's sound () and nosound () drive it: a square
// wave of one frequency, or silence.
#pragma once

#include <cstdint>

#include "platform/host/host.h"

namespace pc {

class Speaker {
 public:
  // 0 is silence. The host hears only changes.
  void Play(uint32_t hz, host::Host& host);
  uint32_t hz() const { return hz_; }

 private:
  uint32_t hz_ = 0;
};

}  // namespace pc
