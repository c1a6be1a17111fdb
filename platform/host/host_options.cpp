/*
 * Takes the host's "--" options out of the command line and leaves the rest for the program. One
 * table describes each option by name, value and a function that stores it; parsing, error
 * messages and the help text all read from it. ParseHostOptions walks the arguments once, applies
 * each through the table until the first error, and checks for conflicting options only at the
 * end, so their order does not matter. Results and the error text travel in one HostOptionsParse.
 */
#include "platform/host/host_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>
#include <string_view>

#include "platform/host/decimal.h"

namespace host {
namespace {

using ApplyOption = bool (*)(std::string_view value, HostOptionsParse& parse);

// The calendar time of the virtual clock is the epoch plus the clock's
// seconds, which reach UINT64_MAX / 1000; later epochs would overflow it.
constexpr int64_t kLatestEpoch = std::numeric_limits<int64_t>::max() -
                                 static_cast<int64_t>(std::numeric_limits<uint64_t>::max() / 1000);

// One row of the option table. `apply` is called only after the presence of a value has been
// checked against `value_name`, and returns false for a value it refuses.
struct OptionSpec {
  std::string_view name;        // without the leading "--"
  std::string_view value_name;  // empty for an option without a value
  std::string_view meaning;
  ApplyOption apply;
  bool value_may_follow = false;  // "--name VALUE" as well as "--name=VALUE"
};

// An empty name, as in "--log=", is refused and leaves `out` as it was.
bool SetFileName(std::string_view value, std::string& out) {
  if (value.empty()) return false;
  out = value;
  return true;
}

// The port is a template argument because `apply` is a plain function pointer and can capture
// nothing. Port 1 goes to index 0.
template <int kPort>
bool SetComDevice(std::string_view value, HostOptionsParse& parse) {
  return SetFileName(value, parse.options.com_device[kPort - 1]);
}

// The help lists the options in this order. A switch without a value returns the true it has just
// assigned, which also reports success.
constexpr std::array<OptionSpec, 17> kOptions{{
    {"headless", "", "run without a window or sound (tests, recordings)",
     [](std::string_view, HostOptionsParse& p) { return p.options.headless = true; }},
    {"frames", "N", "end the run after the N-th shown frame, as SIGTERM does",
     [](std::string_view v, HostOptionsParse& p) {
       // Parsed into a local first: for "12x" the number 12 is already stored when the text is
       // refused, and it must not reach the options.
       uint32_t n = 0;
       if (!ParseDecimal(v, n)) return false;
       p.options.frames = n;
       return true;
     }},
    {"input", "FILE", "scripted input, one event a line",
     [](std::string_view v, HostOptionsParse& p) { return SetFileName(v, p.options.input_file); }},
    {"screenshot", "FILE.png", "save the shown page when graphics mode is left",
     [](std::string_view v, HostOptionsParse& p) {
       return SetFileName(v, p.options.screenshot_file);
     }},
    {"record", "FILE.gif", "record every shown frame as an animated GIF",
     [](std::string_view v, HostOptionsParse& p) { return SetFileName(v, p.options.record_file); }},
    {"log", "FILE", "log each speaker change as '<ms> sound <hz>' or '<ms> nosound'",
     [](std::string_view v, HostOptionsParse& p) { return SetFileName(v, p.options.log_file); }},
    {"frame-cost", "MS", "headless: add MS virtual milliseconds per shown frame",
     [](std::string_view v, HostOptionsParse& p) {
       return ParseDecimal(v, p.options.frame_cost_ms);
     }},
    {"epoch", "SECONDS", "headless: calendar time at which the virtual clock starts",
     [](std::string_view v, HostOptionsParse& p) {
       return ParseDecimal(v, p.options.epoch_s) && p.options.epoch_s <= kLatestEpoch;
     }},
    {"com1", "DEVICE", "window host: the serial device behind COM1", SetComDevice<1>},
    {"com2", "DEVICE", "window host: the serial device behind COM2", SetComDevice<2>},
    {"com3", "DEVICE", "window host: the serial device behind COM3", SetComDevice<3>},
    {"com4", "DEVICE", "window host: the serial device behind COM4", SetComDevice<4>},
    {"scale", "N", "window host: a window of 640N x 480N pixels",
     [](std::string_view v, HostOptionsParse& p) {
       // Zero is refused, and Conflict relies on that: it takes a scale above 0 to mean that the
       // option was given.
       return ParseDecimal(v, p.options.scale) && p.options.scale > 0;
     }},
    {"fullscreen", "", "window host: start in full screen (Alt+Enter toggles)",
     [](std::string_view, HostOptionsParse& p) { return p.options.fullscreen = true; }},
    {"root", "", "draw into the root window, or the virtual root of an idle daemon",
     [](std::string_view, HostOptionsParse& p) { return p.options.root = true; }},
    {"window-id", "ID", "draw into the window ID (decimal, or hexadecimal after 0x)",
     [](std::string_view v, HostOptionsParse& p) {
       p.options.window_id = ParseWindowId(v);
       return p.options.window_id.has_value();
     },
     true},
    {"help", "", "list the host options and stop",
     [](std::string_view, HostOptionsParse& p) { return p.help = true; }},
}};

// Names match exactly, including case. The pointer leads into the static table, so it stays valid.
const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

std::string Usage(const OptionSpec& option) {
  std::string usage = "--" + std::string(option.name);
  if (!option.value_name.empty()) usage += "=" + std::string(option.value_name);
  return usage;
}

// Applies one "--name[=value]" argument; returns the refusal, or "" when taken.
std::string ApplyArgument(std::string_view argument, HostOptionsParse& parse) {
  // The caller has made sure of the leading "--". A bare "--" leaves an empty name, which is
  // reported as unknown.
  const std::string_view body = argument.substr(2);
  // Only the first '=' separates, so "--log=a=b" names the file "a=b".
  const std::size_t equals = body.find('=');
  const std::string_view name = body.substr(0, equals);
  const OptionSpec* option = FindOption(name);
  if (option == nullptr) return "unknown option " + std::string(argument) + " (see --help)";
  // Tells "--log", which lacks a value, from "--log=", whose value is empty and is left for
  // `apply` to refuse.
  const bool has_value = equals != std::string_view::npos;
  if (option->value_name.empty() && has_value) {
    return std::string(argument) + ": --" + std::string(name) + " takes no value";
  }
  if (!option->value_name.empty() && !has_value) {
    return std::string(argument) + ": needs a value, " + Usage(*option);
  }
  const std::string_view value = has_value ? body.substr(equals + 1) : std::string_view();
  if (!option->apply(value, parse)) return std::string(argument) + ": bad value, " + Usage(*option);
  return "";
}

bool IsHostOption(const char* argument) {
  return argument[0] == '-' && argument[1] == '-';
}

// "--name" of an option whose value may follow, and a next argument to be it.
bool ValueFollows(const char* argument, const char* next) {
  // The whole text after "--" is looked up, so "--window-id=5" matches no option here and does not
  // swallow the next argument.
  const OptionSpec* option = FindOption(std::string_view(argument).substr(2));
  return option != nullptr && option->value_may_follow && next != nullptr;
}

// Options that name different ways of showing the picture.
std::string Conflict(const HostOptions& o) {
  if (o.root && o.window_id) return "--root and --window-id name two windows: give one";
  if (!o.root && !o.window_id) return "";
  if (o.headless) return "--headless shows no window: it cannot go with --root or --window-id";
  if (o.scale > 0 || o.fullscreen) {
    return "--scale and --fullscreen size a window of our own, not --root or --window-id";
  }
  return "";
}

}  // namespace

// Compacts argv in place: `kept` never passes `i`, so no argument is overwritten before it has
// been read. argv[0] stays where it is.
HostOptionsParse ParseHostOptions(int& argc, char** argv) {
  HostOptionsParse parse;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (!IsHostOption(argv[i])) {
      argv[kept++] = argv[i];
      continue;
    }
    std::string argument = argv[i];
    // "--window-id 0x1A" is joined into "--window-id=0x1A", and the extra step of `i` uses up the
    // value. For the last argument argv[i + 1] is the closing null, so nothing follows.
    if (ValueFollows(argv[i], argv[i + 1])) argument += std::string("=") + argv[++i];
    // The first error is kept. Later host options are still removed from argv but no longer
    // applied.
    if (parse.error.empty()) parse.error = ApplyArgument(argument, parse);
  }
  argc = kept;
  // Restores the closing null that argv must have after it has become shorter.
  argv[argc] = nullptr;
  if (parse.error.empty()) parse.error = Conflict(parse.options);
  return parse;
}

std::optional<uint32_t> ParseWindowId(std::string_view text) {
  int base = 10;
  // "0x" alone is too short to count as a prefix; it is read as decimal, stops at the 'x' and is
  // refused below.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  // from_chars takes no sign for an unsigned number, but a second "0x" would
  // read as a 0 that stops early: only digits may start.
  if (text.empty() || std::isxdigit(static_cast<unsigned char>(text[0])) == 0) return std::nullopt;
  uint32_t id = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, id, base);
  // Refuses a number beyond 32 bits, trailing text such as the 'A' of a decimal "1A", and the ID
  // 0. "0x1A" and "26" both give 26.
  if (error != std::errc() || stop != end || id == 0) return std::nullopt;
  return id;
}

std::string HostOptionsHelp() {
  std::string text = "Host options (read before the program's own options):\n";
  for (const OptionSpec& option : kOptions) {
    std::string usage = "  " + Usage(option);
    // Pads the usage to 26 columns so that the meanings line up; a longer usage would still get
    // one blank after it.
    usage.resize(std::max<std::size_t>(usage.size() + 1, 26), ' ');
    text += usage + std::string(option.meaning) + "\n";
  }
  return text;
}

}  // namespace host
