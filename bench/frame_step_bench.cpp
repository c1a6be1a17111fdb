// The frame step on the virtual PC with a host that shows nothing, and no
// frame delay: what one frame of erase, commands, animation, ground lights,
// trees, camera director, projection, sort, drawing and flip costs. The
// scene runs as it would unattended, with automatic detail off so the sizes
// stay put. Every run is the same first 3000 frames (the clock is fixed, so
// the camera director's choices are too): idle views, two ground views and
// an orbit, so the figures compare like with like.
//
// Arguments: active birds, active trees, active ground lights (each also
// the capacity). The last full row is maximum detail; the others let the
// cost of each kind of object be read off on its own.
#include <benchmark/benchmark.h>

#include "platform/pc/machine.h"
#include "saver/core/animation_loop.h"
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
  saver::SetUpScene();
  saver::RunOptions.frameDelay_ms = 0;
  saver::StartAnimation();
  for (auto _ : state) {
    saver::FrameStep();
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  saver::DestroySceneObjects();
  saver::Objects.graphics->Close();
  saver::DestroyGraphics();
  saver::ReleaseSettingsRecords();
}
BENCHMARK(BM_FrameStep)
    ->ArgNames({"birds", "trees", "lights"})
    // Birds alone.
    ->Args({1, 1, 100})
    ->Args({16, 1, 100})
    ->Args({32, 1, 100})
    ->Args({64, 1, 100})
    // Trees alone.
    ->Args({1, 10, 100})
    ->Args({1, 20, 100})
    ->Args({1, 40, 100})
    // Ground lights alone.
    ->Args({1, 1, 1000})
    ->Args({1, 1, 2000})
    ->Args({1, 1, 4000})
    // The default settings, halfway, and maximum detail.
    ->Args({2, 5, 500})
    ->Args({32, 20, 2000})
    ->Args({64, 40, 4000})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
