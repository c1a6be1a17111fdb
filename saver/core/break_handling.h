// Ctrl-Break and Ctrl-C are swallowed while the program runs: the BIOS
// Ctrl-Break interrupt 1Bh and DOS's Ctrl-C interrupt 23h point at handlers
// that return at once, and DOS's extended break checking is off. Restoring
// puts back both vectors and the checking state as they were.
#pragma once

namespace saver {

// Does nothing when already installed. The first installation also registers
// the restore as an exit handler, so a fatal exit restores the state too.
void InstallBreakHandling();
// Does nothing unless installed.
void RestoreBreakHandling();

}  // namespace saver
