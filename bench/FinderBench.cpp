// Binding a module's names through the finder on a project of the order program's size:
// 40 forms, 3,000 components, 856 names bound (owner-prefixed and bare, half of them
// answered from the cache after the first round).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/Finder.h"
#include "vcl/StdCtrls.h"

namespace {

struct Project {
  vcl::TForm root{nullptr};
  kv::TFinder finder{nullptr};
  std::vector<std::string> names;

  Project() {
    finder.SetRoot(&root);
    for (int f = 0; f < 40; ++f) {
      auto* form = new vcl::TForm(&root);
      form->SetName("form_" + std::to_string(f));
      for (int c = 0; c < 75; ++c) {
        auto* edit = new vcl::TEdit(form);
        edit->SetName("e_" + std::to_string(f) + "_" + std::to_string(c));
      }
    }
    for (int i = 0; i < 856; ++i) {
      const int f = i % 40, c = i % 75;
      const std::string control = "e_" + std::to_string(f) + "_" + std::to_string(c);
      names.push_back(i % 2 == 0 ? "form_" + std::to_string(f) + "___" + control : control);
    }
  }
};

void BindNames(benchmark::State& state) {
  Project project;
  for (auto _ : state) {
    project.finder.ClearNameCache();  // every program start binds against an empty cache
    for (const std::string& name : project.names)
      benchmark::DoNotOptimize(project.finder.FindComponentByPath(nullptr, name));
  }
}
BENCHMARK(BindNames)->Unit(benchmark::kMillisecond);

}  // namespace
