// The lock's two sounds. Both keep quiet when password_beep is 0, but the
// error beep's pause stays, so a wrong entry costs the same time either way.
#pragma once

namespace overlay {

// 800 Hz for 100 ms when password_beep is 1; otherwise nothing.
void LockBeep();
// 300 Hz when password_beep is 1; in every case 20 ms, silence, and a
// further 1200 ms.
void LockErrorBeep();

}  // namespace overlay
