// Names compared as Windows compares module, section and key names: without
// regard to the case of ASCII letters.
#pragma once

#include <string_view>

namespace launcher {

bool SameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace launcher
