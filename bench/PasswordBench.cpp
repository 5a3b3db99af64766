// The password function's costs: one check of a stored Argon2id string (what a login waits
// for, to be within 50–500 ms) and one hash (what the first user and the user card wait for),
// at the default cost; and a check at libsodium's least cost, what the test installations'
// logins pay.
// Run: build-rel/bin/bench_password.
#include <benchmark/benchmark.h>

#include "library/Password.h"

namespace {

void BM_VerifyPassword(benchmark::State& state) {
  const std::string stored = kvmod::HashPassword("ein Passwort");
  for (auto _ : state) benchmark::DoNotOptimize(kvmod::VerifyPassword(stored, "ein Passwort"));
}
BENCHMARK(BM_VerifyPassword)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_HashPassword(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kvmod::HashPassword("ein Passwort"));
}
BENCHMARK(BM_HashPassword)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_VerifyPasswordLeastCost(benchmark::State& state) {
  const std::string stored = kvmod::HashPassword("ein Passwort", kvmod::kLeastPasswordCost);
  for (auto _ : state)
    benchmark::DoNotOptimize(kvmod::VerifyPassword(stored, "ein Passwort", kvmod::kLeastPasswordCost));
}
BENCHMARK(BM_VerifyPasswordLeastCost)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
