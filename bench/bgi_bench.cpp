// The kernel calls the program makes often: the status panel's value texts
// (redrawn on both pages when they change), the overlay's viewport fills, and
// the page flip.
#include <benchmark/benchmark.h>

#include "platform/bgi/graphics.h"
#include "platform/pc/machine.h"

namespace {

void EnterGraphics() {
  pc::ResetMachine();
  int driver = bgi::VGA;
  int mode = bgi::VGAMED;
  bgi::initgraph(&driver, &mode, "");
  bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 4);
}

void BM_OutTextStatusValue(benchmark::State& state) {
  EnterGraphics();
  for (auto _ : state) bgi::outtextxy(50, 12, "-12.5");
  bgi::closegraph();
}
BENCHMARK(BM_OutTextStatusValue);

void BM_OutTextHelpLine(benchmark::State& state) {
  EnterGraphics();
  for (auto _ : state) bgi::outtextxy(474, 303, "Run at <n> frames per second");
  bgi::closegraph();
}
BENCHMARK(BM_OutTextHelpLine);

void BM_BarFullScreen(benchmark::State& state) {
  EnterGraphics();
  bgi::setfillstyle(bgi::SOLID_FILL, 0);
  for (auto _ : state) bgi::bar(0, 0, 639, 349);
  bgi::closegraph();
}
BENCHMARK(BM_BarFullScreen);

// A box the size of a bird's erase box, its edges inside bytes.
void BM_BarBirdSized(benchmark::State& state) {
  EnterGraphics();
  bgi::setfillstyle(bgi::SOLID_FILL, 0);
  for (auto _ : state) bgi::bar(101, 100, 158, 120);
  bgi::closegraph();
}
BENCHMARK(BM_BarBirdSized);

void BM_PageFlip(benchmark::State& state) {
  EnterGraphics();
  int page = 0;
  for (auto _ : state) {
    page = 1 - page;
    bgi::setactivepage(page);
    bgi::setvisualpage(page);
  }
  bgi::closegraph();
}
BENCHMARK(BM_PageFlip);

}  // namespace
