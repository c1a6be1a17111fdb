// SIGTERM and SIGHUP, the way a desktop, an idle daemon or the launcher ends
// a screen saver, as an exit request of the host: the signal only notes it,
// and the program takes it at its next frame and leaves through its orderly
// exit. A second signal, or a run that has not ended 2 s after the first,
// ends the process at once by the signal's default action.
#pragma once

#include <cstdint>

namespace host {

// Replaces both signals' default action with the request. Once is enough;
// a second call changes nothing.
void InstallExitSignals();

// True once SIGTERM or SIGHUP arrived (it stays true).
bool ExitSignalled();

// Waits `ms` milliseconds of real time, or less: it returns as soon as an
// exit signal arrives, whichever thread the signal reached.
void SleepUnlessSignalled(uint32_t ms);

}  // namespace host
