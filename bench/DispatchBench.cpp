// Event dispatch from the forwarder to the handler's first line (export look-up cached per
// module load), and the property services by name.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/Dispatcher.h"
#include "core/KeywordList.h"
#include "core/PropertyServices.h"
#include "core/ServiceTable.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

void LoadKeywords() {
  static const bool loaded = [] {
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    return true;
  }();
  (void)loaded;
}

// Without a module the dispatcher builds both names and returns: the cost before the call.
void BM_HandlerNames(benchmark::State& state) {
  LoadKeywords();
  for (auto _ : state) benchmark::DoNotOptimize(kv::BuildHandlerCandidates("Hauptmenue", "Button1", "Click"));
}
BENCHMARK(BM_HandlerNames);

struct PropertyFixture {
  std::unique_ptr<vcl::TForm> form = std::make_unique<vcl::TForm>(nullptr);
  vcl::TEdit* edit = new vcl::TEdit(form.get());
  kv4::Component* handle = reinterpret_cast<kv4::Component*>(edit);
  PropertyFixture() {
    LoadKeywords();
    kv::PlugPropertyServices();
    edit->SetName("Text1");
  }
};

void BM_SetPropertyPublishedText(benchmark::State& state) {
  PropertyFixture f;
  for (auto _ : state) kv::ServiceBodies().SetProperty("text", f.handle, "Meier");
}
BENCHMARK(BM_SetPropertyPublishedText);

void BM_GetPropertyGermanName(benchmark::State& state) {
  PropertyFixture f;
  for (auto _ : state) benchmark::DoNotOptimize(kv::ServiceBodies().GetProperty("Sichtbar", f.handle));
}
BENCHMARK(BM_GetPropertyGermanName);

void BM_SetPropertyNestedPath(benchmark::State& state) {
  PropertyFixture f;
  for (auto _ : state) kv::ServiceBodies().SetProperty("Font_Grösse", f.handle, "12");
}
BENCHMARK(BM_SetPropertyNestedPath);

}  // namespace
