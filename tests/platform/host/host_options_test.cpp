/*
 * Checks how the host's options are picked out of a program's arguments, which values they accept
 * and which combinations are refused. A CommandLine built from plain words goes to Parse, which
 * edits its pointers and count in place and returns the options or an error. Remaining then shows
 * what is left for the program: words with a single dash stay, and those with two are taken out.
 * ParseWindowId is also tested by itself.
 */
#include "platform/host/host_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace host {
namespace {

// A mutable argv for one call, as main receives it.
struct CommandLine {
  // The pointers refer to characters inside storage, so storage must not change once they are
  // taken, and a copied CommandLine would still point at the original's strings. The closing null
  // is not counted in argc, just as in main.
  explicit CommandLine(std::vector<std::string> arguments) : storage(std::move(arguments)) {
    for (std::string& argument : storage) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    argc = static_cast<int>(storage.size());
  }
  // Goes by the count and pointers as the parser left them; storage still holds the removed words.
  std::vector<std::string> Remaining() const {
    return std::vector<std::string>(pointers.begin(), pointers.begin() + argc);
  }
  std::vector<std::string> storage;
  std::vector<char*> pointers;
  int argc = 0;
};

// Changes the line it is given: afterwards argc and the order of the pointers are the parser's, so
// a line is parsed once.
HostOptionsParse Parse(CommandLine& line) {
  return ParseHostOptions(line.argc, line.pointers.data());
}

TEST(HostOptions, ReadsEveryOptionAndLeavesTheProgramsArguments) {
  CommandLine line({"mglide", "-F30", "--headless", "--frames=70", "--input=in.txt", "-k0",
                    "--screenshot=Shot.png", "--record=run.gif", "--log=speaker.log",
                    "--frame-cost=12", "--epoch=1000000000", "--com1=/dev/ttyS0",
                    "--com4=/dev/ttyUSB1", "--scale=3", "--fullscreen", "-TEST"});
  const HostOptionsParse parse = Parse(line);
  ASSERT_EQ(parse.error, "");
  EXPECT_FALSE(parse.help);
  const HostOptions& o = parse.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 70u);
  EXPECT_EQ(o.input_file, "in.txt");
  EXPECT_EQ(o.screenshot_file, "Shot.png");  // file names keep their case
  EXPECT_EQ(o.record_file, "run.gif");
  EXPECT_EQ(o.log_file, "speaker.log");
  EXPECT_EQ(o.frame_cost_ms, 12u);
  EXPECT_EQ(o.epoch_s, 1000000000);
  // The index is the port number less one: --com1 fills entry 0 and --com4 entry 3, and ports not
  // named stay empty.
  EXPECT_EQ(o.com_device[0], "/dev/ttyS0");
  EXPECT_EQ(o.com_device[1], "");
  EXPECT_EQ(o.com_device[3], "/dev/ttyUSB1");
  EXPECT_EQ(o.scale, 3);
  EXPECT_TRUE(o.fullscreen);
  // The host options stood between these words, so the parser must close the gaps and keep the
  // program's own order.
  EXPECT_EQ(line.Remaining(), (std::vector<std::string>{"mglide", "-F30", "-k0", "-TEST"}));
  // The null has to move down along with the words, since code may walk argv to the null instead
  // of counting.
  EXPECT_EQ(line.pointers[static_cast<std::size_t>(line.argc)], nullptr);
}

TEST(HostOptions, DefaultsWithoutHostOptions) {
  CommandLine line({"mglide", "-s", "-t0"});
  const HostOptionsParse parse = Parse(line);
  EXPECT_EQ(parse.error, "");
  EXPECT_FALSE(parse.options.headless);
  EXPECT_FALSE(parse.options.frames.has_value());
  EXPECT_EQ(parse.options.epoch_s, 946684800);
  EXPECT_EQ(parse.options.frame_cost_ms, 0u);
  EXPECT_EQ(line.argc, 3);
}

TEST(HostOptions, HelpIsAskedForAndListsEveryOption) {
  CommandLine line({"mglide", "--help"});
  EXPECT_TRUE(Parse(line).help);
  const std::string help = HostOptionsHelp();
  for (const char* option :
       {"--headless", "--frames=N", "--input=FILE", "--screenshot=FILE.png", "--record=FILE.gif",
        "--log=FILE", "--frame-cost=MS", "--epoch=SECONDS", "--com1=DEVICE", "--com4=DEVICE",
        "--scale=N", "--fullscreen", "--root", "--window-id=ID", "--help"}) {
    // Looks only for each option's text, so the order and the wording around it are free to
    // change.
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

TEST(HostOptions, RefusesBadOptionsNamingThem) {
  struct Case {
    const char* argument;
    const char* message;
  };
  // 4294967296 is 2^32, one more than 32 bits hold. The epoch limit leaves room for a 64-bit
  // millisecond clock, which spans 18446744073709551 whole seconds: 9223372036854775807 less that
  // is 9204925292781066256.
  const Case cases[] = {
      {"--bogus", "unknown option --bogus"},
      {"--", "unknown option --"},
      {"--Headless", "unknown option --Headless"},
      {"--headless=1", "--headless=1: --headless takes no value"},
      {"--frames", "--frames: needs a value, --frames=N"},
      {"--frames=", "--frames=: bad value, --frames=N"},
      {"--frames=ten", "--frames=ten: bad value"},
      {"--frames=-1", "--frames=-1: bad value"},
      {"--frames=+5", "--frames=+5: bad value"},
      {"--frames=4294967296", "--frames=4294967296: bad value"},
      {"--frame-cost=1.5", "--frame-cost=1.5: bad value, --frame-cost=MS"},
      {"--epoch=-5", "--epoch=-5: bad value, --epoch=SECONDS"},
      // The latest epoch whose clock reaches its end without overflowing
      // is 9204925292781066256: one more is refused.
      {"--epoch=9204925292781066257", "--epoch=9204925292781066257: bad value"},
      {"--epoch=9223372036854775807", "--epoch=9223372036854775807: bad value"},
      {"--scale=0", "--scale=0: bad value, --scale=N"},
      {"--input=", "--input=: bad value, --input=FILE"},
      {"--com5=/dev/ttyS4", "unknown option --com5=/dev/ttyS4"},
      {"--root=1", "--root=1: --root takes no value"},
      {"--window-id=0", "--window-id=0: bad value, --window-id=ID"},
      {"--window-id=0x", "--window-id=0x: bad value"},
      {"--window-id=12abc", "--window-id=12abc: bad value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    CommandLine line({"mglide", "--headless", c.argument, "-F30"});
    const HostOptionsParse parse = Parse(line);
    // Position 0 means that the error begins with the message, so a case may give just the opening
    // words and leave out the usage hint after them.
    EXPECT_EQ(parse.error.find(c.message), 0u) << parse.error;
    // Host options are removed even when parsing fails, both the good --headless and the refused
    // word.
    EXPECT_EQ(line.Remaining(), (std::vector<std::string>{"mglide", "-F30"}));
  }
}

TEST(HostOptions, NamesTheWindowOfHackMode) {
  struct Case {
    std::vector<std::string> arguments;
    bool root;
    std::optional<uint32_t> window_id;
  };
  // The id may be joined with = or be the next word, in which case both words are removed. 4194311
  // and 0x400007 are the same id written in two ways.
  const Case cases[] = {
      {{"mglide", "--root", "-F30"}, true, std::nullopt},
      {{"mglide", "--window-id=0x2A", "-F30"}, false, 42},
      {{"mglide", "-F30", "--window-id=4194311"}, false, 4194311},
      {{"mglide", "--window-id", "0x400007", "-F30"}, false, 0x400007},  // XScreenSaver's form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    CommandLine line(c.arguments);
    const HostOptionsParse parse = Parse(line);
    ASSERT_EQ(parse.error, "");
    EXPECT_EQ(parse.options.root, c.root);
    EXPECT_EQ(parse.options.window_id, c.window_id);
    EXPECT_EQ(line.Remaining(), (std::vector<std::string>{"mglide", "-F30"}));
  }
}

TEST(HostOptions, RefusesWaysOfShowingThatExcludeEachOther) {
  // Some pairs come in one order and some in the other, since a clash has to be found whichever
  // option is read first.
  const std::vector<std::string> cases[] = {
      {"--root", "--window-id=5"},       {"--headless", "--root"},
      {"--window-id=5", "--headless"},   {"--root", "--scale=2"},
      {"--window-id=5", "--fullscreen"}, {"--window-id"},  // its value cannot follow: nothing does
  };
  for (const std::vector<std::string>& arguments : cases) {
    // For the case with a single word, front and back are the same, so the trace prints it twice.
    SCOPED_TRACE(arguments[0] + " " + arguments.back());
    std::vector<std::string> words = {"mglide"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    CommandLine line(words);
    // Requires some error but not its wording, so these messages may be reworded freely.
    EXPECT_NE(Parse(line).error, "");
  }
}

TEST(HostOptions, WindowIdsAreDecimalOrHexadecimal) {
  // Valid ids run from 1 to 2^32 - 1. The 0x prefix and the hexadecimal digits may be in either
  // case, but "ff" without the prefix is refused. The whole text must be digits: a sign, a space
  // or a second prefix spoils it.
  const struct {
    const char* text;
    std::optional<uint32_t> id;
  } cases[] = {
      {"1", 1},
      {"4294967295", 0xFFFFFFFF},
      {"0x1", 1},
      {"0XfFfF", 0xFFFF},
      {"0xFFFFFFFF", 0xFFFFFFFF},
      {"0", std::nullopt},
      {"0x0", std::nullopt},
      {"4294967296", std::nullopt},
      {"0x100000000", std::nullopt},
      {"", std::nullopt},
      {"0x", std::nullopt},
      {"0x0x5", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"0x-5", std::nullopt},
      {"ff", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Compares optionals, so a refused text matches nullopt and cannot be mistaken for an id of 0.
    EXPECT_EQ(ParseWindowId(c.text), c.id);
  }
}

}  // namespace
}  // namespace host
