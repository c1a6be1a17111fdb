// What the settings file costs: a start's load of the default file (one
// batch), and one rewrite of a key, which copies the whole file through
// MGLIDE.TMP and syncs it to the disk before renaming it into place.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "saver/config/settings_file.h"
#include "saver/core/settings.h"

namespace {

class ProgramDir {
 public:
  ProgramDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mg_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      dir_ = pattern;
    }
  }
  ~ProgramDir() { std::filesystem::remove_all(dir_); }
  std::string ProgramPath() const { return (dir_ / "mglide").string(); }

 private:
  std::filesystem::path dir_;
};

void BM_LoadDefaultFile(benchmark::State& state) {
  ProgramDir dir;
  saver::AllocateSettingsRecords();
  saver::SettingsFile file(dir.ProgramPath().c_str());
  file.Load();  // creates the default file
  for (auto _ : state) {
    file.Load();
    benchmark::DoNotOptimize(saver::LiveSettings().frame_rate);
  }
  saver::ReleaseSettingsRecords();
}
BENCHMARK(BM_LoadDefaultFile);

void BM_RewriteOneKey(benchmark::State& state) {
  ProgramDir dir;
  saver::SettingsFile file(dir.ProgramPath().c_str());
  int16_t zoom = 20;
  for (auto _ : state) {
    file.SetInt(saver::Key::zoom, zoom);
    zoom = static_cast<int16_t>(zoom == 200 ? 20 : zoom + 1);
  }
}
BENCHMARK(BM_RewriteOneKey)->Unit(benchmark::kMicrosecond);

}  // namespace
