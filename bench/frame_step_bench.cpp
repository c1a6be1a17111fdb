// The frame step on the virtual PC with a host that shows nothing, and no
// frame delay: what one frame of erase, commands, animation, ground lights,
// ground text, trees, camera director, projection, sort, drawing and flip
// costs. The scene runs as it would unattended, with automatic detail off so
// the sizes stay put. Every run is the same first 3000 frames (the clock is
// fixed, so the camera director's choices are too): idle views, ground views
// and orbits, so the figures compare like with like. The ground text draws
// random numbers for its colours, so with it on the director chooses
// differently; the counters say how many frames each run spent in a ground
// view and orbiting.
//
// Arguments: active birds, active trees, active ground lights (each also
// the capacity), and the ground text off (0) or on (1). The last two rows
// are maximum detail; the others let the cost of each kind of object be
// read off on its own. With the text on, a message lies on the ground
// whenever the camera director is idle.
#include <benchmark/benchmark.h>

#include "platform/pc/machine.h"
#include "saver/core/animation_loop.h"
#include "saver/core/camera_director.h"
#include "saver/core/frame_step.h"
#include "saver/core/run_options.h"
#include "saver/core/scene_seam.h"
#include "saver/core/scene_setup.h"
#include "saver/core/settings.h"

namespace {

void BM_FrameStep(benchmark::State& state) {
  pc::ResetMachine();
  saver::AllocateSettingsRecords();
  saver::Settings& settings = saver::LiveSettings();
  settings.max_birds = settings.birds = static_cast<int16_t>(state.range(0));
  settings.max_trees = settings.trees = static_cast<int16_t>(state.range(1));
  settings.max_ground = settings.ground = static_cast<int16_t>(state.range(2));
  settings.auto_detail = 0;
  settings.ground_text = static_cast<int16_t>(state.range(3));
  saver::SetUpScene();
  saver::RunOptions.frameDelay_ms = 0;
  saver::StartAnimation();
  int groundViewFrames = 0;
  int orbitFrames = 0;
  for (auto _ : state) {
    saver::FrameStep();
    groundViewFrames += saver::Director.state == saver::CameraState::GroundView;
    orbitFrames += saver::Director.state == saver::CameraState::Orbiting;
  }
  state.counters["ground_view_frames"] = groundViewFrames;
  state.counters["orbit_frames"] = orbitFrames;
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  saver::DestroySceneObjects();
  saver::Objects.graphics->Close();
  saver::DestroyGraphics();
  saver::ReleaseSettingsRecords();
}
BENCHMARK(BM_FrameStep)
    ->ArgNames({"birds", "trees", "lights", "text"})
    // Birds alone.
    ->Args({1, 1, 100, 0})
    ->Args({16, 1, 100, 0})
    ->Args({32, 1, 100, 0})
    ->Args({64, 1, 100, 0})
    // Trees alone.
    ->Args({1, 10, 100, 0})
    ->Args({1, 20, 100, 0})
    ->Args({1, 40, 100, 0})
    // Ground lights alone.
    ->Args({1, 1, 1000, 0})
    ->Args({1, 1, 2000, 0})
    ->Args({1, 1, 4000, 0})
    // The default settings, halfway, and maximum detail, each without and
    // with the ground text.
    ->Args({2, 5, 500, 0})
    ->Args({2, 5, 500, 1})
    ->Args({32, 20, 2000, 0})
    ->Args({32, 20, 2000, 1})
    ->Args({64, 40, 4000, 0})
    ->Args({64, 40, 4000, 1})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
