// Event dispatch from the forwarder to the handler's first line (export look-up cached per
// module load), and the property services by name.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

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

// Warm: one component and one property again and again. Cold: 64 controls and 8 names in
// turn, German and English, so no look-up finds what the previous one left. Both through
// the table's entries, as a module calls them.
struct ManyControls {
  std::unique_ptr<vcl::TForm> form = std::make_unique<vcl::TForm>(nullptr);
  std::vector<kv4::Component*> handles;
  ManyControls() {
    LoadKeywords();
    kv::PlugPropertyServices();
    for (int i = 0; i < 64; ++i) {
      auto* edit = new vcl::TEdit(form.get());
      edit->SetName("Feld" + std::to_string(i));
      handles.push_back(reinterpret_cast<kv4::Component*>(edit));
    }
  }
};
constexpr const char* kGetNames[] = {"text", "Sichtbar", "left", "width", "hint", "color", "enabled", "tag"};
constexpr const char* kSetNames[][2] = {{"text", "Meier"}, {"Sichtbar", "Wahr"}, {"left", "12"},       {"width", "80"},
                                        {"hint", "Hilfe"}, {"color", "clRed"},  {"enabled", "Falsch"}, {"tag", "3"}};

void BM_GetPropertyWarm(benchmark::State& state) {
  PropertyFixture f;
  for (auto _ : state) benchmark::DoNotOptimize(kv::ServiceEntries().GetProperty("Sichtbar", f.handle));
}
BENCHMARK(BM_GetPropertyWarm);

void BM_GetPropertyCold(benchmark::State& state) {
  ManyControls f;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kv::ServiceEntries().GetProperty(kGetNames[i % 8], f.handles[(i * 7) % 64]));
    ++i;
  }
}
BENCHMARK(BM_GetPropertyCold);

void BM_SetPropertyWarm(benchmark::State& state) {
  PropertyFixture f;
  for (auto _ : state) kv::ServiceEntries().SetProperty("Sichtbar", f.handle, "Wahr");
}
BENCHMARK(BM_SetPropertyWarm);

void BM_SetPropertyCold(benchmark::State& state) {
  ManyControls f;
  std::size_t i = 0;
  for (auto _ : state) {
    kv::ServiceEntries().SetProperty(kSetNames[i % 8][0], f.handles[(i * 7) % 64], kSetNames[i % 8][1]);
    ++i;
  }
}
BENCHMARK(BM_SetPropertyCold);

}  // namespace
