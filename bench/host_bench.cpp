// What the headless host adds to a shown frame: nothing beyond counting it,
// or a GIF frame when recording; and one PNG screenshot.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/host/gif_writer.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/png_writer.h"

namespace {

// A night-scene-like picture: mostly background with scattered lights.
std::unique_ptr<host::Picture> ScenePicture() {
  auto picture = std::make_unique<host::Picture>();
  for (std::size_t i = 0; i < picture->pixels.size(); i += 37) {
    // 1 + i % 15 stays within 1 to 15, so a lit pixel never takes entry 0: i = 0, 37 and 74 give
    // 1, 8 and 15.
    picture->pixels[i] = static_cast<uint8_t>(1 + i % 15);
  }
  for (int c = 0; c < 16; ++c) {
    picture->colours[static_cast<std::size_t>(c)] = {static_cast<uint8_t>(c * 16), 0, 0};
  }
  return picture;
}

std::string BenchFile(const char* name) {
  // The process id keeps two runs at the same time from writing to, or removing, each other's
  // files.
  return (std::filesystem::temp_directory_path() /
          (std::string("mg_host_bench_") + std::to_string(getpid()) + name))
      .string();
}

void BM_HeadlessShowFrame(benchmark::State& state) {
  const std::unique_ptr<host::Picture> picture = ScenePicture();
  host::HeadlessHost headless(host::HostOptions{}, {});
  for (auto _ : state) headless.ShowFrame(*picture);
}
BENCHMARK(BM_HeadlessShowFrame);

void BM_RecordGifFrame(benchmark::State& state) {
  const std::unique_ptr<host::Picture> picture = ScenePicture();
  const std::string path = BenchFile(".gif");
  host::GifRecorder recorder;
  std::string error;
  // A failed open ends the benchmark before its loop, so no time is reported for frames that went
  // nowhere.
  if (!recorder.Open(path, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  uint64_t now_ms = 0;
  // The clock moves on before the call, so the first frame is stamped 40 ms and the second 80 ms:
  // 25 frames a second.
  for (auto _ : state) recorder.AddFrame(*picture, now_ms += 40);
  // The closing time equals the last frame's, and finishing stays outside the timed loop.
  recorder.Finish(now_ms);
  std::filesystem::remove(path);
}
BENCHMARK(BM_RecordGifFrame)->Unit(benchmark::kMillisecond);

void BM_WritePngScreenshot(benchmark::State& state) {
  const std::unique_ptr<host::Picture> picture = ScenePicture();
  const std::string path = BenchFile(".png");
  std::string error;
  // Each pass writes to the same path, so one remove clears up after them.
  for (auto _ : state) benchmark::DoNotOptimize(host::WritePng(path, *picture, error));
  std::filesystem::remove(path);
}
BENCHMARK(BM_WritePngScreenshot)->Unit(benchmark::kMillisecond);

}  // namespace
