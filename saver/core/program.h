// The screen saver program's entry: runs cycles until the orderly exit or a
// fatal message ends the process. Never returns.
#pragma once

namespace saver {

[[noreturn]] void ProgramMain(int argc, char** argv);

}  // namespace saver
