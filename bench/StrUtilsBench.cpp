// The run-time's text helpers on the sizes they meet: replacement over a 64 KB text with
// many matches (set against the restart-from-the-start loop that defines its results),
// tokenizing an Order and a long list, and the case-insensitive comparison of names.
#include "base/AnsiCase.h"
#include "core/StrUtils.h"

#include <benchmark/benchmark.h>

namespace {

std::string BlankRuns() {
  std::string text;
  while (text.size() < 65536) text += "Müller  GmbH   Straße    12 ";
  return text;
}

std::string ManyUmlauts() {
  std::string text;
  while (text.size() < 65536) text += "Äpfel, Öl und Übermaß für Änderungen; ";
  return text;
}

// The defining loop, for comparison only.
std::string DefiningLoop(std::string_view text, std::string_view searched, std::string_view replacement) {
  std::string framed = "\x01" + std::string(text) + "\x01";
  std::string copy = base::AnsiUpperCase(framed);
  const std::string upper = base::AnsiUpperCase(searched);
  for (std::size_t at; (at = copy.find(upper)) != std::string::npos;) {
    framed.replace(at, upper.size(), replacement);
    copy.replace(at, upper.size(), replacement);
  }
  return framed.substr(1, framed.size() - 2);
}

void BM_ReplaceAllTextCollapseBlanks(benchmark::State& state) {
  const std::string text = BlankRuns();
  for (auto _ : state) benchmark::DoNotOptimize(kv::ReplaceAllText(text, "  ", " "));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReplaceAllTextCollapseBlanks);

void BM_DefiningLoopCollapseBlanks(benchmark::State& state) {
  const std::string text = BlankRuns();
  for (auto _ : state) benchmark::DoNotOptimize(DefiningLoop(text, "  ", " "));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DefiningLoopCollapseBlanks)->Unit(benchmark::kMillisecond);

void BM_ReplaceAllTextUmlauts(benchmark::State& state) {
  const std::string text = ManyUmlauts();
  for (auto _ : state) benchmark::DoNotOptimize(kv::ReplaceAllText(text, "ä", "ae"));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReplaceAllTextUmlauts);

void BM_ReplaceAllExactUmlauts(benchmark::State& state) {
  const std::string text = ManyUmlauts();
  for (auto _ : state) benchmark::DoNotOptimize(kv::ReplaceAllExact(text, "Ä", "Ae"));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReplaceAllExactUmlauts);

void BM_CutNextTokenOrder(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = "SetzeFilter fa_kunde.ku_d_name, \"Müller*\": ende";
    std::string token;
    for (kv::CutNextToken(text, token); !token.empty(); kv::CutNextToken(text, token))
      benchmark::DoNotOptimize(token.data());
  }
}
BENCHMARK(BM_CutNextTokenOrder);

// A whole 64 KB list taken apart word by word: every cut moves the rest of the text.
void BM_CutNextTokenLongList(benchmark::State& state) {
  std::string list;
  while (list.size() < 65536) list += "feld1, feld2: feld3 ";
  for (auto _ : state) {
    std::string text = list, token;
    for (kv::CutNextToken(text, token); !token.empty(); kv::CutNextToken(text, token))
      benchmark::DoNotOptimize(token.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(list.size()));
}
BENCHMARK(BM_CutNextTokenLongList)->Unit(benchmark::kMillisecond);

void BM_AnsiCompareTextNames(benchmark::State& state) {
  const std::string a = "fa_kunde___ku_d_nameklick", b = "FA_KUNDE___KU_D_NAMEKLICK";
  for (auto _ : state) benchmark::DoNotOptimize(base::AnsiCompareText(a, b));
}
BENCHMARK(BM_AnsiCompareTextNames);

void BM_AnsiSameTextNames(benchmark::State& state) {
  const std::string a = "fa_kunde___ku_d_nameklick", b = "FA_KUNDE___KU_D_NAMEKLICK";
  for (auto _ : state) benchmark::DoNotOptimize(base::AnsiSameText(a, b));
}
BENCHMARK(BM_AnsiSameTextNames);

}  // namespace
