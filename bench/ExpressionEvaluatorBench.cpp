// Evaluator cost on what line code hands it most: a price formula after its field references
// were replaced ({MENGE}*{PREIS}*(1-{RABATT}/100)), and a condition of a comparison and a test.
#include "core/ExpressionEvaluator.h"

#include <benchmark/benchmark.h>

namespace {

void BM_EvaluateArithmeticPriceFormula(benchmark::State& state) {
  for (auto _ : state) {
    bool ok = false;
    benchmark::DoNotOptimize(kv::EvaluateArithmetic("3*12,5*(1-10/100)", ok));
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_EvaluateArithmeticPriceFormula);

void BM_EvaluateConditionStringAndNumber(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kv::EvaluateCondition("\"Müller\"=\"Müller\" #a# 5>3"));
}
BENCHMARK(BM_EvaluateConditionStringAndNumber);

void BM_EvaluateConditionWithGroups(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(kv::EvaluateCondition("(3*12,5>30)#a#(\"Meier\"<>\"Müller\")#o#01.02.1999>02.01.1999"));
}
BENCHMARK(BM_EvaluateConditionWithGroups);

}  // namespace
