// The help overlay and the limit messages through the built program: keys
// from an input script, checked in the screenshots the script takes and in
// the speaker log. Expected texts are drawn by the same graphics kernel on a
// blank page of a virtual PC of the test's own, and compared pixel for pixel
// with the box the program drew them in.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bgi/graphics.h"
#include "platform/pc/machine.h"
#include "tests/blackbox/saver_in_temp_dir.h"
#include "tests/blackbox/screenshot_picture.h"
#include "tests/blackbox/settings_lines.h"

namespace {

using blackbox::Dac;
using blackbox::DefaultsWith;
using blackbox::Picture;
using blackbox::ReadPng;
using blackbox::Rgb;
using blackbox::SaverInTempDir;
using blackbox::SaverRun;
using blackbox::ScriptOption;
using blackbox::SettingOf;
using blackbox::SettingValues;

// The overlay's colours as the program's palette shows them.
const Rgb kBlack{0, 0, 0};
const Rgb kLabelColour = Dac(0, 30, 22);     // colour 4
const Rgb kSeparatorColour = Dac(0, 0, 63);  // colour 7
const Rgb kTitleColour = Dac(0, 42, 63);     // colour 8
const Rgb kValueColour = Dac(0, 42, 42);     // colour 12

constexpr int kBandTop = 50;
constexpr int kBandBottom = 205;
constexpr int kLastRow = 349;
constexpr int kWidth = 640;

// The scripts name their screenshots by frame, in a directory only known
// once the run's directory exists: "@N" in a script stands for the
// screenshot line of frame N.
std::string WithShots(const std::string& script, const std::string& dir) {
  std::string out;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] == '@') {
      const std::string frame = line.substr(1);
      out += frame + " screenshot " + dir + "/" + frame + ".png\n";
    } else {
      out += line + "\n";
    }
  }
  return out;
}

std::set<Rgb> ColoursIn(const Picture& p, int top, int bottom) {
  std::set<Rgb> colours;
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < p.width; ++x) {
      colours.insert(p.At(x, y));
    }
  }
  return colours;
}

bool RowsEqual(const Picture& a, const Picture& b, int top, int bottom) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (a.At(x, y) != b.At(x, y)) {
        return false;
      }
    }
  }
  return true;
}

bool HasOverlayColours(const Picture& p) {
  const std::set<Rgb> colours = ColoursIn(p, 0, kLastRow);
  return colours.count(kSeparatorColour) + colours.count(kTitleColour) +
             colours.count(kValueColour) >
         0;
}

// `text` as the kernel draws it at (x, y) in small font size 4: for each
// pixel of its background box (one pixel left of x, as wide as that many
// "_", one cell high), whether the text inks it.
struct TextImage {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<bool> ink;
};

TextImage DrawnText(const std::string& text, int x, int y) {
  pc::ResetMachine();
  int driver = bgi::VGA;
  int mode = bgi::VGAMED;
  bgi::initgraph(&driver, &mode, "");
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 4);
  bgi::setcolor(15);
  bgi::outtextxy(x, y, text.c_str());
  TextImage image;
  image.left = x - 1;
  image.top = y;
  image.width = bgi::textwidth("_") * static_cast<int>(text.size()) + 1;
  image.height = bgi::textheight("Hy") + 1;
  for (int row = 0; row < image.height; ++row) {
    for (int column = 0; column < image.width; ++column) {
      image.ink.push_back(bgi::getpixel(image.left + column, image.top + row) != 0);
    }
  }
  bgi::closegraph();
  return image;
}

int TextWidth(const std::string& text) {
  pc::ResetMachine();
  int driver = bgi::VGA;
  int mode = bgi::VGAMED;
  bgi::initgraph(&driver, &mode, "");
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 4);
  const int width = bgi::textwidth(text.c_str());
  bgi::closegraph();
  return width;
}

// The box at (x, y) holds `text` in `colour` on black, and nothing else.
::testing::AssertionResult Reads(const Picture& p, int x, int y, const std::string& text,
                                 const Rgb& colour) {
  const TextImage image = DrawnText(text, x, y);
  for (int row = 0; row < image.height; ++row) {
    for (int column = 0; column < image.width; ++column) {
      const int px = image.left + column;
      if (px < 0) {
        continue;
      }
      const Rgb want = image.ink[static_cast<size_t>(row * image.width + column)] ? colour : kBlack;
      if (p.At(px, image.top + row) != want) {
        return ::testing::AssertionFailure()
               << "\"" << text << "\" differs at (" << px << ", " << image.top + row << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class Overlay : public ::testing::Test {
 protected:
  // Runs `script` with "@N" screenshot lines; Shot(N) reads them back.
  void Run(const SettingValues& settings, const std::string& script,
           const std::vector<std::string>& options = {}) {
    dir_ = std::make_unique<SaverInTempDir>();
    dir_->WriteIni(DefaultsWith(settings));
    std::vector<std::string> arguments = options;
    arguments.push_back(ScriptOption(*dir_, WithShots(script, dir_->dir().string())));
    arguments.push_back("--log=" + (dir_->dir() / "speaker.log").string());
    arguments.push_back("--screenshot=" + (dir_->dir() / "exit.png").string());
    // Should the keys fail to end the run, --frames ends it.
    arguments.push_back("--frames=900");
    const SaverRun run = dir_->Run(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Setting("status"), "USER_ESC");
  }

  Picture Shot(int frame) const { return ReadPng(dir_->dir() / (std::to_string(frame) + ".png")); }
  Picture ExitShot() const { return ReadPng(dir_->dir() / "exit.png"); }
  std::string Setting(const std::string& key) const { return SettingOf(dir_->ReadIni(), key); }
  std::vector<std::string> SpeakerLog() const {
    std::ifstream log(dir_->dir() / "speaker.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) {
      lines.push_back(line);
    }
    return lines;
  }

  std::unique_ptr<SaverInTempDir> dir_;
};

// F1 brings up the labels in colour 4 and the title in colour 8 above the
// band, the help columns' keys, separators and descriptions in colours 8, 7
// and 12 below it, on both pages (frames 30 and 41 show different ones);
// only the band moves. The second Esc ends the run, so the last frame shown
// is the frame of that Esc.
TEST_F(Overlay, F1ShowsThePanelAndTheHelpAndTheSceneMovesInItsBandOnly) {
  Run({}, "5 key F1\n@30\n@41\n41 key Esc\n43 key Esc\n@44\n");
  const Picture a = Shot(30);
  const Picture b = Shot(41);
  EXPECT_EQ(ColoursIn(a, 0, kBandTop - 1),
            (std::set<Rgb>{kBlack, kLabelColour, kTitleColour, kValueColour}));
  EXPECT_EQ(ColoursIn(a, kBandBottom + 1, kLastRow),
            (std::set<Rgb>{kBlack, kSeparatorColour, kTitleColour, kValueColour}));
  EXPECT_TRUE(RowsEqual(a, b, 0, kBandTop - 1));
  EXPECT_TRUE(RowsEqual(a, b, kBandBottom + 1, kLastRow));
  EXPECT_FALSE(RowsEqual(a, b, kBandTop, kBandBottom));
  EXPECT_GT(ColoursIn(a, kBandTop, kBandBottom).size(), 2u);
  EXPECT_TRUE(Reads(a, 0, 224, "KEYBOARD COMMANDS", kTitleColour));
  EXPECT_TRUE(Reads(a, 440 + 35, 206, "Auto-Orbit On/Off", kValueColour));
  EXPECT_TRUE(Reads(a, 142, 0, "Brightness", kLabelColour));
  EXPECT_TRUE(Reads(a, 13, 0, "East", kLabelColour));
  EXPECT_TRUE(Reads(Shot(41), 13, 0, "East", kLabelColour));
  EXPECT_TRUE(Reads(a, 511, 36, "Moonglide 4.0", kTitleColour));
  EXPECT_FALSE(HasOverlayColours(Shot(44)));
  EXPECT_TRUE(RowsEqual(ExitShot(), Shot(44), 0, kLastRow));
}

// The second F1 finds the overlay shown: the picture is that of one F1, and
// one Esc takes it away again.
TEST_F(Overlay, F1TwiceDrawsItOnce) {
  Run({}, "5 key F1\n@30\n41 key Esc\n43 key Esc\n");
  const Picture once = Shot(30);
  Run({}, "5 key F1\n7 key F1\n@30\n31 key Esc\n@40\n41 key Esc\n@42\n");
  EXPECT_TRUE(RowsEqual(Shot(30), once, 0, kLastRow));
  EXPECT_FALSE(HasOverlayColours(Shot(40)));
  EXPECT_TRUE(RowsEqual(ExitShot(), Shot(42), 0, kLastRow));
}

// Esc while the overlay is shown takes it away and the scene has the whole
// screen again; the next Esc ends the run.
TEST_F(Overlay, EscHidesTheOverlayAndTheRunGoesOnUntilTheNextEsc) {
  Run({}, "5 key F1\n10 key Esc\n@20\n@30\n40 key Esc\n@41\n");
  EXPECT_FALSE(HasOverlayColours(Shot(20)));
  EXPECT_FALSE(RowsEqual(Shot(20), Shot(30), kBandBottom + 1, kLastRow));
  EXPECT_TRUE(RowsEqual(ExitShot(), Shot(41), 0, kLastRow));
}

// R with the overlay shown hides it in that frame; the run ends with the
// restart in the next, and the new cycle starts without the overlay.
TEST_F(Overlay, ResetAllOptionsHidesTheOverlayBeforeTheRunEnds) {
  Run({}, "5 key F1\n10 key R\n@11\n@30\n40 key Esc\n");
  EXPECT_FALSE(HasOverlayColours(Shot(11)));
  EXPECT_FALSE(HasOverlayColours(Shot(30)));
}

// Values changed by keys while the panel is shown leave no trace of their
// old text: the panel then shows exactly what a panel drawn afresh with the
// new values shows. 105 steps of Orbit Left carry the eye from North -12.5
// feet to 3.0 feet (and East from -0.1 to -11.8); a tree or 25 ground lights
// less shorten the count, so "of" and the maximum move left. The fresh run
// presses commas, which do nothing, at the same frames, so both runs
// measure the same rate.
TEST_F(Overlay, AChangedValueLeavesNoTraceOfItsOldText) {
  struct Case {
    const char* what;
    SettingValues before;
    const char* key;
    int presses;
    SettingValues after;  // read back from the changed run, and the fresh run's settings
  };
  const Case cases[] = {
      {"North -12.5 to 3.0",
       {{"viewer_x", "-12"}, {"viewer_z", "1500"}},
       "N",
       105,
       {{"viewer_x", "-1417"}, {"viewer_z", "-360"}}},
      {"10 trees to 9", {{"trees", "10"}}, "F3", 1, {{"trees", "9"}}},
      {"1000 ground lights to 975", {{"ground", "1000"}}, "F5", 1, {{"ground", "975"}}},
  };
  const SettingValues still = {{"auto_orbit", "n"}, {"ground_views", "n"}, {"auto_detail", "n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int shot = 7 + 2 * c.presses + 20;
    auto script = [&](const char* key) {
      std::string lines = "5 key F1\n";
      for (int i = 0; i < c.presses; ++i) {
        lines += std::to_string(7 + 2 * i) + " key " + key + "\n";
      }
      return lines + "@" + std::to_string(shot) + "\n" + std::to_string(shot + 1) + " key Esc\n" +
             std::to_string(shot + 3) + " key Esc\n";
    };
    SettingValues before = still;
    before.insert(before.end(), c.before.begin(), c.before.end());
    Run(before, script(c.key));
    for (const auto& [key, value] : c.after) {
      ASSERT_EQ(Setting(key), value) << key;
    }
    const Picture changed = Shot(shot);
    SettingValues after = still;
    after.insert(after.end(), c.after.begin(), c.after.end());
    Run(after, script(","));
    EXPECT_TRUE(RowsEqual(changed, Shot(shot), 0, kBandTop - 1));
  }
}

// What the panel's values read, for the settings and host options that
// decide them.
TEST_F(Overlay, ThePanelShowsTheValuesInTheirFormats) {
  struct Case {
    const char* what;
    SettingValues settings;
    std::vector<std::string> options;
    int x, y;
    const char* text;
    Rgb colour;
  };
  // The unit name follows "Elev" and its blanks in the label at x 13.
  const int kUnitX = 13 + TextWidth("Elev        ");
  const Case cases[] = {
      {"Elev 1900 in metres", {{"use_metric", "y"}}, {}, 50, 24, "  4.8", kValueColour},
      {"Elev 1900 in feet", {{"use_metric", "n"}}, {}, 50, 24, " 15.8", kValueColour},
      {"the unit name in metres", {{"use_metric", "y"}}, {}, kUnitX, 24, "meters", kLabelColour},
      {"the unit name in feet", {{"use_metric", "n"}}, {}, kUnitX, 24, "feet", kLabelColour},
      {"the target rate without the automatic detail",
       {{"auto_detail", "n"}},
       {},
       329,
       24,
       "--",
       kValueColour},
      {"the target rate with it", {{"auto_detail", "y"}}, {}, 329, 24, "20", kValueColour},
      {"a measured rate below 1: 2.5 s a frame",
       {{"auto_detail", "n"}},
       {"-F5", "--frame-cost=2500"},
       329,
       36,
       " .",
       kValueColour},
      {"the counts and their maximums", {}, {}, 297, 12, "5", kValueColour},
      {"a switch", {{"ground_views", "n"}}, {}, 472, 36, "OFF", kValueColour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(c.settings, "5 key F1\n@60\n61 key Esc\n63 key Esc\n", c.options);
    EXPECT_TRUE(Reads(Shot(60), c.x, c.y, c.text, c.colour));
  }
}

// With the automatic detail off the measured rate is still shown, "%2d" of
// its whole frames a second, once the first window of 50 frames (-F5) ends.
TEST_F(Overlay, TheMeasuredRateIsShownWithoutTheAutomaticDetail) {
  Run({{"auto_detail", "n"}}, "5 key F1\n@60\n61 key Esc\n63 key Esc\n", {"-F5"});
  const Picture shot = Shot(60);
  int readings = 0;
  for (int rate = 1; rate < 100; ++rate) {
    char text[8];
    std::snprintf(text, sizeof text, "%2d", rate);
    readings += Reads(shot, 329, 36, text, kValueColour) ? 1 : 0;
  }
  EXPECT_EQ(readings, 1);
}

// A refused command's message, centred on x = 320 from an even x at y 5,
// with a 200 Hz beep of 20 ms, on both pages (frames 11 and 12); gone from
// both 20 frames later.
TEST_F(Overlay, ARefusedCommandShowsItsMessageAndBeeps) {
  struct Case {
    SettingValues settings;
    const char* key;
    std::string message;
  };
  const Case cases[] = {
      {{{"birds", "1"}}, "-", "Minimum birds"},
      {{{"bird_speed", "200"}}, "S", "Maximum bird speed"},
      {{{"brightness", "1"}}, "F9", "Minimum bird brightness"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Run(c.settings, std::string("10 key ") + c.key + "\n@11\n@12\n@40\n@41\n41 key Esc\n");
    int x = 320 - TextWidth(c.message) / 2;
    x -= x % 2;
    const std::string blank(c.message.size(), ' ');
    for (const int frame : {11, 12}) {
      EXPECT_TRUE(Reads(Shot(frame), x, 5, c.message, kLabelColour)) << frame;
    }
    for (const int frame : {40, 41}) {
      EXPECT_TRUE(Reads(Shot(frame), x, 5, blank, kBlack)) << frame;
    }
    const std::vector<std::string> log = SpeakerLog();
    ASSERT_EQ(log.size(), 2u);
    unsigned start = 0, end = 0;
    EXPECT_EQ(std::sscanf(log[0].c_str(), "%u sound 200", &start), 1) << log[0];
    EXPECT_EQ(std::sscanf(log[1].c_str(), "%u nosound", &end), 1) << log[1];
    EXPECT_EQ(end - start, 20u);
  }
}

// Holding a key at its limit: each repeat that reaches a frame erases the
// message and shows it again with a beep of its own; the release ends them.
TEST_F(Overlay, HoldingAKeyAtItsLimitBeepsForEveryRepeat) {
  Run({{"birds", "1"}}, "10 down -\n@150\n150 up -\n@200\n201 key Esc\n");
  int x = 320 - TextWidth("Minimum birds") / 2;
  x -= x % 2;
  EXPECT_TRUE(Reads(Shot(150), x, 5, "Minimum birds", kLabelColour));
  EXPECT_TRUE(Reads(Shot(200), x, 5, std::string(13, ' '), kBlack));
  // 140 frames of about 10 ms: the press and its repeats.
  const std::vector<std::string> log = SpeakerLog();
  ASSERT_GE(log.size(), 2 * 10u);
  ASSERT_EQ(log.size() % 2, 0u);
  for (size_t i = 0; i < log.size(); i += 2) {
    unsigned start = 0, end = 0;
    EXPECT_EQ(std::sscanf(log[i].c_str(), "%u sound 200", &start), 1) << log[i];
    EXPECT_EQ(std::sscanf(log[i + 1].c_str(), "%u nosound", &end), 1) << log[i + 1];
    EXPECT_EQ(end - start, 20u);
  }
}

}  // namespace
