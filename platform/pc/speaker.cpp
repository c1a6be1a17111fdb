/*
 * Remembers the last frequency and passes on only a different one, so an initial Play(0) sends
 * nothing.
 */
#include "platform/pc/speaker.h"

namespace pc {

void Speaker::Play(uint32_t hz, host::Host& host) {
  if (hz == hz_) return;
  hz_ = hz;
  host.Tone(hz);
}

}  // namespace pc
