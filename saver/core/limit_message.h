// The refusal of a command at a limit: whether the limit is the maximum or
// the minimum, and the setting's name exactly as the limit message puts it
// into "Maximum %s" or "Minimum %s" ("viewer distance." keeps its full stop).
// Every refusal is recorded here; the status overlay shows the message.
#pragma once

#include <cstdint>

namespace saver {

struct LimitRefusal {
  int16_t isMaximum = 0;  // 1: the maximum, 0: the minimum
  const char* name = "";  // the setting as the message names it
};

struct LimitMessageRecord {
  LimitRefusal last;     // the latest refusal
  int32_t refusals = 0;  // refusals since the program started
};

extern LimitMessageRecord LimitMessage;

// A command was refused at the limit `name`.
void RefuseAtLimit(int16_t isMaximum, const char* name);

}  // namespace saver
