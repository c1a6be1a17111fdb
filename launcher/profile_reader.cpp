/*
 * Looks up one value in INI text in a single pass. Each trimmed line is skipped as blank or
 * comment, read as a section header, or, inside the wanted section, tested as key=value. The first
 * match wins, and value and fallback alike are cut to the buffer size.
 */
#include "launcher/profile_reader.h"

#include "launcher/case_insensitive.h"

namespace launcher {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// One place is kept for the closing zero of a C buffer: size 5 cuts "abcdef" to "abcd".
std::string CutToBuffer(std::string_view value, int bufferSize) {
  if (bufferSize <= 0) return "";
  const auto room = static_cast<std::size_t>(bufferSize - 1);
  return std::string(value.substr(0, room));
}

// The name of a "[name]" header line (without its brackets and blanks).
std::string_view SectionName(std::string_view line) {
  // The line must start with '['. If ']' is missing, the rest of the line is the name.
  line.remove_prefix(1);
  return Trimmed(line.substr(0, line.find(']')));
}

}  // namespace

std::string ReadProfileString(std::string_view text, std::string_view section, std::string_view key,
                              std::string_view fallback, int bufferSize) {
  const std::string_view wantedSection = Trimmed(section);
  const std::string_view wantedKey = Trimmed(key);
  bool inSection = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // A section that appears twice is searched in both places.
      inSection = SameIgnoringCase(SectionName(line), wantedSection);
      continue;
    }
    // Split at the first '=', so "a=b=c" gives a the value "b=c".
    const std::size_t equals = line.find('=');
    if (inSection && equals != std::string_view::npos &&
        SameIgnoringCase(Trimmed(line.substr(0, equals)), wantedKey)) {
      return CutToBuffer(Trimmed(line.substr(equals + 1)), bufferSize);
    }
  }
  return CutToBuffer(fallback, bufferSize);
}

}  // namespace launcher
