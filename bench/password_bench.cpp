// The time of one password check: the Argon2id verification of an entry
// against the block's hash at libsodium's interactive limits, right and
// wrong (a wrong entry costs the same).
#include <benchmark/benchmark.h>

#include "saver/overlay/password_block.h"
#include "saver/overlay/password_hash.h"

namespace {

void BM_VerifyPassword(benchmark::State& state, const char* entry) {
  overlay::PasswordBlock block = overlay::ProgramPasswordBlock();
  if (!overlay::SetPasswordOf(block, "moonlight")) {
    state.SkipWithError("no hash could be made");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(overlay::EntryMatches(block, entry));
  }
}
BENCHMARK_CAPTURE(BM_VerifyPassword, right, "moonlight")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VerifyPassword, wrong, "moonlighx")->Unit(benchmark::kMillisecond);

void BM_SetPassword(benchmark::State& state) {
  overlay::PasswordBlock block = overlay::ProgramPasswordBlock();
  for (auto _ : state) {
    benchmark::DoNotOptimize(overlay::SetPasswordOf(block, "moonlight"));
  }
}
BENCHMARK(BM_SetPassword)->Unit(benchmark::kMillisecond);

}  // namespace
