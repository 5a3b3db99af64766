// Cost of mapping a Windows path: spelt as on disk (one stat), and spelt in another case
// inside a directory of 1,000 tables (a listing per part that does not match exactly); and
// the same file mapped again and again under the process's settings, as a card asks after
// its files at every fresh sheet.
#include "base/WinPath.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

struct Installation {
  Installation() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/kvbench-XXXXXX";
    root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root + "/TOV/Daten");
    for (int i = 0; i < 1000; ++i) std::ofstream(root + "/TOV/Daten/Tabelle" + std::to_string(i) + ".DB");
    settings.installRoot = root;
  }
  ~Installation() { std::filesystem::remove_all(root); }
  std::string root;
  base::WinPathSettings settings;
};

void BM_MapWinPathExactSpelling(benchmark::State& state) {
  Installation inst;
  for (auto _ : state) benchmark::DoNotOptimize(base::MapWinPath("C:\\TOV\\Daten\\Tabelle500.DB", inst.settings));
}
BENCHMARK(BM_MapWinPathExactSpelling);

void BM_MapWinPathOtherCase(benchmark::State& state) {
  Installation inst;
  for (auto _ : state) benchmark::DoNotOptimize(base::MapWinPath("c:\\tov\\daten\\tabelle500.db", inst.settings));
}
BENCHMARK(BM_MapWinPathOtherCase);

void BM_MapWinPathNewFile(benchmark::State& state) {
  Installation inst;
  for (auto _ : state) benchmark::DoNotOptimize(base::MapWinPath("C:\\TOV\\Daten\\NEU.DB", inst.settings));
}
BENCHMARK(BM_MapWinPathNewFile);

void BM_MapWinPathWithKindAgain(benchmark::State& state) {
  Installation inst;
  const auto previous = base::CurrentWinPathSettings();
  base::SetWinPathSettings(inst.settings);
  for (auto _ : state) benchmark::DoNotOptimize(base::MapWinPathWithKind("C:\\TOV\\Daten\\Tabelle500.DB"));
  base::SetWinPathSettings(*previous);
}
BENCHMARK(BM_MapWinPathWithKindAgain);

// The same into one MappedWinPath kept by the caller, as the file manager and list loads do.
void BM_MapWinPathWithKindAgainInto(benchmark::State& state) {
  Installation inst;
  const auto previous = base::CurrentWinPathSettings();
  base::SetWinPathSettings(inst.settings);
  base::MappedWinPath mapped;
  for (auto _ : state) {
    base::MapWinPathWithKind("C:\\TOV\\Daten\\Tabelle500.DB", mapped);
    benchmark::DoNotOptimize(mapped);
  }
  base::SetWinPathSettings(*previous);
}
BENCHMARK(BM_MapWinPathWithKindAgainInto);

}  // namespace
