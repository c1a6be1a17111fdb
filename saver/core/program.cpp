#include "saver/core/program.h"

#include "saver/core/cycle.h"

namespace saver {

void ProgramMain(int argc, char** argv) {
  // A cycle returns only after Reset All Options; every other end of a cycle
  // is the orderly exit, which ends the process.
  for (;;) {
    RunCycle(argc, argv);
  }
}

}  // namespace saver
