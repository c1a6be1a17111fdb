// Plain decimal numbers in option values and script lines: digits only, no
// sign, no blanks, and within the range of the target type.
#pragma once

#include <charconv>
#include <string_view>

namespace host {

template <typename Number>
bool ParseDecimal(std::string_view text, Number& out) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && stop == end;
}

}  // namespace host
