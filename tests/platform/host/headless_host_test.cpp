/*
 * Drives a headless host by hand, without the virtual PC, and checks its clock, script playback,
 * output files and request to end. Time moves through the calls a test makes, SleepMs, IdlePoll
 * and ShowFrame, so expected times are exact sums. Script events that have come due are handed
 * over by Pump, and a RecordingSink turns them into strings to compare. Files the host writes are
 * read back after Shutdown.
 */
#include "platform/host/headless/headless_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "platform/host/terminal_break.h"
#include "tests/platform/host/picture_files.h"
#include "tests/platform/host/recording_sink.h"

namespace host {
namespace {

using Events = std::vector<std::string>;

// A parse failure is recorded but does not stop the test, which then runs with whatever the parser
// left in the script.
InputScript Script(const char* text) {
  InputScript script;
  ScriptError error;
  EXPECT_TRUE(ParseInputScript(text, script, error)) << error.line << ": " << error.message;
  return script;
}

// A file that cannot be opened reads as an empty string, so a missing log shows up as a mismatch.
std::string ReadFile(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

class HeadlessHostTest : public testing::Test {
 protected:
  // Pumps once and returns what arrived.
  Events Pump(HeadlessHost& host) {
    // Cleared first, so the result holds this pump's events alone and an empty list proves that
    // nothing fired.
    sink_.events.clear();
    host.Pump(sink_);
    return sink_.events;
  }
  void ShowFrames(HeadlessHost& host, int count) {
    for (int i = 0; i < count; ++i) host.ShowFrame(*picture_);
  }

  RecordingSink sink_;
  std::unique_ptr<Picture> picture_ = std::make_unique<Picture>();
};

TEST_F(HeadlessHostTest, ClockMovesOnlyWhenTheProgramWaits) {
  HostOptions options;
  options.frame_cost_ms = 40;
  options.epoch_s = 1000;
  HeadlessHost host(options, {});
  EXPECT_EQ(host.NowMs(), 0u);
  EXPECT_EQ(host.CalendarSeconds(), 1000);
  host.Pump(sink_);
  host.Tone(440);
  EXPECT_EQ(host.NowMs(), 0u);
  host.SleepMs(900);
  // Each idle poll costs 1 ms, so 900 + 1 + 1 = 902.
  host.IdlePoll();
  host.IdlePoll();
  EXPECT_EQ(host.NowMs(), 902u);
  // Two frames at 40 ms each add 80 ms: 902 + 80 = 982.
  ShowFrames(host, 2);
  EXPECT_EQ(host.NowMs(), 982u);
  // The calendar counts whole seconds, rounded down: 982 ms still belongs to second 1000, and 18
  // ms more makes exactly 1000 ms and second 1001.
  EXPECT_EQ(host.CalendarSeconds(), 1000);
  host.SleepMs(18);
  EXPECT_EQ(host.CalendarSeconds(), 1001);
  EXPECT_EQ(host.FramesShown(), 2u);
}

TEST_F(HeadlessHostTest, DefaultEpochIsTheYear2000) {
  HeadlessHost host(HostOptions{}, {});
  EXPECT_EQ(host.CalendarSeconds(), 946684800);
}

// --frames asks the program to end once the N-th frame is shown, and goes
// on asking; no key is pressed for it.
TEST_F(HeadlessHostTest, FramesOptionAsksToEndFromTheNthShownFrameOn) {
  HostOptions options;
  options.frames = 3;
  HeadlessHost host(options, {});
  ShowFrames(host, 2);
  EXPECT_FALSE(host.ExitRequested());
  ShowFrames(host, 1);
  EXPECT_TRUE(host.ExitRequested());
  EXPECT_EQ(Pump(host), Events{});
  ShowFrames(host, 1);
  EXPECT_TRUE(host.ExitRequested());
  EXPECT_FALSE(HeadlessHost(HostOptions{}, {}).ExitRequested());
}

TEST_F(HeadlessHostTest, ScriptEventsFireAtTheirFrameAndTime) {
  // A bare number is a count of shown frames, while +Nms counts from the event before it. Events
  // keep their script order, so the last line, due at frame 1, still waits behind the three before
  // it.
  HeadlessHost host(HostOptions{}, Script("2 key A\n"
                                          "+10ms text a!\n"
                                          "+5ms down Up\n"
                                          "1 up Up\n"));
  ShowFrames(host, 1);
  host.SleepMs(100);  // time alone does not reach a frame-count event
  EXPECT_EQ(Pump(host), Events{});
  ShowFrames(host, 1);
  EXPECT_EQ(Pump(host), (Events{"down 1E", "up 1E"}));
  // Frames cost nothing by default, so key A fired at 100 ms and the text is due at 110. This
  // sleep reaches 109, and the idle poll supplies the last millisecond.
  host.SleepMs(9);
  EXPECT_EQ(Pump(host), Events{});
  host.IdlePoll();
  // The "!" needs Shift, so 2A goes down before key 02 and comes up after it. All strokes of one
  // text event arrive in a single pump.
  EXPECT_EQ(Pump(host), (Events{"down 1E", "up 1E", "down 2A", "down 02", "up 02", "up 2A"}));
  host.SleepMs(5);
  // The frame count 1 has long been passed: the release follows at once.
  EXPECT_EQ(Pump(host), (Events{"down E0 48", "up E0 48"}));
  EXPECT_EQ(Pump(host), Events{});
}

// A key with modifiers is a chord: they stay down until the program has
// taken the key and the next frame is shown, and later events wait.
TEST_F(HeadlessHostTest, AChordHoldsItsModifiersUntilTheKeyIsTakenAndAFrameShown) {
  // None of the four events has a delay, so only the holding of modifiers keeps them from arriving
  // in one pump.
  HeadlessHost host(HostOptions{}, Script("0 key Ctrl+Esc\n"
                                          "+0ms key Shift+Alt+F1\n"
                                          "+0ms key Ctrl+Break\n"
                                          "+0ms key Space\n"));
  // The sink plays the program's part here: false means that the key is still unread.
  sink_.type_ahead_empty = false;  // the key waits for the program
  EXPECT_EQ(Pump(host), (Events{"down 1D", "down 01", "up 01"}));
  ShowFrames(host, 1);
  EXPECT_EQ(Pump(host), Events{});
  sink_.type_ahead_empty = true;  // taken, and a frame shown
  // The frame shown while the key was still waiting counts, so the two conditions may be met in
  // either order. The release and the next chord then share one pump.
  EXPECT_EQ(Pump(host), (Events{"up 1D", "down 2A", "down 38", "down 3B", "up 3B"}));
  EXPECT_EQ(Pump(host), Events{});  // taken, but no frame shown since
  ShowFrames(host, 1);
  // Modifiers come up in the reverse of the order they went down: 2A, 38, then 38, 2A. Ctrl+Break
  // arrives as one event instead of a key going down and up, yet it holds Ctrl like any other
  // chord.
  EXPECT_EQ(Pump(host), (Events{"up 38", "up 2A", "down 1D", "ctrl-break"}));
  ShowFrames(host, 1);
  EXPECT_EQ(Pump(host), (Events{"up 1D", "down 39", "up 39"}));
}

TEST_F(HeadlessHostTest, MouseAndSerialEventsReachThePc) {
  HeadlessHost host(HostOptions{}, Script("0 mouse 320 175\n"
                                          "0 button left down\n"
                                          "0 button right up\n"
                                          "0 serial 2 5\n"));
  // Events for frame 0 are due before any frame is shown, and one pump delivers them in script
  // order.
  EXPECT_EQ(Pump(host), (Events{"mouse 320 175", "left down", "right up", "serial 2 5"}));
  // Port 1 is present although this script sends nothing to it; ports 3 and 4 are not.
  EXPECT_TRUE(host.SerialPresent(1));
  EXPECT_TRUE(host.SerialPresent(2));
  EXPECT_FALSE(host.SerialPresent(3));
  EXPECT_FALSE(host.SerialPresent(4));
}

TEST_F(HeadlessHostTest, TerminalCtrlCArrivesAsCtrlC) {
  // Must come before the signals are raised: the default action of SIGINT would end the test
  // process.
  InstallTerminalBreak();
  HeadlessHost host(HostOptions{}, {});
  // Two signals before a pump merge into one ctrl-c, and that pump uses it up.
  std::raise(SIGINT);
  std::raise(SIGINT);
  EXPECT_EQ(Pump(host), Events{"ctrl-c"});
  EXPECT_EQ(Pump(host), Events{});
}

TEST_F(HeadlessHostTest, SpeakerLogHasOneLinePerChange) {
  TempDir dir;
  HostOptions options;
  options.log_file = dir.File("speaker.log");
  std::string error;
  std::unique_ptr<Host> host = MakeHeadlessHost(options, {}, error);
  ASSERT_NE(host, nullptr) << error;
  // Log times are the host's clock: 120 after this sleep, 120 + 50 = 170 when the tone stops, and
  // 171 after the idle poll.
  host->SleepMs(120);
  host->Tone(880);
  host->Tone(880);  // no change
  host->SleepMs(50);
  host->Tone(0);
  host->IdlePoll();
  host->Tone(0);  // no change
  host->Tone(440);
  host->Shutdown();
  EXPECT_EQ(ReadFile(options.log_file), "120 sound 880\n170 nosound\n171 sound 440\n");
}

TEST_F(HeadlessHostTest, RefusesOutputFilesItCannotCreate) {
  TempDir dir;
  // The pointer to member lets one loop body set each of the three file options in turn.
  for (std::string HostOptions::*file :
       {&HostOptions::record_file, &HostOptions::log_file, &HostOptions::screenshot_file}) {
    HostOptions options;
    // The directory "missing" does not exist, so the file cannot be created, and the host must be
    // refused at once instead of at the end of the run.
    options.*file = dir.File("missing/out");
    std::string error;
    EXPECT_EQ(MakeHeadlessHost(options, {}, error), nullptr);
    EXPECT_NE(error.find("missing/out"), std::string::npos) << error;
  }
}

// Each output written to a full disk: the end of the run says it was lost.
TEST_F(HeadlessHostTest, ShutdownTellsOfAnOutputThatCouldNotBeWritten) {
  TempDir dir;
  const std::string full = dir.File("full");
  // On Linux /dev/full can be opened but fails writes for lack of space. Making the host therefore
  // succeeds, and the loss can only be reported later.
  ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
  for (std::string HostOptions::*file :
       {&HostOptions::record_file, &HostOptions::log_file, &HostOptions::screenshot_file}) {
    HostOptions options;
    options.*file = full;
    std::string error;
    std::unique_ptr<Host> host = MakeHeadlessHost(options, {}, error);
    ASSERT_NE(host, nullptr) << error;
    // The frames feed the recording, the tone feeds the log and CloseDisplay supplies the exit
    // screenshot, so whichever option is set has something to write.
    for (int frame = 0; frame < 3; ++frame) host->ShowFrame(*picture_);
    host->Tone(440);
    host->CloseDisplay(*picture_);
    EXPECT_FALSE(host->Shutdown());
  }
  // The counterpart with a writable log: Shutdown returns true, so the false results above come
  // from the failed writes.
  HostOptions options;
  options.log_file = dir.File("speaker.log");
  std::string error;
  std::unique_ptr<Host> host = MakeHeadlessHost(options, {}, error);
  ASSERT_NE(host, nullptr) << error;
  host->Tone(440);
  EXPECT_TRUE(host->Shutdown());
}

// Only a recording and a script screenshot still to come need each shown
// frame's picture; the screenshot at exit is scanned out when it is taken.
TEST_F(HeadlessHostTest, WantsFramePicturesOnlyWhileSomethingWillLookAtThem) {
  TempDir dir;
  const struct {
    const char* name;
    bool record;
    bool exit_screenshot;
    bool script_screenshot;
    bool wanted;
  } kCases[] = {
      {"nothing", false, false, false, false},
      {"screenshot at exit", false, true, false, false},
      {"recording", true, false, false, true},
      {"script screenshot", false, false, true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    HostOptions options;
    if (c.record) options.record_file = dir.File("run.gif");
    if (c.exit_screenshot) options.screenshot_file = dir.File("last.png");
    const std::string script =
        c.script_screenshot ? "1 screenshot " + dir.File("first.png") + "\n" : "";
    std::string error;
    std::unique_ptr<Host> host = MakeHeadlessHost(options, Script(script.c_str()), error);
    ASSERT_NE(host, nullptr) << error;
    // Asked before any frame is shown, while the script screenshot for frame 1 is still ahead.
    EXPECT_EQ(host->WantsFramePictures(), c.wanted);
    host->ShowFrame(*picture_);
    host->Pump(sink_);  // a script screenshot fires here, and is no longer to come
    EXPECT_EQ(host->WantsFramePictures(), c.record);
    host->Shutdown();
  }
}

TEST_F(HeadlessHostTest, ScreenshotsRecordingAndTheirTiming) {
  TempDir dir;
  HostOptions options;
  options.screenshot_file = dir.File("last.png");
  options.record_file = dir.File("run.gif");
  options.frame_cost_ms = 25;
  const std::string script = "2 screenshot " + dir.File("second.png") + "\n";
  std::string error;
  std::unique_ptr<Host> host = MakeHeadlessHost(options, Script(script.c_str()), error);
  ASSERT_NE(host, nullptr) << error;
  ASSERT_TRUE(host->OpenDisplay());
  EXPECT_TRUE(host->WantsRefresh());  // a script screenshot is still to come

  auto pictures = std::make_unique<std::array<Picture, 4>>();
  for (int i = 0; i < 4; ++i) FillTestPicture((*pictures)[static_cast<std::size_t>(i)], i);
  host->ShowFrame((*pictures)[0]);
  host->ShowFrame((*pictures)[1]);
  // Replaces the picture of shown frame 2 without counting as a new frame: the screenshot gets
  // picture 2, yet the recording ends up with three frames for the three ShowFrame calls.
  host->RefreshFrame((*pictures)[2]);  // the shown page was drawn on
  host->Pump(sink_);
  EXPECT_FALSE(host->WantsRefresh());
  host->SleepMs(10);
  host->ShowFrame((*pictures)[3]);
  // The exit screenshot takes the picture passed here, not the one last shown, which was picture
  // 3.
  host->CloseDisplay((*pictures)[0]);
  host->SleepMs(17);
  host->Shutdown();

  EXPECT_TRUE(ReadPng(dir.File("second.png")).rgb == ShownColours((*pictures)[2]));
  EXPECT_TRUE(ReadPng(dir.File("last.png")).rgb == ShownColours((*pictures)[0]));
  const std::vector<GifFrame> frames = ReadGif(options.record_file);
  ASSERT_EQ(frames.size(), 3u);
  // Shown at 25, 50 and 85 ms; the run ends at 102 ms.
  EXPECT_EQ(frames[0].delay_cs, 2);
  // The first frame lasts 25 ms, giving 2 centiseconds and carrying 5 ms. The second lasts 35 ms,
  // and 35 + 5 = 40 gives 4, where dropping the remainder would give 3. The last lasts 17 ms,
  // giving 1 and leaving 7 ms unrecorded.
  EXPECT_EQ(frames[1].delay_cs, 4);
  EXPECT_EQ(frames[2].delay_cs, 1);
  EXPECT_TRUE(frames[0].rgb == ShownColours((*pictures)[0]));
  EXPECT_TRUE(frames[2].rgb == ShownColours((*pictures)[3]));
}

}  // namespace
}  // namespace host
