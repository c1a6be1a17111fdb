// What showing a frame costs on the SDL host, in a 640 x 480 window of a
// private Xvfb: this process's CPU time per ShowFrame (the benchmark's CPU
// column), and the X server's, read from /proc/<pid>/stat, as a counter.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/sdl/frame_painter.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/pc/machine.h"
#include "saver/core/frame_step.h"
#include "tests/platform/host/night_scene.h"
#include "tests/platform/host/null_sink.h"
#include "tests/platform/host/xvfb_server.h"

namespace {

// User plus system CPU time of a process in milliseconds (fields 14 and 15).
double ProcessCpuMs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stod(field);
  }
  return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::unique_ptr<host::Picture> Bands(int shift) {
  auto picture = std::make_unique<host::Picture>();
  for (int y = 0; y < host::kScreenHeight; ++y) {
    for (int x = 0; x < host::kScreenWidth; ++x) {
      picture->pixels[static_cast<std::size_t>(y * host::kScreenWidth + x)] =
          static_cast<uint8_t>(((x + shift) / 8 + y / 4) % 16);
    }
  }
  for (int i = 0; i < 16; ++i) {
    picture->colours[static_cast<std::size_t>(i)] = {static_cast<uint8_t>(i * 16),
                                                     static_cast<uint8_t>(i * 8), 200};
  }
  return picture;
}

// The night scene's kind of change: a dark picture with a few hundred
// scattered lights that move from frame to frame (most rows change a little).
std::unique_ptr<host::Picture> Lights(int frame) {
  auto picture = std::make_unique<host::Picture>();
  uint32_t seed = 12345;
  for (int i = 0; i < 600; ++i) {
    seed = seed * 22695477u + 1u;
    const int x = static_cast<int>((seed >> 8) % host::kScreenWidth);
    const int y =
        static_cast<int>(((seed >> 4) + static_cast<uint32_t>(frame) * 3) % host::kScreenHeight);
    picture->pixels[static_cast<std::size_t>(y * host::kScreenWidth + x)] =
        static_cast<uint8_t>(1 + i % 15);
  }
  for (int i = 1; i < 16; ++i) picture->colours[static_cast<std::size_t>(i)] = {255, 255, 200};
  return picture;
}

// Shows `pictures` in turn, pumping events as the program does between frames.
void Present(benchmark::State& state, const std::vector<std::unique_ptr<host::Picture>>& pictures,
             bool new_palette_each_frame) {
  host::XvfbServer server;
  std::string why;
  if (!server.Start(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  host::HostOptions options;
  options.scale = 1;
  std::unique_ptr<host::Host> sdl_host = host::MakeSdlHost(options);
  if (!sdl_host || !sdl_host->OpenDisplay()) {
    state.SkipWithError("no window");
    return;
  }
  host::NullSink sink;
  std::size_t frame = 0;
  const double server_before = ProcessCpuMs(server.pid());
  for (auto _ : state) {
    host::Picture& picture = *pictures[frame % pictures.size()];
    if (new_palette_each_frame) picture.colours[0].b = static_cast<uint8_t>(frame);
    sdl_host->ShowFrame(picture);
    sdl_host->Pump(sink);
    ++frame;
  }
  state.counters["xvfb_cpu_ms_per_frame"] =
      (ProcessCpuMs(server.pid()) - server_before) / static_cast<double>(state.iterations());
}

void BM_ShowFrameEveryRowChanged(benchmark::State& state) {
  std::vector<std::unique_ptr<host::Picture>> pictures;
  pictures.push_back(Bands(0));
  pictures.push_back(Bands(4));
  Present(state, pictures, false);
}
BENCHMARK(BM_ShowFrameEveryRowChanged)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_ShowFrameMovingLights(benchmark::State& state) {
  std::vector<std::unique_ptr<host::Picture>> pictures;
  for (int frame = 0; frame < 16; ++frame) pictures.push_back(Lights(frame));
  Present(state, pictures, false);
}
BENCHMARK(BM_ShowFrameMovingLights)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_ShowFrameNewPalette(benchmark::State& state) {
  std::vector<std::unique_ptr<host::Picture>> pictures;
  pictures.push_back(Bands(0));
  Present(state, pictures, true);
}
BENCHMARK(BM_ShowFrameNewPalette)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_ShowFrameUnchanged(benchmark::State& state) {
  std::vector<std::unique_ptr<host::Picture>> pictures;
  pictures.push_back(Bands(0));
  Present(state, pictures, false);
}
BENCHMARK(BM_ShowFrameUnchanged)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The night scene at the default settings' full detail (32 birds, 20 trees,
// 2000 lights, as the automatic detail settles on a fast machine), frame
// steps on the SDL host: in a 640 x 480 window (argument 0) or full screen at
// 1920 x 1080 (argument 1), presenting what changed through the X presenter
// or, with the second argument 1, the plain twin (MGLIDE_WHOLE_PAGES: the
// whole page's changed rows, through SDL's window surface); back to back, or
// the third argument's milliseconds apart. The CPU column includes the frame
// step itself (frame_step_bench's 32/20/2000 row).
void BM_SceneFrames(benchmark::State& state) {
  const bool full_screen = state.range(0) == 1;
  host::XvfbServer server;
  std::string why;
  if (!server.Start(why, full_screen ? "1920x1080" : "1024x768")) {
    state.SkipWithError(why.c_str());
    return;
  }
  if (state.range(1) == 1) setenv("MGLIDE_WHOLE_PAGES", "1", 1);
  pc::ResetMachine();
  unsetenv("MGLIDE_WHOLE_PAGES");
  host::HostOptions options;
  options.scale = 1;
  options.fullscreen = full_screen;
  std::unique_ptr<host::Host> sdl_host = host::MakeSdlHost(options);
  if (!sdl_host) {
    state.SkipWithError("no host");
    return;
  }
  pc::TheMachine().AttachHost(sdl_host.get());
  host::StartFullNightScene();
  for (int i = 0; i < 50; ++i) saver::FrameStep();  // past the start and the window's first maps
  const double server_before = ProcessCpuMs(server.pid());
  const auto apart_us = static_cast<useconds_t>(state.range(2) * 1000);
  for (auto _ : state) {
    saver::FrameStep();
    if (apart_us == 0) continue;
    state.PauseTiming();
    usleep(apart_us);
    state.ResumeTiming();
  }
  state.counters["xvfb_cpu_ms_per_frame"] =
      (ProcessCpuMs(server.pid()) - server_before) / static_cast<double>(state.iterations());
  host::EndNightScene();
  pc::TheMachine().AttachHost(nullptr);
}
// Both sizes and both ways, frames `apart_ms` apart.
void SceneArgs(benchmark::internal::Benchmark* b, int apart_ms) {
  b->ArgNames({"full_screen", "whole_pages", "apart_ms"});
  for (int full_screen = 0; full_screen <= 1; ++full_screen) {
    for (int whole_pages = 0; whole_pages <= 1; ++whole_pages) b->Args({full_screen, whole_pages, apart_ms});
  }
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_SceneFrames)->Apply([](auto* b) { SceneArgs(b, 0); })->Iterations(2000);
// Frames 45 ms apart, as the frame delay spaces them once the automatic
// detail has settled at the default 20 a second: each starts on caches the
// sleep let go cold, as in a real run, which costs the frame more than its
// work does back to back.
BENCHMARK(BM_SceneFrames)->Apply([](auto* b) { SceneArgs(b, 45); })->Iterations(300);

// The conversion alone, into memory: what of the above is the painter's.
void BM_PaintEveryRowChanged(benchmark::State& state) {
  const auto width = static_cast<int>(state.range(0));
  const int height = width * 3 / 4;
  std::vector<uint32_t> memory(static_cast<std::size_t>(width * height));
  host::sdl::FramePainter painter;
  painter.SetTarget({reinterpret_cast<uint8_t*>(memory.data()), width * 4, width, height,
                     {0, 0, width, height}},
                    [](host::Rgb c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; });
  const std::unique_ptr<host::Picture> pictures[2] = {Bands(0), Bands(4)};
  std::size_t frame = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(painter.Paint(*pictures[frame++ % 2]).data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PaintEveryRowChanged)->Arg(640)->Arg(1440)->Unit(benchmark::kMicrosecond);

}  // namespace
