// The terminal's Ctrl-C (SIGINT) as the PC's Ctrl-C: the signal only sets a
// flag, and the host hands it to the virtual PC (interrupt 23h) when pumped,
// so the program's own break handling decides what happens.
#pragma once

namespace host {

// Replaces SIGINT's default action (ending the process) with the flag.
void InstallTerminalBreak();

// True once for each Ctrl-C since the last call (several between two calls
// count as one, as DOS's break flag does).
bool TakeTerminalBreak();

}  // namespace host
