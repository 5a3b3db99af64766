// Conversion cost at the Qt and SQLite edges: a 64 KB text of mixed German prose.
#include "base/Cp1252.h"

#include <benchmark/benchmark.h>

namespace {

std::string GermanText() {
  std::string text;
  while (text.size() < 65536) text += "Müller & Söhne GmbH, Straße 12 – Größe 3½ € ";
  return text;
}

void BM_Cp1252ToUtf8(benchmark::State& state) {
  const std::string text = GermanText();
  for (auto _ : state) benchmark::DoNotOptimize(base::Cp1252ToUtf8(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Cp1252ToUtf8);

void BM_Utf8ToCp1252(benchmark::State& state) {
  const std::string utf8 = base::Cp1252ToUtf8(GermanText());
  for (auto _ : state) benchmark::DoNotOptimize(base::Utf8ToCp1252(utf8));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(utf8.size()));
}
BENCHMARK(BM_Utf8ToCp1252);

}  // namespace
