/*
 * Checks the ground message's cycle of fade-in, hold, fade-out and move to the next text, and the
 * layout it picks from the viewer's heading. The fixture builds the whole scene and starts the
 * animation, and most tests then step full frames and read both the message's fields and the
 * pixels left in video memory. Others construct a Message from their own lines or call
 * UpdateMessage directly, which advances the cycle without the rest of the frame.
 */
#include "saver/scene/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "night_fixture.h"
#include "platform/pc/machine.h"
#include "platform/pc/vga.h"
#include "saver/core/animation_loop.h"
#include "saver/core/commands.h"
#include "saver/core/frame_step.h"
#include "saver/core/run_options.h"
#include "saver/scene/glyph_table.h"
#include "saver/scene/text_scramble.h"

namespace scene_test {
namespace {

using saver::CameraState;
using scene::Message;

// Scrambles plain texts into the stored form that Message is built from. Slots past the end of the
// list get an empty string, so a test names just the lines it cares about.
scene::StoredLines Stored(const std::vector<std::string>& texts) {
  scene::StoredLines lines{};
  for (size_t i = 0; i < lines.size(); ++i) {
    scene::ScrambleText(i < texts.size() ? texts[i].c_str() : "", lines[i].data());
  }
  return lines;
}

// Pixels of colour 3, the text's, on display page 0 or 1.
int TextPixels(int page) {
  const pc::Vga& vga = pc::TheMachine().vga();
  int n = 0;
  for (uint16_t offset = 0; offset < pc::kPageBytes; ++offset) {
    const auto at = static_cast<uint16_t>(page * 0x8000 + offset);
    // Colour 3 is binary 0011, so a pixel counts when its bit is set in planes 0 and 1 and clear
    // in 2 and 3. Each byte holds eight pixels, hence the bit count.
    const uint8_t three = vga.PlaneByte(0, at) & vga.PlaneByte(1, at) &
                          static_cast<uint8_t>(~(vga.PlaneByte(2, at) | vga.PlaneByte(3, at)));
    n += __builtin_popcount(three);
  }
  return n;
}

class MessageTest : public NightFixture {
 protected:
  void SetUp() override {
    BuildScene([](saver::Settings& s) {
      s.bird_speed = 30;  // the text does not drift past the flock within a cycle
      s.auto_detail = 0;
    });
    saver::RunOptions.frameDelay_ms = 0;
    saver::StartAnimation();
    KeepIdle();
  }

  static Message& message() { return *saver::Objects.message; }
  // The pointer is null when a message set has no dots, so this relies on the scene's own texts
  // having some.
  static scene::TextBlock& block() { return *message().textBlock(); }

  // Restarts an idle period of 30000 frames, longer than any test here runs, so the director does
  // not leave Idle by itself.
  static void KeepIdle() {
    saver::Director.state = CameraState::Idle;
    saver::Director.idleCounter = 0;
    saver::Director.idleLength = 30000;
  }

  // The orbit stands still while auto_orbit is 0.
  static void HoldAnOrbit() {
    settings().auto_orbit = 0;
    saver::Director.state = CameraState::Orbiting;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      saver::FrameStep();
    }
  }

  // Sets the heading and the eye's height as the layout reads them.
  static void Face(int16_t heading, int32_t elevation) {
    viewer().SetPosition(0, elevation, 0);
    // Turn takes a difference, so the current heading is subtracted to land on the wanted one.
    viewer().Turn(static_cast<int16_t>(heading - viewer().GetHeading()));
  }
};

// The cases sit on both sides of each boundary: 449 still gives orientation 0 and 450 gives 3. Up
// to 100 either side of headings 0 and 1800 the shift is 0.
TEST_F(MessageTest, HeadingsChooseTheLayoutClassAndShift) {
  struct Case {
    int16_t heading;
    int16_t orientation;
    int32_t shift;
  };
  // An eye 1500 up shifts oblique views by 1000.
  const Case cases[] = {
      {0, 0, 0},        {100, 0, 0},      {101, 0, 1000},   {449, 0, 1000},   {450, 3, -4000},
      {1349, 3, -4000}, {1350, 2, 1000},  {1699, 2, 1000},  {1700, 2, 0},     {1900, 2, 0},
      {1901, 2, -1000}, {2249, 2, -1000}, {2250, 1, -4000}, {3150, 1, -4000}, {3151, 0, -1000},
      {3499, 0, -1000}, {3500, 0, 0},     {3599, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    Face(c.heading, 1500);
    ASSERT_EQ(viewer().GetHeading(), c.heading);
    EXPECT_EQ(message().LayoutForHeading(2), c.shift);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(message().line(6 + i).orientation, c.orientation);
    }
  }
}

// Successive lines lie 480 apart, along z for headings 0 and 1800 and along x for 900 and 2700.
// The other coordinate keeps its centring marker, which BuildText later replaces with a start
// computed from the line's width.
TEST_F(MessageTest, EachClassPlacesTheLinesFacingTheViewer) {
  struct Case {
    int16_t heading;
    int32_t x[3], z[3];
  };
  const int32_t X = scene::kCentreOnX, Z = scene::kCentreOnZ;
  const Case cases[] = {
      {0, {X, X, X}, {-9000, -8520, -8040}},
      {900, {2300, 1820, 1340}, {Z, Z, Z}},
      {1800, {X, X, X}, {-2000, -2480, -2960}},
      {2700, {-2300, -1820, -1340}, {Z, Z, Z}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    Face(c.heading, 1500);
    message().LayoutForHeading(0);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(message().line(i).x, c.x[i]);
      EXPECT_EQ(message().line(i).z, c.z[i]);
    }
  }
}

TEST_F(MessageTest, BlankLinesAndLinesOfFullStopsBecomeASpace) {
  const Message m(viewer(), graphics(), settings(),
                  Stored({"....", "", " \t\v.", "A.", ". A", "x"}));
  const char* const expected[] = {" ", " ", " ", "A.", ". A", "x"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_STREQ(m.text(i), expected[i]);
  }
  EXPECT_STREQ(m.text(20), " ");
  EXPECT_EQ(m.dots[0], 0);
  EXPECT_EQ(m.dots[1], 43 + 4 + 4 + 43 + scene::GlyphFor('x').dotCount);
  EXPECT_EQ(m.capacity, m.dots[1]);
}

TEST_F(MessageTest, WithNoDotsAtAllThereIsNoTextBlockAndNothingHappens) {
  Message m(viewer(), graphics(), settings(), Stored({"...", " ", "."}));
  EXPECT_EQ(m.capacity, 0);
  EXPECT_EQ(m.textBlock(), nullptr);
  m.UpdateMessage(30);
  m.DrawMessage();
  m.EraseMessage();
  EXPECT_EQ(m.timer, 0);
}

TEST_F(MessageTest, ACycleFadesInHoldsFadesOutAndMovesOnToTheNextMessage) {
  Frames(1);
  EXPECT_EQ(message().timer, 250);
  EXPECT_EQ(message().index, 0);
  EXPECT_NEAR(block().lightness, 0.05, 1e-9);
  // Lightness rises 0.05 a frame, so ten frames reach 0.5 and leave the timer at 241; 231 more
  // bring it to 10.
  Frames(9);
  EXPECT_NEAR(block().lightness, 0.5, 1e-9);
  Frames(231);  // timer 10: the fade-out begins next
  EXPECT_EQ(message().timer, 10);
  EXPECT_NEAR(block().lightness, 0.5, 1e-9);
  Frames(9);  // timer 1: drawn black on both pages from now on
  EXPECT_EQ(message().timer, 1);
  EXPECT_EQ(block().black, 1);
  // The frames at timer 1 and 0 both draw in black, one for each page, so no colour 3 remains when
  // the next message starts.
  Frames(1);
  EXPECT_EQ(message().timer, 0);
  EXPECT_NEAR(block().lightness, 0.0, 1e-9);
  EXPECT_EQ(message().index, 1);
  EXPECT_EQ(TextPixels(0) + TextPixels(1), 0);
  Frames(1);
  EXPECT_EQ(message().timer, 250);
  EXPECT_EQ(block().black, 1);
  EXPECT_EQ(TextPixels(0) + TextPixels(1), 0);
  Frames(1);
  EXPECT_EQ(block().black, 0);
}

TEST_F(MessageTest, ACycleEndingDuringAnOrbitPassesBlankAndKeepsTheIndex) {
  Frames(200);
  ASSERT_GT(TextPixels(0) + TextPixels(1), 0);
  HoldAnOrbit();
  // The first of the 200 frames set the timer to 250, so 51 are left.
  Frames(51);  // the cycle ends
  EXPECT_EQ(message().timer, 0);
  EXPECT_EQ(message().show, 0);
  // The first of these frames restarts the timer at 250 and the last leaves it at 1, so the blank
  // cycle is still running when the loop ends.
  for (int frame = 0; frame < 250; ++frame) {
    saver::FrameStep();
    EXPECT_EQ(TextPixels(0) + TextPixels(1), 0) << frame;
    EXPECT_EQ(message().index, 0);
  }
  KeepIdle();
  Frames(1);  // the blank cycle ends while the director is idle
  EXPECT_EQ(message().timer, 0);
  EXPECT_EQ(message().index, 1);
  EXPECT_EQ(message().show, 1);
  Frames(100);  // it drifts into view from behind the eye
  EXPECT_GT(TextPixels(0) + TextPixels(1), 0);
}

// The early end: 10 frames of fade-out, then a hold of the frames that were
// left, counted down with the timer at 0, before the next message starts.
TEST_F(MessageTest, AMessagePastTheFlockEndsEarlyAndIsFollowedByItsHold) {
  message().UpdateMessage(30);
  for (int frame = 0; frame < 149; ++frame) {
    message().UpdateMessage(30);
  }
  ASSERT_EQ(message().timer, 101);
  // MoveText adds to the position, so the difference puts the first dot at exactly 8001.
  block().MoveText(static_cast<int16_t>(8001 - block().dot(0).position.z));
  // The 100 frames that would have remained go into the hold, and the timer drops straight to 10,
  // where the fade-out begins.
  message().UpdateMessage(30);
  EXPECT_EQ(message().hold, 100);
  EXPECT_EQ(message().timer, 10);
  for (int frame = 0; frame < 10; ++frame) {
    message().UpdateMessage(30);
  }
  EXPECT_EQ(message().timer, 0);
  EXPECT_EQ(message().index, 1);
  // A hold of 100 leaves the timer at 0 for 99 calls; the hundredth starts the next message.
  for (int frame = 0; frame < 99; ++frame) {
    message().UpdateMessage(30);
    ASSERT_EQ(message().timer, 0) << frame;
  }
  message().UpdateMessage(30);
  EXPECT_EQ(message().timer, 250);
  EXPECT_EQ(message().hold, 0);
}

TEST_F(MessageTest, GroundTextOffErasesBothPagesAndOnResumesTheCycle) {
  Frames(100);
  ASSERT_GT(TextPixels(0), 0);
  ASSERT_GT(TextPixels(1), 0);
  const int16_t timer = message().timer;
  const int16_t z = block().dot(0).position.z;
  // The command erases at once, with no frame stepped in between. While the text is off, neither
  // the timer nor the position moves.
  saver::PerformCommand(saver::Command::kGroundText);
  EXPECT_EQ(settings().ground_text, 0);
  EXPECT_EQ(TextPixels(0) + TextPixels(1), 0);
  Frames(60);
  EXPECT_EQ(TextPixels(0) + TextPixels(1), 0);
  EXPECT_EQ(message().timer, timer);
  EXPECT_EQ(block().dot(0).position.z, z);
  saver::PerformCommand(saver::Command::kGroundText);
  // Two frames, so that each page is drawn again.
  Frames(2);
  EXPECT_EQ(message().timer, timer - 2);
  EXPECT_EQ(block().dot(0).position.z, z + 2 * 30);
  EXPECT_GT(TextPixels(0), 0);
  EXPECT_GT(TextPixels(1), 0);
}

TEST_F(MessageTest, NothingIsDrawnInAGroundView) {
  Frames(100);
  EnterGroundView();
  // Entering the view here just sets the state, so text drawn earlier must be cleared before the
  // count can show that nothing new appears.
  saver::Objects.scene->EraseBothPages();
  Frames(4);
  EXPECT_EQ(TextPixels(0) + TextPixels(1), 0);
  LeaveGroundView();
  Frames(2);
  EXPECT_GT(TextPixels(0) + TextPixels(1), 0);
}

}  // namespace
}  // namespace scene_test
