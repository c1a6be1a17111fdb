// The two paths every frame goes through: the drawing code's latched
// read-modify-write of video bytes, and the scan-out of the shown page.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/vga.h"

namespace {

// One page with every byte different in every plane, so no pattern repeats.
void FillPage(pc::Vga& vga, uint16_t page) {
  for (int plane = 0; plane < 4; ++plane) {
    vga.WriteSequencerIndex(pc::kMapMask);
    vga.WriteSequencerData(static_cast<uint8_t>(1 << plane));
    for (uint16_t i = 0; i < pc::kPageBytes; ++i) {
      vga.Write(static_cast<uint16_t>(page + i), static_cast<uint8_t>(i * 7 + plane * 31));
    }
  }
  vga.WriteSequencerData(0x0F);
}

void BM_ScanOutPage(benchmark::State& state) {
  auto vga = std::make_unique<pc::Vga>();
  FillPage(*vga, 0x8000);
  vga->SetDisplayStart(0x8000);
  auto picture = std::make_unique<host::Picture>();
  for (auto _ : state) {
    vga->ScanOut(*picture);
    benchmark::DoNotOptimize(picture->pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * host::kScreenWidth * host::kScreenHeight);
}
BENCHMARK(BM_ScanOutPage)->Unit(benchmark::kMicrosecond);

// A point plotter's write: set/reset on all planes, a one-pixel bit mask, and
// an exchange with the video byte, over a whole page of page 1 at A800h.
void BM_XchgbSetResetBitMask(benchmark::State& state) {
  pc::Vga& vga = pc::TheMachine().vga();
  const auto graphics = [&vga](pc::GraphicsRegister index, uint8_t value) {
    vga.WriteGraphicsIndex(index);
    vga.WriteGraphicsData(value);
  };
  graphics(pc::kEnableSetReset, 0x0F);
  graphics(pc::kSetReset, 10);
  graphics(pc::kBitMask, 0x20);
  uint16_t offset = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pc::xchgb(0xA800, offset, 0));
    offset = offset + 1 == pc::kPageBytes ? 0 : static_cast<uint16_t>(offset + 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_XchgbSetResetBitMask);

}  // namespace
