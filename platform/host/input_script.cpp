/*
 * Turns the text of an input script into a list of timed events. LoadInputScript reads the file
 * into one string and hands it to ParseInputScript, which cuts it into lines, drops comments and
 * blank lines, and passes the others to ParseEventLine. That takes the time word, then the event
 * name, and gives the remaining text to the parser listed for that name in kEvents. An event
 * parser either sets the action and returns true, or sets a message and returns false. The first
 * failure ends the parse, and the line number and the path are added to its message on the way
 * out.
 */
#include "platform/host/input_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <type_traits>

#include "platform/host/decimal.h"

namespace host {
namespace {

// The carriage return counts as a blank so that lines ending in CR LF parse like the others: the
// line loop cuts at the LF, and Trim then drops the CR.
constexpr std::string_view kBlanks = " \t\r";
// A script longer than this is not a script a person wrote (nor a sane
// generated one): a device or a runaway file.
constexpr std::size_t kLongestScriptBytes = std::size_t{16} << 20;

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// A '#' at the start of the line or after a blank begins a comment; one
// glued to other characters is text ("text a#b" types a#b).
std::string_view StripComment(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || kBlanks.find(line[i - 1]) != std::string_view::npos)) {
      return line.substr(0, i);
    }
  }
  return line;
}

// Takes the first blank-separated word off the front of `text`.
std::string_view TakeWord(std::string_view& text) {
  // Trimming first means an empty word comes back only when nothing but blanks was left. "120 key
  // S" yields "120" and leaves "key S".
  text = Trim(text);
  const std::size_t end = text.find_first_of(kBlanks);
  const std::string_view word = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : Trim(text.substr(end));
  return word;
}

// Splits `text` into exactly `count` words; false when there are more or fewer.
template <std::size_t kCount>
bool SplitWords(std::string_view text, std::array<std::string_view, kCount>& words) {
  for (std::string_view& word : words) {
    word = TakeWord(text);
    // An empty word means too few were given; text left over after the loop means too many.
    if (word.empty()) return false;
  }
  return text.empty();
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

bool ParseTiming(std::string_view word, ScriptTiming& timing) {
  if (word.starts_with('+')) {
    // The shortest word that passes both tests is "+ms", so size() - 3 cannot wrap below zero.
    // "+5ms" has four characters, which leaves the one digit "5".
    if (!word.ends_with("ms")) return false;
    timing.when = ScriptWhen::kAfterPrevious;
    return ParseDecimal(word.substr(1, word.size() - 3), timing.value);
  }
  timing.when = ScriptWhen::kFramesShown;
  return ParseDecimal(word, timing.value);
}

// One key name as the only argument; Break only as Ctrl+Break through `key`.
bool ParseOneStroke(std::string_view args, bool break_allowed, KeyStroke& stroke,
                    std::string& error) {
  std::array<std::string_view, 1> name;
  if (!SplitWords(args, name)) {
    error = "expected one key name";
    return false;
  }
  const std::optional<KeyStroke> parsed = ParseKeyStroke(name[0]);
  if (!parsed) {
    error = "unknown key name " + Quoted(name[0]);
    return false;
  }
  // Only the Ctrl bit is tested, so other modifiers may come with it. "key Ctrl+Break" passes;
  // "key Break" and "down Ctrl+Break" are refused.
  if (parsed->key == kBreakKey && !(break_allowed && (parsed->modifiers & kCtrl) != 0)) {
    error = "Break is only pressed as key Ctrl+Break";
    return false;
  }
  stroke = *parsed;
  return true;
}

// key, down and up: an action of one key stroke; only key, which presses and
// releases, may give Break.
template <typename KeyAction>
bool ParseKeyAction(std::string_view args, ScriptAction& action, std::string& error) {
  constexpr bool break_allowed = std::is_same_v<KeyAction, PressKey>;
  KeyAction key;
  if (!ParseOneStroke(args, break_allowed, key.stroke, error)) return false;
  // The three key actions hold the same stroke and differ only in type, so the variant alternative
  // set here is what tells a press from a hold or a release.
  action = key;
  return true;
}

bool ParseTypeText(std::string_view args, ScriptAction& action, std::string& error) {
  if (args.empty()) {
    error = "expected the characters to type";
    return false;
  }
  // The arguments were trimmed at both ends only, so blanks between characters are typed as they
  // stand. A tab among them is refused, since no row of the character table has it.
  TypeText text;
  for (char character : args) {
    const std::optional<KeyStroke> stroke = KeyForCharacter(character);
    if (!stroke) {
      error = "no key types the character " + Quoted(std::string_view(&character, 1));
      return false;
    }
    text.strokes.push_back(*stroke);
  }
  action = text;
  return true;
}

bool ParseMoveMouse(std::string_view args, ScriptAction& action, std::string& error) {
  std::array<std::string_view, 2> words;
  MoveMouse move;
  // The order of the tests matters: words are parsed only after the split succeeded, and ranges
  // are tested only on parsed numbers. The limits are exclusive, so 639 349 is the last position
  // accepted.
  if (!SplitWords(args, words) || !ParseDecimal(words[0], move.x) ||
      !ParseDecimal(words[1], move.y) || move.x >= kScreenWidth || move.y >= kScreenHeight) {
    error = "expected mouse X Y with X 0..639 and Y 0..349";
    return false;
  }
  action = move;
  return true;
}

bool ParseChangeButton(std::string_view args, ScriptAction& action, std::string& error) {
  std::array<std::string_view, 2> words;
  // A failed split leaves the words it did not reach empty, and an empty word matches no name
  // below. "button left" therefore ends in the same message as a misspelt state.
  const bool split = SplitWords(args, words);
  const bool button_known = words[0] == "left" || words[0] == "right";
  const bool state_known = words[1] == "down" || words[1] == "up";
  if (!split || !button_known || !state_known) {
    error = "expected button left|right down|up";
    return false;
  }
  action = ChangeButton{words[0] == "left" ? MouseButton::kLeft : MouseButton::kRight,
                        words[1] == "down"};
  return true;
}

bool ParseSerialArrival(std::string_view args, ScriptAction& action, std::string& error) {
  std::array<std::string_view, 2> words;
  SerialArrival arrival;
  // A count of 0 is refused, so an accepted event brings at least one byte. "serial 1 5" gives
  // port 1 and count 5.
  if (!SplitWords(args, words) || !ParseDecimal(words[0], arrival.port) || arrival.port < 1 ||
      arrival.port > 4 || !ParseDecimal(words[1], arrival.count) || arrival.count < 1 ||
      arrival.count > 0xFFFF) {
    error = "expected serial PORT COUNT with PORT 1..4 and COUNT 1..65535";
    return false;
  }
  action = arrival;
  return true;
}

bool ParseSaveScreenshot(std::string_view args, ScriptAction& action, std::string& error) {
  if (args.empty()) {
    error = "expected screenshot FILE.png";
    return false;
  }
  // The whole rest of the line is the name, so a path may contain blanks. A '#' after a blank has
  // already been cut off as a comment, with all that follows it.
  action = SaveScreenshot{std::string(args)};
  return true;
}

using EventParser = bool (*)(std::string_view args, ScriptAction& action, std::string& error);

struct EventSpec {
  std::string_view name;
  EventParser parse;
};

// Names are matched exactly, case included. The array size must equal the number of rows: a spare
// row would have an empty name and a null parser, which a line holding only a time would match and
// call. A new kind of event also needs a type in ScriptAction and a handler in ScriptPlayer::Fire.
constexpr std::array<EventSpec, 8> kEvents{{
    {"key", ParseKeyAction<PressKey>},
    {"down", ParseKeyAction<HoldKey>},
    {"up", ParseKeyAction<ReleaseKey>},
    {"text", ParseTypeText},
    {"mouse", ParseMoveMouse},
    {"button", ParseChangeButton},
    {"serial", ParseSerialArrival},
    {"screenshot", ParseSaveScreenshot},
}};

// Parses one line that is not blank once its comment is gone.
bool ParseEventLine(std::string_view line, ScriptEvent& event, std::string& error) {
  const std::string_view when = TakeWord(line);
  if (!ParseTiming(when, event.timing)) {
    error = "bad time " + Quoted(when) + ", expected N (frames shown) or +Tms";
    return false;
  }
  const std::string_view name = TakeWord(line);
  for (const EventSpec& entry : kEvents) {
    // Both words have been taken off by now, so `line` holds only the arguments.
    if (entry.name == name) return entry.parse(line, event.action, error);
  }
  error = name.empty() ? "expected an event after the time" : "unknown event " + Quoted(name);
  return false;
}

// Reads a whole regular file of at most kLongestScriptBytes. The open does
// not wait for a FIFO's writer; the reads stop at the limit even if the file
// grows meanwhile.
bool ReadOpenScript(int descriptor, std::string& contents, std::string& why) {
  // The check is made on the open descriptor, not on the path, so the file tested is the one read.
  // Closing it is left to the caller.
  struct stat status {};
  if (fstat(descriptor, &status) != 0) {
    why = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    why = "not a regular file";
    return false;
  }
  std::array<char, 65536> buffer{};
  for (;;) {
    const ssize_t count = read(descriptor, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      why = std::strerror(errno);
      return false;
    }
    if (count == 0) return true;
    contents.append(buffer.data(), static_cast<std::size_t>(count));
    // Tested after the append, so the string can pass the limit by at most one buffer before the
    // file is refused. A file of exactly the limit is accepted.
    if (contents.size() > kLongestScriptBytes) {
      why = "longer than 16 MB";
      return false;
    }
  }
}

bool ReadScriptFile(const std::string& path, std::string& contents, std::string& error) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // Copied at once, before another call can change errno. After a successful open the text means
  // nothing, and ReadOpenScript replaces it wherever it fails.
  std::string why = std::strerror(errno);
  const bool read_whole = descriptor >= 0 && ReadOpenScript(descriptor, contents, why);
  if (descriptor >= 0) close(descriptor);
  if (read_whole) return true;
  error = path + ": cannot read the input script: " + why;
  return false;
}

}  // namespace

bool ParseInputScript(std::string_view text, InputScript& script, ScriptError& error) {
  script.clear();
  int line_number = 0;
  while (!text.empty()) {
    // Blank and comment lines are counted too, so the number in a message is the line's place in
    // the file.
    ++line_number;
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(StripComment(text.substr(0, end)));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty()) continue;
    ScriptEvent event;
    event.line = line_number;
    if (!ParseEventLine(line, event, error.message)) {
      error.line = line_number;
      return false;
    }
    // Events are added as they are parsed, so after a failure the script still holds those before
    // the bad line.
    script.push_back(std::move(event));
  }
  return true;
}

bool LoadInputScript(const std::string& path, InputScript& script, std::string& error) {
  // The parser works on views into this string, but finished events own their strokes and file
  // names, so the script outlives it.
  std::string contents;
  if (!ReadScriptFile(path, contents, error)) return false;
  ScriptError script_error;
  if (!ParseInputScript(contents, script, script_error)) {
    error = path + ":" + std::to_string(script_error.line) + ": " + script_error.message;
    return false;
  }
  return true;
}

}  // namespace host
