/*
 * Overwrites the latest refusal and counts it; the name's pointer is stored, not its characters.
 */
#include "saver/core/limit_message.h"

namespace saver {

LimitMessageRecord LimitMessage;

void RefuseAtLimit(int16_t isMaximum, const char* name) {
  LimitMessage.last = {isMaximum, name};
  ++LimitMessage.refusals;
}

}  // namespace saver
