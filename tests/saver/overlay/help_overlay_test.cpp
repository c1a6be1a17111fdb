#include "saver/overlay/help_overlay.h"

#include <gtest/gtest.h>

#include <vector>

#include "saver/core/frame_step.h"
#include "saver/overlay/limit_message.h"
#include "tests/platform/bgi/kernel_fixture.h"
#include "tests/saver/core/scene_run_fixture.h"

namespace overlay {
namespace {

constexpr uint8_t kScanEsc = 0x01;
constexpr uint8_t kScanF1 = 0x3B;
// The help screen's colours 7, 8 and 12, and the labels' and messages' 4.
constexpr uint8_t kHelpColours[] = {7, 8, 12};
constexpr uint8_t kLabelColour = 4;
constexpr int kBandTop = 50;
constexpr int kBandBottom = 205;

void Press(uint8_t scan) {
  pc::TheMachine().KeyDown(scan, false);
  pc::TheMachine().KeyUp(scan, false);
}

// The colour numbers of rows top..bottom of a page.
std::vector<uint8_t> Rows(int page, int top, int bottom) {
  std::vector<uint8_t> pixels;
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < 640; ++x) {
      pixels.push_back(bgi_test::PixelAt(page, x, y));
    }
  }
  return pixels;
}

// Everything of a page outside the scene's band.
std::vector<uint8_t> OutsideTheBand(int page) {
  std::vector<uint8_t> pixels = Rows(page, 0, kBandTop - 1);
  const std::vector<uint8_t> below = Rows(page, kBandBottom + 1, 349);
  pixels.insert(pixels.end(), below.begin(), below.end());
  return pixels;
}

bool HasHelpColours(int page) {
  for (const uint8_t colour : Rows(page, 0, 349)) {
    for (const uint8_t help : kHelpColours) {
      if (colour == help) {
        return true;
      }
    }
  }
  return false;
}

class HelpOverlayTest : public core_test::SceneRunFixture {
 protected:
  void SetUp() override { StartScene(); }
  void StartWith(int32_t viewerZ) {
    StartScene([=](saver::Settings& s) {
      s.viewer_z = viewerZ;
      s.auto_orbit = 0;
      s.ground_views = 0;
    });
  }
  static void Frame(uint8_t scan) {
    Press(scan);
    saver::FrameStep();
  }
};

// F1 draws the overlay on both pages alike, and every frame leaves the scene
// in its band at the settings' zoom; Esc clears it from both pages and gives
// the scene the whole screen again. (Each frame's erase also clears the
// corner (0, 0)-(16, 2) of its page, so the pages are compared once both
// have had it.)
TEST_F(HelpOverlayTest, F1ShowsTheOverlayOnBothPagesAndEscHidesItFromBoth) {
  Frame(kScanF1);
  saver::FrameStep();
  saver::FrameStep();
  EXPECT_EQ(Overlay.helpShown, 1);
  EXPECT_EQ(OutsideTheBand(0), OutsideTheBand(1));
  EXPECT_TRUE(HasHelpColours(0));
  EXPECT_EQ(graphics().currentViewport, 2);
  EXPECT_EQ(viewer().GetMagnification(), settings().zoom);
  Frame(kScanEsc);
  EXPECT_EQ(Overlay.helpShown, 0);
  EXPECT_FALSE(HasHelpColours(0));
  EXPECT_FALSE(HasHelpColours(1));
  EXPECT_EQ(graphics().currentViewport, 1);
  EXPECT_EQ(saver::Loop.exitRequest, 0);
}

// North -12.5 feet (viewer_z 1500) becoming 3.0 (viewer_z -360) in one
// frame leaves both pages' panels as a panel drawn at 3.0 from the start.
TEST_F(HelpOverlayTest, NorthMinus12Point5BecomingThreeLeavesNoTrace) {
  StartWith(1500);
  Frame(kScanF1);
  settings().viewer_z = -360;
  saver::FrameStep();
  const std::vector<uint8_t> changed[] = {Rows(0, 0, kBandTop - 1), Rows(1, 0, kBandTop - 1)};
  StartWith(-360);
  Frame(kScanF1);
  saver::FrameStep();
  EXPECT_EQ(Rows(0, 0, kBandTop - 1), changed[0]);
  EXPECT_EQ(Rows(1, 0, kBandTop - 1), changed[1]);
}

// The message's text, place and lifetime: 20 frames, the last of which
// erases it from both pages.
TEST_F(HelpOverlayTest, TheLimitMessageLastsTwentyFrames) {
  ShowLimitMessage(0, "birds");
  EXPECT_STREQ(LimitMessage.text, "Minimum birds");
  EXPECT_EQ(LimitMessage.y, 5);
  EXPECT_EQ(LimitMessage.x % 2, 0);
  const std::vector<uint8_t> shown = Rows(0, 5, 15);
  EXPECT_EQ(Rows(1, 5, 15), shown);
  ShowLimitMessage(1, "trees");  // one at a time
  EXPECT_STREQ(LimitMessage.text, "Minimum birds");
  for (int frame = 1; frame < kLimitMessageFrames; ++frame) {
    CountDownLimitMessage();
  }
  EXPECT_EQ(LimitMessage.limitFramesLeft, 1);
  EXPECT_EQ(Rows(0, 5, 15), shown);
  CountDownLimitMessage();
  EXPECT_EQ(LimitMessage.limitFramesLeft, 0);
  for (const int page : {0, 1}) {
    for (const uint8_t colour : Rows(page, 5, 15)) {
      ASSERT_NE(colour, kLabelColour) << page;
    }
  }
}

}  // namespace
}  // namespace overlay
