// The launcher's profile reader: one value of an INI text, found as the
// Windows profile functions find it: the section by its name in brackets
// and the key within that section, both case-insensitively; blanks around
// names and values removed; lines starting with ';' are comments.
#pragma once

#include <string>
#include <string_view>

namespace launcher {

// The first value of `key` in the first sections named `section`, cut to
// bufferSize - 1 characters; `fallback` (cut the same way) when there is none.
std::string ReadProfileString(std::string_view text, std::string_view section, std::string_view key,
                              std::string_view fallback, int bufferSize);

}  // namespace launcher
