// Finding the saver's program file: in the Windows directory (here the
// launcher's own), then in the current directory, then in each directory of
// PATH in order.
#pragma once

#include <string>

#include "launcher/windows.h"

namespace launcher {

// The directory that holds `file`, or false when none does. PATH is split at
// ':'; an empty piece is the current directory, and one trailing '/' is
// dropped from a piece ("/" becomes the root's empty name, so "/" + file is
// still looked for), as the DOS form dropped one trailing backslash.
bool FindProgram(Windows& windows, const std::string& file, std::string& directory);

}  // namespace launcher
