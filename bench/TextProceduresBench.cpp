// The shared text procedures called by name in the helper program's module (kvhelfer's
// helfer.so, loaded and bound as the run-time does) over the real variable services, against
// the bare services they stand on: 10,000 amounts through gl_zahlrunden + gl_zahltext against
// a get and two sets each, and gl_nurzahl on 30 characters against one GetCharField +
// SetCharField. Every loop, the baseline's too, first writes its input with the same service,
// as a program sets the variable before the call.
// Run: build-rel/bin/bench_text_procedures (or build-rel/bench/bench_text_procedures).
#include "core/ServiceTable.h"
#include "core/ModuleLibrary.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "data/VariableServices.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kAmounts = 10000;

// The variables as the common data dictionary declares them, in a buffer of a form the field
// cache finds, and the helper module bound to the service table.
struct HelperModule {
  HelperModule() {
    root = std::make_unique<vcl::TComponent>(nullptr);
    auto* form = new vcl::TComponent(root.get());
    form->SetName("Definitionen");
    auto* buffer = new kv::TSatz(form);
    buffer->SetName("Variablen");
    buffer->SetFieldDescLines({"V_ZahlText;alpha;30", "V_Rundung;num;0", "V_Alpha1;alpha;255", "V_Alpha2;alpha;255"});
    kv::TheFieldCache().SetRoot(root.get());
    kv::PlugVariableServices();
    // No form of the program is open: every handle the module binds stays null, and the
    // procedures measured here use none.
    kv::ServiceBodies().GetCompPointer = [](const char*) -> kv4::Component* { return nullptr; };
    std::ifstream in(KV_HELFER_MODULE, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    module = kv::ModuleLibrary::Load(bytes, &error);
    if (!module || kv::InitModuleLibrary(*module) != kv::ModuleBinding::Init220)
      throw std::runtime_error("helfer module: " + error);
  }
  ~HelperModule() { kv::TheFieldCache().SetRoot(nullptr); }

  kv4::Procedure Find(const char* name) const {
    auto procedure = module->FindFunction<kv4::Procedure>(std::string("_") + name + "_exec@0");
    if (procedure == nullptr) throw std::runtime_error(std::string("no export ") + name);
    return procedure;
  }
  // Calls as a program does: the procedure, then its registered results released.
  static void Call(kv4::Procedure procedure) {
    procedure();
    kv::ServiceEntries().FreeResult();
  }

  std::unique_ptr<vcl::TComponent> root;
  std::unique_ptr<kv::ModuleLibrary> module;
};

// Amounts with three decimals, some beyond the 21000000 rule, some negative.
std::vector<double> Amounts() {
  std::vector<double> amounts;
  for (int i = 0; i < kAmounts; ++i) {
    const double value = (i * 7919 % 100000) * 1.001 + (i % 7) * 0.0005;
    amounts.push_back(i % 10 == 0 ? 21000000.0 + value : i % 5 == 1 ? -value : value);
  }
  return amounts;
}

void BM_ZahlrundenZahltext(benchmark::State& state) {
  HelperModule helper;
  const kv4::Procedure zahlrunden = helper.Find("gl_zahlrunden");
  const kv4::Procedure zahltext = helper.Find("gl_zahltext");
  const std::vector<double> amounts = Amounts();
  const auto& s = kv::ServiceEntries();
  for (auto _ : state) {
    for (const double amount : amounts) {
      s.SetFloatField("v_rundung", amount);
      HelperModule::Call(zahlrunden);
      HelperModule::Call(zahltext);
    }
  }
  if (std::strcmp(s.GetCharField("v_zahltext"), "") == 0) state.SkipWithError("no number text");
  state.SetItemsProcessed(state.iterations() * kAmounts);
}
BENCHMARK(BM_ZahlrundenZahltext)->Unit(benchmark::kMicrosecond);

// gl_zahlrunden on its own, to tell its share from gl_zahltext's.
void BM_Zahlrunden(benchmark::State& state) {
  HelperModule helper;
  const kv4::Procedure zahlrunden = helper.Find("gl_zahlrunden");
  const std::vector<double> amounts = Amounts();
  const auto& s = kv::ServiceEntries();
  for (auto _ : state) {
    for (const double amount : amounts) {
      s.SetFloatField("v_rundung", amount);
      HelperModule::Call(zahlrunden);
    }
  }
  state.SetItemsProcessed(state.iterations() * kAmounts);
}
BENCHMARK(BM_Zahlrunden)->Unit(benchmark::kMicrosecond);

// The bare services of the amount: the input, then a get and two sets (the rounded amount
// and its text, already made).
void BM_ZahlrundenBareServices(benchmark::State& state) {
  HelperModule helper;
  const std::vector<double> amounts = Amounts();
  std::vector<std::string> texts;
  for (const double amount : amounts) texts.push_back(std::to_string(amount));
  const auto& s = kv::ServiceEntries();
  for (auto _ : state) {
    for (std::size_t i = 0; i < amounts.size(); ++i) {
      s.SetFloatField("v_rundung", amounts[i]);
      const double value = s.GetFloatField("v_rundung");
      s.SetFloatField("v_rundung", value);
      s.SetCharField("v_zahltext", texts[i].c_str());
    }
  }
  state.SetItemsProcessed(state.iterations() * kAmounts);
}
BENCHMARK(BM_ZahlrundenBareServices)->Unit(benchmark::kMicrosecond);

// 30 characters as a telephone number is typed; gl_nurzahl keeps digits, comma and point.
constexpr const char* kNurzahlInput = "Tel. +49 (0)89/12 34-56, Fax 7";

void BM_Nurzahl30(benchmark::State& state) {
  HelperModule helper;
  const kv4::Procedure nurzahl = helper.Find("gl_nurzahl");
  const auto& s = kv::ServiceEntries();
  for (auto _ : state) {
    s.SetCharField("v_zahltext", kNurzahlInput);
    HelperModule::Call(nurzahl);
  }
  if (std::strcmp(s.GetCharField("v_zahltext"), ".49089123456,7") != 0) state.SkipWithError("wrong gl_nurzahl result");
}
BENCHMARK(BM_Nurzahl30);

void BM_NurzahlBareServices(benchmark::State& state) {
  HelperModule helper;
  const auto& s = kv::ServiceEntries();
  for (auto _ : state) {
    s.SetCharField("v_zahltext", kNurzahlInput);
    benchmark::DoNotOptimize(s.GetCharField("v_zahltext"));
    s.SetCharField("v_zahltext", ".49089123456,7");
  }
}
BENCHMARK(BM_NurzahlBareServices);

}  // namespace
