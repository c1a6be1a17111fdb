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
// the capacity), the ground text off (0) or on (1), and the paths: the
// AVX-512 ones where the processor has them (0) or their plain twins (1),
// as MGLIDE_NO_AVX512=1 gives, and as every processor without AVX-512
// runs. The counter avx512 says which ran. The last rows are maximum
// detail; the others let the cost of each kind of object be read off on
// its own. With the text on, a message lies on the ground whenever the
// camera director is idle.
#include <benchmark/benchmark.h>

#include "platform/pc/machine.h"
#include "platform/pc/wide_paths.h"
#include "saver/core/animation_loop.h"
#include "saver/core/camera_director.h"
#include "saver/core/frame_step.h"
#include "saver/core/run_options.h"
#include "saver/core/scene_seam.h"
#include "saver/core/scene_setup.h"
#include "saver/core/settings.h"
#include "saver/lib3d/wide_lanes.h"

namespace {

void BM_FrameStep(benchmark::State& state) {
  pc::AllowAvx512(state.range(4) == 0);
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
  state.counters["avx512"] = lib3d::WideLanesAvailable();
  state.counters["ground_view_frames"] = groundViewFrames;
  state.counters["orbit_frames"] = orbitFrames;
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  saver::DestroySceneObjects();
  saver::Objects.graphics->Close();
  saver::DestroyGraphics();
  saver::ReleaseSettingsRecords();
}

// Every row on both paths.
void Rows(benchmark::internal::Benchmark* bench) {
  constexpr int64_t kRows[][4] = {
      // Birds alone.
      {1, 1, 100, 0},
      {16, 1, 100, 0},
      {32, 1, 100, 0},
      {64, 1, 100, 0},
      // Trees alone.
      {1, 10, 100, 0},
      {1, 20, 100, 0},
      {1, 40, 100, 0},
      // Ground lights alone.
      {1, 1, 1000, 0},
      {1, 1, 2000, 0},
      {1, 1, 4000, 0},
      // The default settings, halfway, and maximum detail, each without and
      // with the ground text.
      {2, 5, 500, 0},
      {2, 5, 500, 1},
      {32, 20, 2000, 0},
      {32, 20, 2000, 1},
      {64, 40, 4000, 0},
      {64, 40, 4000, 1},
  };
  bench->ArgNames({"birds", "trees", "lights", "text", "plain"});
  for (const auto& row : kRows) {
    for (const int64_t plain : {0, 1}) {
      bench->Args({row[0], row[1], row[2], row[3], plain});
    }
  }
}
BENCHMARK(BM_FrameStep)->Apply(Rows)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
