#include "saver/scene/scene.h"

#include <gtest/gtest.h>

#include "night_fixture.h"
#include "platform/pc/machine.h"
#include "platform/pc/vga.h"
#include "saver/core/animation_loop.h"
#include "saver/core/camera_director.h"
#include "saver/core/frame_step.h"
#include "saver/core/run_options.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

constexpr uint16_t kPageOffsets[] = {0x0000, 0x8000};

// Set pixels of a display page, over all four planes.
int LitBytes(uint16_t pageOffset) {
  const pc::Vga& vga = pc::TheMachine().vga();
  int lit = 0;
  for (uint16_t offset = 0; offset < pc::kPageBytes; ++offset) {
    for (int plane = 0; plane < 4; ++plane) {
      lit += vga.PlaneByte(plane, static_cast<uint16_t>(pageOffset + offset)) != 0;
    }
  }
  return lit;
}

class SceneTest : public SceneFixture {
 protected:
  void SetUp() override {
    SetUpFlock(24, 24);
    saver::RunOptions.frameDelay_ms = 0;
    saver::StartAnimation();
  }
};

class SceneListTest : public SceneFixture {};

TEST_F(SceneListTest, BuildListsEveryBirdsTrianglesInOrderThenEveryTree) {
  SetUpFlock(5, 1);
  const int16_t trees = settings().max_trees;
  constexpr int16_t kTriangles = 5 * scene::kBirdTriangles;
  ASSERT_EQ(sceneList().count(), kTriangles + trees);
  for (int16_t b = 0; b < 5; ++b) {
    for (int t = 0; t < scene::kBirdTriangles; ++t) {
      EXPECT_EQ(sceneList().object(static_cast<int16_t>(b * scene::kBirdTriangles + t)),
                &flock().bird(b).triangle(t));
    }
  }
  for (int16_t t = 0; t < trees; ++t) {
    EXPECT_EQ(sceneList().object(static_cast<int16_t>(kTriangles + t)),
              &saver::Objects.forest->tree(t));
  }
}

TEST_F(SceneTest, BothPagesHoldTheSceneBeforeTheFirstFrame) {
  EXPECT_GT(LitBytes(kPageOffsets[0]), 0);
  EXPECT_GT(LitBytes(kPageOffsets[1]), 0);
}

TEST_F(SceneTest, DrawsFromTheFarthestToTheNearest) {
  saver::FrameStep();
  for (int16_t i = 1; i < sceneList().count(); ++i) {
    ASSERT_GE(sceneList().object(static_cast<int16_t>(i - 1))->depthKey,
              sceneList().object(i)->depthKey);
  }
  EXPECT_GT(sceneList().object(0)->depthKey, 0);
}

int16_t KeyedTriangles(const scene::Bird& b) {
  int16_t keyed = 0;
  for (int t = 0; t < scene::kBirdTriangles; ++t) {
    keyed += b.triangle(t).depthKey != 0;
  }
  return keyed;
}

TEST_F(SceneTest, BirdOffScreenOrBehindTheEyeGetsNoKeys) {
  scene::Bird& b = flock().bird(1);
  flock().UpdateForDraw();
  ASSERT_EQ(b.IsVisible(), 1);
  EXPECT_EQ(KeyedTriangles(b), scene::kBirdTriangles);
  struct Move {
    const char* where;
    int32_t dx, dy, dz;
  };
  // The eye is at (-350, 1900, -860) looking south at the flock.
  const Move moves[] = {{"far east, off the screen", 40000, 0, 0}, {"behind the eye", 0, 0, -3000}};
  for (const Move& m : moves) {
    SCOPED_TRACE(m.where);
    b.Translate(m.dx, m.dy, m.dz);
    flock().UpdateForDraw();
    EXPECT_EQ(b.IsVisible(), 0);
    EXPECT_EQ(KeyedTriangles(b), 0);
    b.Translate(-m.dx, -m.dy, -m.dz);
  }
  EXPECT_EQ(flock().AnyBirdVisible(), 1);
}

TEST_F(SceneTest, ComparisonOrdersFarthestFirst) {
  EXPECT_EQ(scene::CompareDepthKeys(5, 9), 1);
  EXPECT_EQ(scene::CompareDepthKeys(9, 5), -1);
  EXPECT_EQ(scene::CompareDepthKeys(9, 9), 0);
}

// Each object erases on a page exactly what it drew there two frames
// earlier, through glides, removals, additions (some while a removal is
// still under way) and height changes, with the ground text on.
TEST_F(SceneTest, EraseBothPagesLeavesBothPagesBlack) {
  for (int frame = 0; frame < 300; ++frame) {
    if (frame % 40 == 10) {
      flock().RemoveBird();
    }
    if (frame % 60 == 30) {
      flock().AddBird();
    }
    if (frame % 25 == 0) {
      flock().ChangeFlockHeight(frame % 50 == 0 ? 1 : -1, 10);
    }
    saver::FrameStep();
  }
  ASSERT_GT(LitBytes(kPageOffsets[0]), 0);
  ASSERT_GT(LitBytes(kPageOffsets[1]), 0);
  // The second message is on both pages.
  ASSERT_EQ(saver::Objects.message->index, 1);
  ASSERT_EQ(saver::Objects.message->textBlock()->drawn[0], 1);
  ASSERT_EQ(saver::Objects.message->textBlock()->drawn[1], 1);
  sceneList().EraseBothPages();
  EXPECT_EQ(LitBytes(kPageOffsets[0]), 0);
  EXPECT_EQ(LitBytes(kPageOffsets[1]), 0);
}

class NightSceneTest : public NightFixture {
 protected:
  void SetUp() override {
    BuildScene([](saver::Settings& s) {
      s.max_birds = s.birds = 24;
      s.max_trees = s.trees = 40;
      s.max_ground = s.ground = 4000;
    });
    saver::RunOptions.frameDelay_ms = 0;
    saver::StartAnimation();
  }

  // The director's idle period ends at the next frame with `next` chosen.
  static void StartNext(int16_t groundViews, int16_t autoOrbit) {
    settings().ground_views = groundViews;
    settings().auto_orbit = autoOrbit;
    saver::Director.idleCounter = static_cast<int16_t>(saver::Director.idleLength - 1);
  }
};

// The same with the ground lights and the trees: lights and trees added and
// removed, trees replanted near the eye and held back, an orbit, a ground
// view begun and ended, and the eye finally left during another one.
TEST_F(NightSceneTest, EraseBothPagesLeavesBothPagesBlackWithLightsAndTrees) {
  int orbitFrames = 0;
  int groundViewFrames = 0;
  for (int frame = 0; frame < 900; ++frame) {
    orbitFrames += saver::Director.state == saver::CameraState::Orbiting;
    groundViewFrames += saver::Director.InGroundView();
    if (frame % 30 == 5) {
      ground().RemoveLights();
      forest().RemoveTree();
    }
    if (frame % 45 == 20) {
      ground().AddLights();
      forest().AddTree();
    }
    if (frame == 10 || frame == 800) {
      StartNext(1, 0);
    }
    if (frame == 300) {
      StartNext(0, 1);
    }
    saver::FrameStep();
  }
  ASSERT_GT(orbitFrames, 120);
  ASSERT_GT(groundViewFrames, 100);
  ASSERT_EQ(saver::Director.state, saver::CameraState::GroundView);
  ASSERT_GT(LitBytes(kPageOffsets[0]), 0);
  ASSERT_GT(LitBytes(kPageOffsets[1]), 0);
  sceneList().EraseBothPages();
  EXPECT_EQ(LitBytes(kPageOffsets[0]), 0);
  EXPECT_EQ(LitBytes(kPageOffsets[1]), 0);
}

}  // namespace
}  // namespace scene_test
