// Fuzzes the launcher's profile reader with arbitrary settings texts and
// buffer sizes. Besides the sanitizers it checks that a value fits its
// buffer, is one line without blanks at its start, is the fallback or a
// piece of the text, and that an entry put first in the text is found.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "launcher/profile_reader.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "profile_reader_fuzz: %s\n", what);
    std::abort();
  }
}

void CheckValue(std::string_view text, std::string_view fallback, int bufferSize,
                const std::string& value) {
  Check(static_cast<int>(value.size()) < std::max(bufferSize, 1), "a value longer than its buffer");
  if (value == fallback.substr(0, value.size())) return;
  Check(value.find('\n') == std::string::npos, "a line end in a value");
  Check(value.front() != ' ' && value.front() != '\t', "a blank at a value's start");
  Check(text.find(value) != std::string_view::npos, "a value that is not in the text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks the buffer size, 0 to 765 characters.
  const int bufferSize = data[0] * 3;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  struct Entry {
    const char* section;
    const char* key;
    const char* fallback;
  };
  const Entry entries[] = {
      {"disturb_not", "app", ""},
      {"disturb_not", "win", ""},
      {"win_settings", "command_line", "-S0 -t0 -m1"},
      {" Win_Settings ", "COMMAND_LINE", ""},
  };
  for (const Entry& entry : entries) {
    const std::string value =
        launcher::ReadProfileString(text, entry.section, entry.key, entry.fallback, bufferSize);
    CheckValue(text, entry.fallback, bufferSize, value);
  }
  const std::string first = "[fuzz]\nkey = found\n" + std::string(text);
  const std::string found = launcher::ReadProfileString(first, "FUZZ", "Key", "", bufferSize);
  Check(found == std::string("found").substr(0, bufferSize > 0 ? bufferSize - 1 : 0),
        "the first entry of the text was not found");
  return 0;
}
