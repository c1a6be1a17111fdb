/*
 * Checks the parser that turns script text into a list of timed events, and the loader that reads
 * such a script from a file. Good lines are compared field by field with the expected line number,
 * timing and action. Bad ones must fail with the right line number and a telling message. The
 * loader's errors add the file's path in front.
 */
#include "platform/host/input_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace host {
namespace {

constexpr ScriptTiming Frames(uint64_t n) {
  return {ScriptWhen::kFramesShown, n};
}
// A wait of 0, written +0ms, makes an event due as soon as the one before it has fired.
constexpr ScriptTiming After(uint64_t ms) {
  return {ScriptWhen::kAfterPrevious, ms};
}

// Dereferences without a check, so the name must be one that ParseKeyStroke knows. It also means
// that expected strokes come from the same parser; the Ctrl+C case below spells out its key code
// instead.
KeyStroke Stroke(const char* name) {
  return *ParseKeyStroke(name);
}

struct GoodLine {
  const char* line;
  ScriptTiming timing;
  ScriptAction action;
};

TEST(InputScript, ParsesEveryKindOfEvent) {
  // A # inside typed text is a character, here Shift+3, while the one after a key name starts a
  // comment. Leading tabs, repeated blanks and a trailing carriage return are accepted. Mouse 639
  // 349 is the furthest corner, as 640 and 350 are refused further down.
  const GoodLine cases[] = {
      {"120 key S", Frames(120), PressKey{Stroke("S")}},
      {"+0ms key Shift+F1", After(0), PressKey{Stroke("Shift+F1")}},
      {"+5ms key Ctrl+Break", After(5), PressKey{Stroke("Ctrl+Break")}},
      {"0 key Ctrl+C", Frames(0), PressKey{{{0x2E, false}, kCtrl}}},
      {"200 down Z", Frames(200), HoldKey{Stroke("Z")}},
      {"230 up Z", Frames(230), ReleaseKey{Stroke("Z")}},
      {"300 text Hi, you!", Frames(300),
       TypeText{{Stroke("Shift+H"), Stroke("i"), Stroke(","), Stroke("Space"), Stroke("y"),
                 Stroke("o"), Stroke("u"), Stroke("!")}}},
      {"1 text a#b", Frames(1), TypeText{{Stroke("a"), Stroke("Shift+3"), Stroke("b")}}},
      {"310 mouse 639 349", Frames(310), MoveMouse{639, 349}},
      {"320 button left down", Frames(320), ChangeButton{MouseButton::kLeft, true}},
      {"321 button right up", Frames(321), ChangeButton{MouseButton::kRight, false}},
      {"330 serial 1 5", Frames(330), SerialArrival{1, 5}},
      {"340 screenshot shots/A b.png", Frames(340), SaveScreenshot{"shots/A b.png"}},
      {"\t+250ms   key   Esc   # and a comment\r", After(250), PressKey{Stroke("Esc")}},
  };
  for (const GoodLine& c : cases) {
    SCOPED_TRACE(c.line);
    InputScript script;
    ScriptError error;
    ASSERT_TRUE(ParseInputScript(c.line, script, error)) << error.message;
    // Stops the case here if the size is wrong, since script[0] is read next.
    ASSERT_EQ(script.size(), 1u);
    EXPECT_EQ(script[0].line, 1);
    EXPECT_EQ(script[0].timing, c.timing);
    EXPECT_TRUE(script[0].action == c.action);
  }
}

TEST(InputScript, SkipsCommentsAndBlankLinesAndCountsLines) {
  InputScript script;
  ScriptError error;
  ASSERT_TRUE(
      ParseInputScript("# a script\n\n   \n10 key A\n# more\n+3ms key B # b\n", script, error));
  ASSERT_EQ(script.size(), 2u);
  EXPECT_EQ(script[0].line, 4);
  EXPECT_EQ(script[1].line, 6);
}

struct BadScript {
  const char* text;
  int line;
  const char* message;
};

TEST(InputScript, RefusesMalformedLinesWithTheirLineNumber) {
  // A delay needs both the plus sign and the unit, so "+5" and "5ms" each fail. The text case
  // holds a real tab character followed by "here", and no key types a tab.
  const BadScript cases[] = {
      {"10 key A\n20 press A\n", 2, "unknown event \"press\""},
      {"10 key Foo\n", 1, "unknown key name \"Foo\""},
      {"# c\n10 key\n", 2, "expected one key name"},
      {"10 key A B\n", 1, "expected one key name"},
      {"ten key A\n", 1, "bad time \"ten\""},
      {"+5 key A\n", 1, "bad time \"+5\""},
      {"+ms key A\n", 1, "bad time \"+ms\""},
      {"-5 key A\n", 1, "bad time \"-5\""},
      {"5ms key A\n", 1, "bad time \"5ms\""},
      {"\n\n10\n", 3, "expected an event after the time"},
      {"10 key Break\n", 1, "Break is only pressed as key Ctrl+Break"},
      {"10 down Ctrl+Break\n", 1, "Break is only pressed as key Ctrl+Break"},
      {"10 text\n", 1, "expected the characters to type"},
      {"10 text tab\there\n", 1, "no key types the character"},
      {"10 mouse 640 0\n", 1, "expected mouse X Y"},
      {"10 mouse 0 350\n", 1, "expected mouse X Y"},
      {"10 mouse 5\n", 1, "expected mouse X Y"},
      {"10 button middle down\n", 1, "expected button left|right down|up"},
      {"10 button left pressed\n", 1, "expected button left|right down|up"},
      {"10 serial 5 1\n", 1, "expected serial PORT COUNT"},
      {"10 serial 1 0\n", 1, "expected serial PORT COUNT"},
      {"10 serial 1\n", 1, "expected serial PORT COUNT"},
      {"10 screenshot\n", 1, "expected screenshot FILE.png"},
  };
  for (const BadScript& c : cases) {
    SCOPED_TRACE(c.text);
    InputScript script;
    ScriptError error;
    EXPECT_FALSE(ParseInputScript(c.text, script, error));
    EXPECT_EQ(error.line, c.line);
    // The expected message may stand anywhere in the error, so text around it can change.
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
  }
}

TEST(InputScript, LoadNamesTheFileAndTheLine) {
  // The process id in the name keeps test runs at the same time from sharing a file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("mg_script_" + std::to_string(getpid()) + ".txt");
  // The temporary stream is closed at the end of this statement, so the text is on file before the
  // loader reads it.
  std::ofstream(path) << "10 key A\n20 key Nope\n";
  InputScript script;
  std::string error;
  EXPECT_FALSE(LoadInputScript(path.string(), script, error));
  EXPECT_EQ(error, path.string() + ":2: unknown key name \"Nope\"");
  std::filesystem::remove(path);

  // The file has just been removed, so the same path now tests an unreadable script: the error
  // gives the system's reason and has no line number.
  EXPECT_FALSE(LoadInputScript(path.string(), script, error));
  EXPECT_EQ(error, path.string() + ": cannot read the input script: No such file or directory");
}

}  // namespace
}  // namespace host
