// The string services as modules use them: messages and SQL texts built by chains of StrCat
// through the service entries (each link a ring slot), and FreeStr at a procedure's exit with
// the ring empty and full.
#include "core/ServiceStrings.h"
#include "core/ServiceTable.h"

#include <benchmark/benchmark.h>

namespace {

const kv4::ServiceTable& S() { return kv::ServiceEntries(); }

void StrCatChain(benchmark::State& state) {
  kv::InitServiceStrings();
  const int pieces = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const char* text = "SELECT * FROM KU_DATEI WHERE ";
    for (int i = 0; i < pieces; ++i) text = S().StrCat(text, "KU_D_NAME = 'M\xfcller' OR ");
    benchmark::DoNotOptimize(text);
    S().FreeStr(nullptr);
  }
  state.SetItemsProcessed(state.iterations() * pieces);
}
BENCHMARK(StrCatChain)->Arg(10)->Arg(100)->Arg(1000);

void FreeStrRingEmpty(benchmark::State& state) {
  kv::InitServiceStrings();
  for (auto _ : state) S().FreeStr(nullptr);
}
BENCHMARK(FreeStrRingEmpty);

void FreeStrRingFull(benchmark::State& state) {
  kv::InitServiceStrings();
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kv::kResultRingSlots; ++i) S().StrCat("Kunde ", "Nr. 4711");
    state.ResumeTiming();
    S().FreeStr(nullptr);
  }
}
BENCHMARK(FreeStrRingFull);

}  // namespace
