// The field cache: its rebuild after a form model is loaded (28 buffers, 1,134 fields: the
// data dictionary's size, about the definitions form of the order program) and the
// named-variable services by name: texts, and the integers that flags and counters are.
#include "core/ServiceTable.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "data/VariableServices.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Forms {
  Forms() {
    root = std::make_unique<vcl::TComponent>(nullptr);
    auto* defs = new vcl::TComponent(root.get());
    defs->SetName("Definitionen");
    auto* sys = new vcl::TComponent(root.get());
    sys->SetName("SystemForm");
    for (int b = 0; b < 28; ++b) {
      auto* buffer = new kv::TSatz(b == 27 ? sys : defs);
      buffer->SetName("Satz" + std::to_string(b));
      std::vector<std::string> desc;
      for (int f = 0; f < 1134 / 28 + (b < 1134 % 28 ? 1 : 0); ++f)
        desc.push_back("T" + std::to_string(b) + "_D_FELDNAME" + std::to_string(f) + (f % 4 == 1 ? ";Zahl;0;" : ";alpha;20;"));
      buffer->SetFieldDescLines(desc);
      // As long as the dictionary's names ("fa_d_kundennummer"): beyond the short-string buffer.
      names.push_back("t" + std::to_string(b) + "_d_feldname3");
      intNames.push_back("t" + std::to_string(b) + "_d_feldname5");
    }
    kv::TheFieldCache().SetRoot(root.get());
    kv::PlugVariableServices();
  }
  ~Forms() { kv::TheFieldCache().SetRoot(nullptr); }
  std::unique_ptr<vcl::TComponent> root;
  std::vector<std::string> names;
  std::vector<std::string> intNames;
};

void BM_FieldCacheRebuild(benchmark::State& state) {
  Forms forms;
  for (auto _ : state) {
    kv::ClearFieldCache();
    benchmark::DoNotOptimize(kv::TheFieldCache().GetFieldsByName(forms.names[0]));
  }
}
BENCHMARK(BM_FieldCacheRebuild);

void BM_GetCharFieldByName(benchmark::State& state) {
  Forms forms;
  const auto& s = kv::ServiceEntries();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(s.GetCharField(forms.names[i++ % forms.names.size()].c_str()));
}
BENCHMARK(BM_GetCharFieldByName);

void BM_SetCharFieldByName(benchmark::State& state) {
  Forms forms;
  const auto& s = kv::ServiceEntries();
  std::size_t i = 0;
  for (auto _ : state) s.SetCharField(forms.names[i++ % forms.names.size()].c_str(), "abc");
}
BENCHMARK(BM_SetCharFieldByName);

void BM_GetIntFieldByName(benchmark::State& state) {
  Forms forms;
  const auto& s = kv::ServiceEntries();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(s.GetIntField(forms.intNames[i++ % forms.intNames.size()].c_str()));
}
BENCHMARK(BM_GetIntFieldByName);

void BM_SetIntFieldByName(benchmark::State& state) {
  Forms forms;
  const auto& s = kv::ServiceEntries();
  std::size_t i = 0;
  for (auto _ : state) s.SetIntField(forms.intNames[i++ % forms.intNames.size()].c_str(), 7);
}
BENCHMARK(BM_SetIntFieldByName);

}  // namespace
