// The device paths the frame step calls many times: the COM-port poll reads
// each present UART's line status, and the keyboard poll services the
// machine before asking interrupt 16h.
#include <benchmark/benchmark.h>

#include <set>

#include "platform/dos/dos.h"
#include "platform/pc/machine.h"
#include "tests/platform/pc/fake_host.h"

namespace {

void BM_LineStatusRead(benchmark::State& state) {
  pc::ResetMachine();
  pc::testing::FakeHost host({1, 2});
  pc::TheMachine().AttachHost(&host);
  for (auto _ : state) {
    benchmark::DoNotOptimize(dos::inportb(0x3FD));
    benchmark::DoNotOptimize(dos::inportb(0x2FD));
  }
  pc::ResetMachine();
}
BENCHMARK(BM_LineStatusRead);

void BM_KeyboardPoll(benchmark::State& state) {
  pc::ResetMachine();
  for (auto _ : state) {
    benchmark::DoNotOptimize(dos::bioskey(0x11));
    benchmark::DoNotOptimize(dos::bioskey(0x12));
  }
}
BENCHMARK(BM_KeyboardPoll);

}  // namespace
