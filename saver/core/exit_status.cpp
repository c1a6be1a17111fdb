/*
 * Holds the exit status in one static buffer; a new text overwrites it, cut to 39 characters.
 */
#include "saver/core/exit_status.h"

#include <cstdio>

namespace saver {

namespace {
char exitStatus[kExitStatusSize] = "Default";
}  // namespace

const char* ExitStatusText() {
  return exitStatus;
}

void SetExitStatus(const char* text) {
  std::snprintf(exitStatus, sizeof exitStatus, "%s", text);
}

}  // namespace saver
