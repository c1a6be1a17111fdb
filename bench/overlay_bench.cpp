// The help overlay's cost at the default detail (2 birds, 5 trees, 500
// ground lights, automatic detail off so the sizes stay put), on the virtual
// PC with a host that shows nothing and no frame delay:
// - RefreshStatus when no value changed, as every frame with the overlay
//   shown but nothing happening calls it;
// - the whole frame step without the overlay and with it, over the same
//   first 3000 frames (the clock is fixed, so the camera director's choices
//   are the same).
#include <benchmark/benchmark.h>

#include "platform/pc/machine.h"
#include "saver/core/animation_loop.h"
#include "saver/core/commands.h"
#include "saver/core/frame_step.h"
#include "saver/core/run_options.h"
#include "saver/core/scene_seam.h"
#include "saver/core/scene_setup.h"
#include "saver/core/settings.h"
#include "saver/overlay/help_overlay.h"

namespace {

void StartDefaultScene() {
  pc::ResetMachine();
  saver::AllocateSettingsRecords();
  saver::LiveSettings().auto_detail = 0;
  saver::SetUpScene();
  saver::RunOptions.frameDelay_ms = 0;
  saver::StartAnimation();
}

// The overlay as F1 brings it up.
void ShowOverlay() {
  overlay::ShowHelp();
  saver::Commands.helpActive = 1;
  overlay::RefreshStatus();
}

void EndScene() {
  saver::DestroySceneObjects();
  saver::Objects.graphics->Close();
  saver::DestroyGraphics();
  saver::ReleaseSettingsRecords();
}

void BM_RefreshStatusUnchanged(benchmark::State& state) {
  StartDefaultScene();
  ShowOverlay();
  for (auto _ : state) {
    overlay::RefreshStatus();
  }
  EndScene();
}
BENCHMARK(BM_RefreshStatusUnchanged)->Unit(benchmark::kNanosecond);

// Argument: 1 with the overlay shown.
void BM_FrameStepOverlay(benchmark::State& state) {
  StartDefaultScene();
  if (state.range(0) == 1) {
    ShowOverlay();
  }
  for (auto _ : state) {
    saver::FrameStep();
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  EndScene();
}
BENCHMARK(BM_FrameStepOverlay)
    ->ArgName("overlay")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3000)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
