// The program's own command line (the host options are already gone).
#pragma once

namespace saver {

struct CommandLineResult {
  bool testDump = false;  // -TEST
  bool exitNow = false;   // -X: the orderly exit at once; later arguments unread
};

// Upper-cases every argument after the program's own path in place, then
// applies the options it recognises to the live settings record and the
// run-time options; anything else is ignored without a message.
CommandLineResult ApplyCommandLine(int argc, char** argv);

}  // namespace saver
