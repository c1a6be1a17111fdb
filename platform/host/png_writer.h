// Screenshots: a scanned-out picture as a PNG file.
#pragma once

#include <string>

#include "platform/host/host.h"

namespace host {

// Writes `picture` as a 640 x 350 PNG whose 16-entry palette holds the
// picture's colours exactly (palette index = colour number). Returns false
// with the reason when the file cannot be written.
bool WritePng(const std::string& path, const Picture& picture, std::string& error);

}  // namespace host
