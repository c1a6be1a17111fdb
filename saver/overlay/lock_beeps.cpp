/*
 * Sounds the lock's two tones through the dos calls, asking LiveSettings for password_beep afresh
 * at each beep.
 */
#include "saver/overlay/lock_beeps.h"

#include "platform/dos/dos.h"
#include "saver/core/settings.h"

namespace overlay {
namespace {

constexpr unsigned kBeepHz = 800;
constexpr unsigned kBeepMs = 100;
constexpr unsigned kErrorHz = 300;
constexpr unsigned kErrorToneMs = 20;
constexpr unsigned kErrorPauseMs = 1200;

bool BeepsOn() {
  return saver::LiveSettings().password_beep == 1;
}

}  // namespace

void LockBeep() {
  if (BeepsOn()) {
    dos::sound(kBeepHz);
    dos::delay(kBeepMs);
    dos::nosound();
  }
}

void LockErrorBeep() {
  if (BeepsOn()) {
    dos::sound(kErrorHz);
  }
  // Outside the test, so both delays, 1220 ms together, run with the tone off too.
  dos::delay(kErrorToneMs);
  dos::nosound();
  dos::delay(kErrorPauseMs);
}

}  // namespace overlay
