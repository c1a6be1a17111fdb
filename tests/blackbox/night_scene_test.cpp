// The built program over a long unattended headless run, watched through its
// screenshots and the settings it writes back: the ground lights in the two
// colours of each scheme, the schemes changing, the trees in the two greens
// and two browns, the view dropping to the ground and swinging round the
// flock, and the eye written back at exit never a ground-level one.
//
// Automatic detail is switched off in the settings file, so the random
// choices depend only on the clock, and so is the ground text, whose dots
// would pass for lights: from the default epoch the camera
// director makes a ground view of frames 440-690, an orbit of frames
// 1114-1346, further ground views, and is in a ground view again at frame
// 2600, where the run ends.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "saver_in_temp_dir.h"
#include "screenshot_picture.h"

namespace {

namespace fs = std::filesystem;
using blackbox::Dac;
using blackbox::Picture;
using blackbox::ReadPng;
using blackbox::Rgb;

// The scene set-up's tree colours: branches 4 and 6, trunks 9 and 14.
const std::set<Rgb> kTreeColours = {Dac(0, 30, 22), Dac(0, 34, 31), Dac(30, 21, 20),
                                    Dac(23, 13, 13)};
// Brightness 16 and contrast 15 give the bird greys 41, 37 and 28 of 63.
const std::set<Rgb> kBirdGreys = {Dac(41, 41, 41), Dac(37, 37, 37), Dac(28, 28, 28)};
const Rgb kBlack{0, 0, 0};

bool IsLightColour(const Rgb& c) {
  return c != kBlack && kTreeColours.count(c) == 0 && kBirdGreys.count(c) == 0;
}

// The hue in degrees of an 8-bit colour (the colours of a scheme share one).
double HueOf(const Rgb& c) {
  const double r = std::get<0>(c), g = std::get<1>(c), b = std::get<2>(c);
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  if (high == low) {
    return 0.0;
  }
  double hue = high == r   ? (g - b) / (high - low)
               : high == g ? 2 + (b - r) / (high - low)
                           : 4 + (r - g) / (high - low);
  hue *= 60;
  return hue < 0 ? hue + 360 : hue;
}

// Light colours grouped by hue, to within the 6-bit DAC's rounding.
std::vector<std::set<Rgb>> GroupByHue(const std::set<Rgb>& colours) {
  std::vector<std::pair<double, std::set<Rgb>>> groups;
  for (const Rgb& c : colours) {
    const double hue = HueOf(c);
    bool placed = false;
    for (auto& [groupHue, members] : groups) {
      const double apart = std::fabs(groupHue - hue);
      if (std::min(apart, 360 - apart) < 4.0) {
        members.insert(c);
        placed = true;
        break;
      }
    }
    if (!placed) {
      groups.push_back({hue, {c}});
    }
  }
  std::vector<std::set<Rgb>> result;
  for (auto& group : groups) {
    result.push_back(group.second);
  }
  return result;
}

struct Shot {
  int frame = 0;
  std::set<Rgb> lightColours;
  std::set<Rgb> treeColours;
  int topLightRow = -1;  // the highest row holding a ground light; -1 none
};

Shot Examine(int frame, const Picture& picture) {
  Shot shot;
  shot.frame = frame;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgb c = picture.At(x, y);
      if (IsLightColour(c)) {
        shot.lightColours.insert(c);
        if (shot.topLightRow < 0) {
          shot.topLightRow = y;
        }
      } else if (kTreeColours.count(c) != 0) {
        shot.treeColours.insert(c);
      }
    }
  }
  return shot;
}

// From 20 inches above the ground the whole lit field lies in a band low on
// the screen; from the flock's height it fills most of the picture.
bool LooksLikeAGroundView(const Shot& shot) {
  return shot.topLightRow > 200;
}

int IniValue(const std::string& ini, const std::string& key) {
  const size_t at = ini.find("\n" + key + " = ");
  EXPECT_NE(at, std::string::npos) << key;
  return at == std::string::npos ? 0 : std::stoi(ini.substr(at + key.size() + 4));
}

class NightSceneBlackBox : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(saver_.Run({"--frames=1"}).exitCode, 0);
    std::string ini = saver_.ReadIni();
    for (const std::string key : {"auto_detail", "ground_text"}) {
      const size_t at = ini.find(key + " = y");
      ASSERT_NE(at, std::string::npos) << key;
      ini[at + key.size() + 3] = 'n';
    }
    saver_.WriteIni(ini);
  }

  blackbox::SaverInTempDir saver_;
};

TEST_F(NightSceneBlackBox, LongRunShowsLightsTreesOrbitAndGroundViews) {
  constexpr int kLastFrame = 2600;
  const fs::path script = saver_.dir() / "shots.txt";
  std::vector<int> frames;
  {
    std::ofstream out(script);
    for (int frame = 100; frame < kLastFrame; frame += 100) {
      frames.push_back(frame);
      out << frame << " screenshot " << (saver_.dir() / (std::to_string(frame) + ".png")).string()
          << "\n";
    }
  }
  const fs::path last = saver_.dir() / "last.png";
  ASSERT_EQ(saver_
                .Run({"--frames=" + std::to_string(kLastFrame), "--input=" + script.string(),
                      "--screenshot=" + last.string()})
                .exitCode,
            0);

  std::vector<Shot> shots;
  for (int frame : frames) {
    shots.push_back(Examine(frame, ReadPng(saver_.dir() / (std::to_string(frame) + ".png"))));
  }
  const Shot end = Examine(kLastFrame, ReadPng(last));

  std::set<Rgb> treeColours;
  std::set<int> hues;
  int groundViews = 0;
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.frame);
    // At most the two schemes on the screen at once, two colours of one hue each.
    const std::vector<std::set<Rgb>> schemes = GroupByHue(shot.lightColours);
    EXPECT_GE(schemes.size(), 1u);
    EXPECT_LE(schemes.size(), 2u);
    for (const std::set<Rgb>& scheme : schemes) {
      EXPECT_LE(scheme.size(), 2u);
      hues.insert(static_cast<int>(HueOf(*scheme.begin())));
    }
    treeColours.insert(shot.treeColours.begin(), shot.treeColours.end());
    groundViews += LooksLikeAGroundView(shot);
  }
  EXPECT_EQ(treeColours, kTreeColours);
  EXPECT_GE(hues.size(), 3u) << "the colour schemes did not change";
  EXPECT_GE(groundViews, 3);
  EXPECT_LE(groundViews, static_cast<int>(shots.size()) / 2);

  // The run ends during a ground view, yet the eye written back is the one
  // from before it: at the flock's height, moved round it by the orbit.
  EXPECT_TRUE(LooksLikeAGroundView(end)) << end.topLightRow;
  const std::string ini = saver_.ReadIni();
  const int x = IniValue(ini, "viewer_x"), y = IniValue(ini, "viewer_y"),
            z = IniValue(ini, "viewer_z");
  EXPECT_EQ(y, 1900);
  EXPECT_NE(std::make_pair(x, z), std::make_pair(-350, -860)) << "no orbit moved the eye";
  // The orbit keeps the horizontal distance to the look-at point (0, 30).
  EXPECT_NEAR(std::hypot(x, z - 30), std::hypot(-350, -860 - 30), 3.0);
}

}  // namespace
