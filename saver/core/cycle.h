// One cycle of the screen saver program, from the settings records to the
// orderly exit, and what the rest of the program reaches of it.
#pragma once

#include <cstdint>

#include "saver/config/settings_file.h"

namespace saver {

// Set by Reset All Options: the orderly exit deletes the settings file and
// returns, and a new cycle starts from the defaults. Cleared by every cycle.
extern int16_t restartFlag;

// The settings file of the running cycle; null before it is constructed and
// after the orderly exit destroyed it.
SettingsFile* CycleSettingsFile();

// Runs one cycle with the program's own arguments (argv[0] first). Returns
// only when the restart flag is set; otherwise the orderly exit ends the
// process.
void RunCycle(int argc, char** argv);

// Leaves graphics mode, writes `text` (or, when it is empty, the exit status
// text) to the status key, deletes the settings file when a restart was
// asked for, releases the settings file and the Graphics device and restores
// the break handling. Then ends the process with exit code 0, unless the
// restart flag is set.
void OrderlyExit(const char* text);

}  // namespace saver
