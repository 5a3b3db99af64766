// The application's exports write their text files through the text-file component, one
// "Schreibe" per line. This program sets 100,000 Buffers of 80 bytes and writes each with
// "Schreibe", against buffered fwrite of the same bytes (target: at most twice its time).
#include "core/KeywordList.h"
#include "data/Filer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kLines = 100000;
const std::string kLine(80, 'x');

std::string BenchFile() { return (std::filesystem::temp_directory_path() / "kv_filer_bench.txt").string(); }

void BM_FilerWrite(benchmark::State& state) {
  kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
  for (auto _ : state) {
    kv::TKVFiler filer(nullptr);
    filer.SetKVFileName(BenchFile());
    filer.SetFileMode("dmKreieren");
    filer.SetActive(true);
    for (int i = 0; i < kLines; ++i) {
      filer.SetBuffer(kLine);
      filer.SetOrder("Schreibe");
    }
    benchmark::DoNotOptimize(filer.Pos());
  }
  std::filesystem::remove(BenchFile());
}
BENCHMARK(BM_FilerWrite)->Unit(benchmark::kMillisecond);

void BM_RawFwrite(benchmark::State& state) {
  for (auto _ : state) {
    std::FILE* out = std::fopen(BenchFile().c_str(), "w+b");
    for (int i = 0; i < kLines; ++i) std::fwrite(kLine.data(), 1, kLine.size(), out);
    benchmark::DoNotOptimize(std::ftell(out));
    std::fclose(out);
  }
  std::filesystem::remove(BenchFile());
}
BENCHMARK(BM_RawFwrite)->Unit(benchmark::kMillisecond);

}  // namespace
