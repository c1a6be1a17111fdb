// The 3D library's per-frame work: tree lines, bird triangles, ground lights
// and their projection, and the batch projections and point writes on both
// paths, on the virtual PC's planar memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/bgi/graphics.h"
#include "platform/pc/machine.h"
#include "platform/pc/wide_paths.h"
#include "saver/lib3d/draw_line.h"
#include "saver/lib3d/graphics.h"
#include "saver/lib3d/ground_batch.h"
#include "saver/lib3d/plot_points.h"
#include "saver/lib3d/point_batch.h"
#include "saver/lib3d/point_writes.h"
#include "saver/lib3d/vga_registers.h"
#include "saver/lib3d/viewer.h"

namespace {

// The scene's device: the two-page mode with the full-screen viewport selected.
std::unique_ptr<lib3d::Graphics> OpenScreen() {
  // The reset gives each benchmark the same starting machine, whatever ran before it. Viewport 1
  // has to be defined before it can be selected. Callers hold the returned object until they end,
  // even where they draw through free functions that don't take it.
  pc::ResetMachine();
  auto graphics = std::make_unique<lib3d::Graphics>();
  graphics->Open(bgi::VGA, bgi::VGAMED, "");
  graphics->DefineViewport(1, 0, 0, 639, 349, 1, 0);
  graphics->SetPageModes(1, 0);
  graphics->ResetPages();
  graphics->SelectViewport(1);
  return graphics;
}

// A fan of 64 lines of about 80 pixels in every direction, some clipped.
void BM_DrawLine(benchmark::State& state) {
  const auto graphics = OpenScreen();
  for (auto _ : state) {
    for (int i = 0; i < 64; ++i) {
      // dx runs from -80 to 70 and dy from -80 to 40, so i = 37 gives (-30, 0), and i = 40 gives
      // (0, 0), a single point. Only the sides clip: i = 0 ends at x = -60 and i = 63 at x = 657,
      // while y stays within 95 to 215.
      const int16_t dx = static_cast<int16_t>((i % 16) * 10 - 80);
      const int16_t dy = static_cast<int16_t>((i / 16) * 40 - 80);
      lib3d::DrawLine(static_cast<int16_t>(20 + i * 9), 175, static_cast<int16_t>(20 + i * 9 + dx),
                      static_cast<int16_t>(175 + dy), static_cast<uint8_t>(i & 15), 0);
    }
  }
  // Called once after the loop, so its cost is not in the time per line.
  lib3d::RestoreVgaState();
  state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_DrawLine);

// Triangles of a bird's size (arg 20) and of a near bird (arg 120).
void BM_FillPolygon(benchmark::State& state) {
  const auto graphics = OpenScreen();
  const auto size = static_cast<int16_t>(state.range(0));
  std::vector<std::array<lib3d::ScreenPoint, 3>> triangles;
  for (int i = 0; i < 32; ++i) {
    // Eight columns by four rows. At size 20 every triangle fits the screen; at size 120 the outer
    // ones cross its edges, the last reaching x = 675 and y = 400, so that figure includes
    // clipping.
    const auto x = static_cast<int16_t>(30 + (i % 8) * 75);
    const auto y = static_cast<int16_t>(40 + (i / 8) * 80);
    triangles.push_back({{{x, y},
                          {static_cast<int16_t>(x + size), static_cast<int16_t>(y + size / 2)},
                          {static_cast<int16_t>(x - size / 3), static_cast<int16_t>(y + size)}}});
  }
  for (auto _ : state) {
    for (const auto& t : triangles) graphics->FillPolygon(t.data(), 3, 10);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(triangles.size()));
}
BENCHMARK(BM_FillPolygon)->Arg(20)->Arg(120);

// 1000 ground lights in 14-byte records, one coloured entry per page.
struct Light {
  lib3d::ColouredScreenPoint onPage[2];
  // Not read here; these bytes only bring the record up to its full size, and so set the stride
  // between lights.
  uint8_t rest[4];
};

void BM_PlotColouredPoints(benchmark::State& state) {
  const auto graphics = OpenScreen();
  std::vector<Light> lights(1000);
  for (int i = 0; i < 1000; ++i) {
    // Only page 0's entry is filled. The lights fall in the lower half of the screen in colours 1
    // to 15: i = 100 gives x = 3700 % 640 = 500, y = 275 and colour 11.
    lights[i].onPage[0] = {static_cast<int16_t>((i * 37) % 640),
                           static_cast<int16_t>(175 + i % 175), static_cast<uint8_t>(1 + i % 15)};
  }
  // The stride is the whole record, so stepping from one light to the next passes over page 1's
  // entry and the rest.
  const lib3d::PointList list{lights.data(), 1000, sizeof(Light)};
  for (auto _ : state) lib3d::PlotColouredPoints(list);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PlotColouredPoints);

void BM_ProjectGroundPoint(benchmark::State& state) {
  const auto graphics = OpenScreen();
  lib3d::Viewer viewer;
  viewer.SetMagnification(50);
  viewer.SetPosition(0, 120, 0);
  viewer.SetTarget(300, 60, -2000);
  // Aiming comes after both position and target are set, and the matrix is updated last, before
  // the first projection.
  viewer.AimAtTarget();
  viewer.UpdateMatrix();
  std::vector<lib3d::GroundPoint> ground(1000);
  for (int i = 0; i < 1000; ++i) {
    // The minus applies before the %, whose result keeps its sign, so the second value runs from 0
    // down to -8999: i = 700 gives -9100 % 9000 = -100, and a first value of 3900 - 4000 = -100.
    ground[i] = {static_cast<int16_t>((i * 97) % 8000 - 4000),
                 static_cast<int16_t>(-(i * 13) % 9000)};
  }
  std::vector<lib3d::ScreenPoint> screen(1000);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) viewer.ProjectGroundPoint(ground[i], screen[i]);
    benchmark::DoNotOptimize(screen.data());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ProjectGroundPoint);

// The camera of BM_ProjectGroundPoint.
void Aim(lib3d::Viewer& viewer) {
  viewer.SetMagnification(50);
  viewer.SetPosition(0, 120, 0);
  viewer.SetTarget(300, 60, -2000);
  viewer.AimAtTarget();
  viewer.UpdateMatrix();
}

// A word from a fixed sequence, for the fields below.
int16_t Scattered(uint32_t& seed, int16_t half) {
  seed = seed * 1103515245u + 12345u;
  return static_cast<int16_t>(static_cast<int32_t>((seed >> 8) % (2u * half)) - half);
}

// The batch paths' rows: the AVX-512 path where the processor has it (0) or
// its plain twin (1), as MGLIDE_NO_AVX512=1 gives; the plain row is what
// most desktop processors run, so its figure is the one to make smaller.
void BothPaths(benchmark::internal::Benchmark* bench) {
  bench->ArgName("plain")->Arg(0)->Arg(1);
}

// 4000 ground lights in their 14-byte records over the whole ground round
// the eye, as the scene has them at maximum detail (about half of them in
// front of it), projected in batches of 1024. The eye turns a little every
// time, as in the scene, so that which lights are shown changes and no
// branch predictor learns the field.
void BM_GroundBatch(benchmark::State& state) {
  pc::AllowAvx512(state.range(0) == 0);
  const auto graphics = OpenScreen();
  lib3d::Viewer viewer;
  Aim(viewer);
  constexpr int kLights = 4000, kStride = 14;
  std::vector<uint8_t> lights(kLights * kStride);
  uint32_t seed = 1;
  for (int i = 0; i < kLights; ++i) {
    const lib3d::GroundPoint p{Scattered(seed, 15000), Scattered(seed, 15000)};
    std::memcpy(&lights[i * kStride], &p, sizeof p);
  }
  const lib3d::GroundEntries entries{lights.data(), kStride, 4};
  lib3d::GroundBatchProjection::IndexList inside;
  for (auto _ : state) {
    viewer.Turn(7);
    viewer.UpdateMatrix();
    const lib3d::GroundBatchProjection projection(viewer);
    for (int first = 0; first < kLights; first += lib3d::GroundBatchProjection::kBatch) {
      benchmark::DoNotOptimize(projection.Project(
          entries, first, std::min(lib3d::GroundBatchProjection::kBatch, kLights - first), inside));
    }
  }
  state.SetItemsProcessed(state.iterations() * kLights);
}
BENCHMARK(BM_GroundBatch)->Apply(BothPaths);

// 40 trees' 74 vertices in their 24-byte records, within 2000 units of the
// eye, a tree at a time, the eye turning a little every time.
void BM_PointBatch(benchmark::State& state) {
  pc::AllowAvx512(state.range(0) == 0);
  const auto graphics = OpenScreen();
  lib3d::Viewer viewer;
  Aim(viewer);
  constexpr int kTrees = 40, kVertices = 74, kStride = 24;
  std::vector<uint8_t> trees(kTrees * kVertices * kStride);
  uint32_t seed = 1;
  for (int i = 0; i < kTrees * kVertices; ++i) {
    const lib3d::WorldPoint p{Scattered(seed, 2000), Scattered(seed, 300) + 300,
                              Scattered(seed, 2000)};
    std::memcpy(&trees[i * kStride], &p, sizeof p);
  }
  int32_t depths[kVertices];
  for (auto _ : state) {
    viewer.Turn(7);
    viewer.UpdateMatrix();
    const lib3d::PointBatchProjection projection(viewer, 40, 40);
    for (int t = 0; t < kTrees; ++t) {
      benchmark::DoNotOptimize(
          projection.Project({&trees[t * kVertices * kStride], kStride, 12}, kVertices, depths));
    }
  }
  state.SetItemsProcessed(state.iterations() * kTrees * kVertices);
}
BENCHMARK(BM_PointBatch)->Apply(BothPaths);

// The writes of 4000 ground lights' records: as in the scene, about three
// in five cannot be drawn (NOT_VISIBLE set in x), the rest mostly on the
// screen.
void BM_PointWrites(benchmark::State& state) {
  pc::AllowAvx512(state.range(0) == 0);
  const auto graphics = OpenScreen();
  constexpr int kLights = 4000;
  std::vector<Light> lights(kLights);
  uint32_t seed = 1;
  for (auto& light : lights) {
    const auto x = static_cast<int16_t>(Scattered(seed, 400) + 320);
    const bool hidden = Scattered(seed, 500) < 100;
    light.onPage[0] = {static_cast<int16_t>(hidden ? x | lib3d::NOT_VISIBLE : x),
                       static_cast<int16_t>(Scattered(seed, 200) + 175), 1};
  }
  const lib3d::PointWrites points;
  const lib3d::PointList list{lights.data(), kLights, sizeof(Light)};
  lib3d::PointWrites::WriteList writes;
  lib3d::MaskedWriter::Span span;
  for (auto _ : state) {
    for (int first = 0; first < kLights; first += lib3d::PointWrites::kBatch) {
      benchmark::DoNotOptimize(points.Collect(
          list, first, std::min(lib3d::PointWrites::kBatch, kLights - first), writes, span));
    }
  }
  state.SetItemsProcessed(state.iterations() * kLights);
}
BENCHMARK(BM_PointWrites)->Apply(BothPaths);

}  // namespace
