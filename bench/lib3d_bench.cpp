// The 3D library's per-frame work: tree lines, bird triangles, ground lights
// and their projection, on the virtual PC's planar memory.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bgi/graphics.h"
#include "platform/pc/machine.h"
#include "saver/lib3d/draw_line.h"
#include "saver/lib3d/graphics.h"
#include "saver/lib3d/plot_points.h"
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

}  // namespace
