// SIGTERM, SIGINT and SIGHUP post the launcher's quit message: a desktop
// or idle daemon that stops the launcher stops the saver with it. The
// handler only writes a byte to a pipe that the message loop watches.
#pragma once

namespace launcher {

// Installs the handlers; the pipe end to watch, or -1 when there is none.
int InstallQuitSignals();

// While a message box waits for its user there is no saver to stop: the
// signals then end the launcher as they end any program.
void LetQuitSignalsEndAtOnce(bool atOnce);

// Empties the pipe; true when a signal had arrived.
bool TakeQuitSignal();

}  // namespace launcher
