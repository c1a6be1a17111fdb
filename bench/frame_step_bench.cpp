// The frame step with a full flock of 64 active birds, on the virtual PC
// with a host that shows nothing, and no frame delay: what one frame of
// erase, animation, projection, sort, fill and flip costs.
#include <benchmark/benchmark.h>

#include "platform/pc/machine.h"
#include "saver/core/animation_loop.h"
#include "saver/core/frame_step.h"
#include "saver/core/run_options.h"
#include "saver/core/scene_seam.h"
#include "saver/core/scene_setup.h"
#include "saver/core/settings.h"

namespace {

void BM_FrameStepWith64Birds(benchmark::State& state) {
  pc::ResetMachine();
  saver::AllocateSettingsRecords();
  saver::Settings& settings = saver::LiveSettings();
  settings.max_birds = 64;
  settings.birds = 64;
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
BENCHMARK(BM_FrameStepWith64Birds)->Unit(benchmark::kMicrosecond);

}  // namespace
