// Fuzzes what a user hands the host: the host options and the input script.
// The bytes before the first NUL are the command line, one argument a line;
// the rest is the script. Besides the sanitizers it checks that the
// program's own arguments come through in order and nothing else does, that
// an accepted epoch leaves the clock room, and that a script's events and
// errors name lines the script has.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host_options.h"
#include "platform/host/input_script.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "host_input_fuzz: %s\n", what);
    std::abort();
  }
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void FuzzHostOptions(std::string_view line) {
  std::vector<std::string> arguments = Lines(line);
  arguments.insert(arguments.begin(), "mglide");
  // Every argument but the host options, and the window id that may follow
  // --window-id as an argument of its own.
  std::vector<std::string> own;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--window-id" && i + 1 < arguments.size()) {
      ++i;
    } else if (arguments[i].rfind("--", 0) != 0) {
      own.push_back(arguments[i]);
    }
  }
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(arguments.size());
  const host::HostOptionsParse parse = host::ParseHostOptions(argc, argv.data());
  Check(argv[static_cast<std::size_t>(argc)] == nullptr, "argv not ended by a null");
  Check(std::vector<std::string>(argv.begin(), argv.begin() + argc) == own,
        "the program's own arguments changed");
  if (parse.error.empty()) {
    constexpr uint64_t kClockSeconds = std::numeric_limits<uint64_t>::max() / 1000;
    Check(parse.options.epoch_s >= 0 &&
              static_cast<uint64_t>(parse.options.epoch_s) <=
                  static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) - kClockSeconds,
          "an epoch the clock cannot carry");
  }
}

void FuzzScript(std::string_view text) {
  const int lines = static_cast<int>(Lines(text).size());
  host::InputScript script;
  host::ScriptError error;
  if (host::ParseInputScript(text, script, error)) {
    int previous = 0;
    for (const host::ScriptEvent& event : script) {
      Check(event.line > previous && event.line <= lines, "an event on a line the script lacks");
      previous = event.line;
    }
  } else {
    Check(error.line >= 1 && error.line <= lines, "an error on a line the script lacks");
    Check(!error.message.empty(), "an error without a message");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = std::min(text.find('\0'), text.size());
  FuzzHostOptions(text.substr(0, cut));
  FuzzScript(cut < text.size() ? text.substr(cut + 1) : std::string_view());
  return 0;
}
