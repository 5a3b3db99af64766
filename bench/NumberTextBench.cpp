// Throughput of the number texts that the expression evaluator writes and reads back at
// every reduction step, and that every amount on a form or report passes through.
#include "base/NumberText.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const std::vector<long double>& Values() {
  static const std::vector<long double> values = {0.1L, 12.35L, -2.5L, 21000000.12L, 123456789012345.0L,
                                                  1e20L, 0.00001234L, 1.0L / 3.0L, 100.0L, 7.0L};
  return values;
}

void BM_FloatToStr(benchmark::State& state) {
  const auto& values = Values();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(base::FloatToStr(values[i]));
    if (++i == values.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatToStr);

void BM_StrToFloat(benchmark::State& state) {
  std::vector<std::string> texts;
  for (long double v : Values()) texts.push_back(base::FloatToStr(v));
  std::size_t i = 0;
  for (auto _ : state) {
    long double value = 0;
    benchmark::DoNotOptimize(base::TryStrToFloat(texts[i], value));
    benchmark::DoNotOptimize(value);
    if (++i == texts.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrToFloat);

void BM_StrToInt(benchmark::State& state) {
  const std::string texts[] = {"0", "42", "-2147483648", "$FF", "20991231"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(base::StrToIntDef(texts[i], 0));
    if (++i == std::size(texts)) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrToInt);

}  // namespace
