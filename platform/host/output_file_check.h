// Output files (--screenshot, --record, --log) are checked before the run
// starts, so that a run is never made for a file that cannot be written.
#pragma once

#include <string>

namespace host {

// True when `path` can be opened for writing: a new file is made and
// removed again, an existing one is opened without being changed (a
// directory, or a FIFO nobody reads, is refused). Otherwise false, with
// the reason naming the file and `what` it was to hold.
bool CheckWritable(const std::string& path, const char* what, std::string& error);

}  // namespace host
