// The command line: upper-casing in place, prefix and exact matches, the "0"
// rule, the frame rate's low 16 bits and limits, -X and -TEST.
#include "saver/core/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "saver/core/run_options.h"
#include "saver/core/settings.h"

namespace saver {
namespace {

// Allocates the settings records and resets the global run options before each test, so that no
// option from an earlier test is still set; the destructor releases the records again.
class CommandLineTest : public ::testing::Test {
 protected:
  CommandLineTest() {
    AllocateSettingsRecords();
    RunOptions = RunTimeOptions{};
  }
  ~CommandLineTest() override { ReleaseSettingsRecords(); }

  CommandLineResult Apply(std::vector<std::string>& arguments) {
    // The program path goes into the caller's own vector, so afterwards the first option stands at
    // index 1 and the caller can see what parsing did to the strings. It must go in before the
    // pointers are taken, because inserting moves the strings.
    arguments.insert(arguments.begin(), "/opt/moonglide/mglide");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
      argv.push_back(argument.data());
    }
    return ApplyCommandLine(static_cast<int>(argv.size()), argv.data());
  }
};

TEST_F(CommandLineTest, OptionsSetTheirFieldsAndIgnoreTheRest) {
  struct Case {
    std::vector<std::string> arguments;
    std::function<void(Settings&, RunTimeOptions&)> change;  // from the initial state
  };
  // Rates end up between 5 and 60. 65566 - 65536 and -65506 + 65536 both give 30, and -Fabc, which
  // holds no number, lands on the lower limit. For a switch such as -M only a 0 right after the
  // letter turns it off, so -MX sets it and -M05 clears it.
  const Case cases[] = {
      {{}, [](Settings&, RunTimeOptions&) {}},
      {{"-F30"}, [](Settings& s, RunTimeOptions&) { s.frame_rate = 30; }},
      {{"-f30"}, [](Settings& s, RunTimeOptions&) { s.frame_rate = 30; }},
      {{"-F2"}, [](Settings& s, RunTimeOptions&) { s.frame_rate = 5; }},
      {{"-F99"}, [](Settings& s, RunTimeOptions&) { s.frame_rate = 60; }},
      {{"-Fabc"}, [](Settings& s, RunTimeOptions&) { s.frame_rate = 5; }},
      {{"-F65566"}, [](Settings& s, RunTimeOptions&) { s.frame_rate = 30; }},  // low 16 bits
      {{"-F-65506"}, [](Settings& s, RunTimeOptions&) { s.frame_rate = 30; }},
      {{"-F"}, [](Settings&, RunTimeOptions&) {}},  // nothing after it: ignored
      {{"-E"}, [](Settings& s, RunTimeOptions&) { s.use_metric = 1; }},
      {{"-e1"}, [](Settings& s, RunTimeOptions&) { s.use_metric = 1; }},
      {{"-E", "-E0"}, [](Settings&, RunTimeOptions&) {}},
      {{"-M"}, [](Settings&, RunTimeOptions& o) { o.mouseSensing = 1; }},
      {{"-m1"}, [](Settings&, RunTimeOptions& o) { o.mouseSensing = 1; }},
      {{"-MX"}, [](Settings&, RunTimeOptions& o) { o.mouseSensing = 1; }},
      {{"-M", "-M05"}, [](Settings&, RunTimeOptions&) {}},
      {{"-P"}, [](Settings&, RunTimeOptions& o) { o.comSensing = 1; }},
      {{"-p", "-p0"}, [](Settings&, RunTimeOptions&) {}},
      {{"-K"}, [](Settings&, RunTimeOptions& o) { o.keyboardSensing = 1; }},
      {{"-k1"}, [](Settings&, RunTimeOptions& o) { o.keyboardSensing = 1; }},
      {{"-k0"},
       [](Settings&, RunTimeOptions& o) {
         // -k0 still switches keyboard sensing on; what its 0 clears is the grace for command
         // keys.
         o.keyboardSensing = 1;
         o.commandKeyGrace = 0;
       }},
      {{"-s"}, [](Settings&, RunTimeOptions& o) { o.screenSaverStart = 1; }},
      {{"-S0", "-X1", "-TESTX", "-t0", "/s", "F30", "--"}, [](Settings&, RunTimeOptions&) {}},
      // The launcher's options: -s -t0 -m1 -p0 and the file's "-k1".
      {{"-s", "-t0", "-m1", "-p0", "-k1"},
       [](Settings&, RunTimeOptions& o) {
         o.screenSaverStart = 1;
         o.mouseSensing = 1;
         o.keyboardSensing = 1;
       }},
  };
  for (const Case& c : cases) {
    // A copy, since Apply inserts the path and changes the case of the strings while the table is
    // const.
    std::vector<std::string> arguments = c.arguments;
    SCOPED_TRACE(arguments.empty() ? "(none)" : arguments.front());
    // Both records are global and keep the previous case's changes, so each case has to start
    // again from the defaults that its change is applied to below.
    LiveSettings() = Settings{};
    RunOptions = RunTimeOptions{};
    const CommandLineResult result = Apply(arguments);
    Settings settings;
    RunTimeOptions options;
    c.change(settings, options);
    // Comparing the whole record also catches an option that changes a setting it should leave
    // alone.
    EXPECT_EQ(LiveSettings(), settings);
    EXPECT_EQ(RunOptions.comSensing, options.comSensing);
    EXPECT_EQ(RunOptions.mouseSensing, options.mouseSensing);
    EXPECT_EQ(RunOptions.keyboardSensing, options.keyboardSensing);
    EXPECT_EQ(RunOptions.commandKeyGrace, options.commandKeyGrace);
    EXPECT_EQ(RunOptions.screenSaverStart, options.screenSaverStart);
    EXPECT_FALSE(result.testDump);
    EXPECT_FALSE(result.exitNow);
  }
}

TEST_F(CommandLineTest, ArgumentsAreUpperCasedInPlace) {
  std::vector<std::string> arguments = {"-f30", "-test", "quiet"};
  Apply(arguments);
  // The path at index 0 keeps its small letters, while QUIET is changed although it is no option.
  EXPECT_EQ(arguments,
            (std::vector<std::string>{"/opt/moonglide/mglide", "-F30", "-TEST", "QUIET"}));
}

TEST_F(CommandLineTest, TestDumpIsReportedAndXStopsTheParsing) {
  std::vector<std::string> test = {"-test"};
  EXPECT_TRUE(Apply(test).testDump);

  std::vector<std::string> exit = {"-TEST", "-X", "-F30", "-m"};
  const CommandLineResult result = Apply(exit);
  EXPECT_TRUE(result.exitNow);
  EXPECT_TRUE(result.testDump);
  // -X ends the parsing, so the rate stays at its default of 20, while the -TEST in front of it
  // still counts.
  EXPECT_EQ(LiveSettings().frame_rate, 20);
  EXPECT_EQ(RunOptions.mouseSensing, 0);
  EXPECT_EQ(exit[3], "-F30");  // never looked at, so not upper-cased either
  EXPECT_EQ(exit[4], "-m");
}

TEST(ResetCycleOptions, ResetsThePerCycleOptionsOnly) {
  // Every field that the reset touches starts at a value other than its reset value, so a field
  // left out would show.
  RunOptions = RunTimeOptions{.comSensing = 1,
                              .mouseSensing = 1,
                              .quietCountdown = 0,
                              .rateFrameCount = 99,
                              .screenSaverStart = 1,
                              .frameDelay_ms = 3,
                              .keyboardSensing = 1,
                              .commandKeyGrace = 0};
  ResetCycleOptions();
  EXPECT_EQ(RunOptions.comSensing, 0);
  EXPECT_EQ(RunOptions.mouseSensing, 0);
  EXPECT_EQ(RunOptions.quietCountdown, 10);
  EXPECT_EQ(RunOptions.rateFrameCount, 0);
  EXPECT_EQ(RunOptions.screenSaverStart, 0);
  EXPECT_EQ(RunOptions.frameDelay_ms, 10);
  EXPECT_EQ(RunOptions.keyboardSensing, 1);  // these two last the whole process
  EXPECT_EQ(RunOptions.commandKeyGrace, 0);
  // No fixture cleans up here, so the global goes back to its defaults for the tests that follow.
  RunOptions = RunTimeOptions{};
}

}  // namespace
}  // namespace saver
