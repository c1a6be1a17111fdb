// The paths every frame goes through: the drawing code's latched
// read-modify-write of video bytes and its register writes, and the scan-out
// of the shown page (for a host that looks at it).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/ports.h"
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

// A scan over the last one, the two pages shown in turn as frames do, each
// page with `state.range(0)` scattered bytes changed since it was last shown
// (the night scene at full default detail changes about 2300).
void BM_ScanOutChanges(benchmark::State& state) {
  auto vga = std::make_unique<pc::Vga>();
  FillPage(*vga, 0x0000);
  FillPage(*vga, 0x8000);
  auto picture = std::make_unique<host::Picture>();
  auto scanned = std::make_unique<pc::PageWords>();
  vga->ScanOutChanges(*picture, *scanned);
  uint32_t seed = 1;
  uint16_t page = 0;
  for (auto _ : state) {
    page = static_cast<uint16_t>(page ^ 0x8000);
    state.PauseTiming();
    for (int64_t i = 0; i < state.range(0); ++i) {
      seed = seed * 22695477u + 1u;
      vga->Write(static_cast<uint16_t>(page + (seed >> 8) % pc::kPageBytes),
                 static_cast<uint8_t>(seed >> 24));
    }
    vga->SetDisplayStart(page);
    state.ResumeTiming();
    vga->ScanOutChanges(*picture, *scanned);
    benchmark::DoNotOptimize(picture->pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScanOutChanges)->Arg(0)->Arg(2300)->Arg(28000)->Unit(benchmark::kMicrosecond);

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

// A bar's or a polygon span's whole bytes: set/reset on all planes, bit
// mask FFh, and runs of exchanges of the given length over page 1, as one
// run call (true) or byte by byte (false).
void BM_XchgbRun(benchmark::State& state) {
  pc::ResetMachine();
  pc::outport(0x3CE, 0x0A00);
  pc::outport(0x3CE, 0x0F01);
  const auto length = static_cast<uint16_t>(state.range(0));
  const bool as_run = state.range(1) != 0;
  uint16_t offset = 0;
  for (auto _ : state) {
    if (as_run) {
      pc::xchgb_run(0xA800, offset, length, 0xFF);
    } else {
      for (uint16_t i = 0; i < length; ++i) {
        pc::xchgb(0xA800, static_cast<uint16_t>(offset + i), 0xFF);
      }
    }
    offset = offset + 2 * length >= pc::kPageBytes ? 0 : static_cast<uint16_t>(offset + length);
  }
  benchmark::DoNotOptimize(pc::TheMachine().vga().Latches());
  state.SetItemsProcessed(state.iterations() * length);
}
BENCHMARK(BM_XchgbRun)->ArgNames({"bytes", "run"})->ArgsProduct({{2, 8, 40}, {0, 1}});

// The register traffic around those writes: the 3D library selects the bit
// mask once and then sends each new mask alone to 3CFh; the graphics kernel
// sends index and value together as one word to 3CEh.
void BM_BitMaskDataWrite(benchmark::State& state) {
  pc::ResetMachine();
  pc::outportb(0x3CE, pc::kBitMask);
  uint8_t mask = 1;
  for (auto _ : state) {
    pc::outportb(0x3CF, mask);
    mask = static_cast<uint8_t>(mask << 1 | mask >> 7);
  }
  benchmark::DoNotOptimize(pc::TheMachine().vga().GraphicsRegisterValue(pc::kBitMask));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BitMaskDataWrite);

void BM_SetResetWordWrite(benchmark::State& state) {
  pc::ResetMachine();
  uint8_t colour = 0;
  for (auto _ : state) {
    pc::outport(0x3CE, static_cast<uint16_t>(colour << 8 | pc::kSetReset));
    colour = static_cast<uint8_t>((colour + 1) & 0x0F);
  }
  benchmark::DoNotOptimize(pc::TheMachine().vga().GraphicsRegisterValue(pc::kSetReset));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetResetWordWrite);

}  // namespace
