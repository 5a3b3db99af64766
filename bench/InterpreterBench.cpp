// The line-code interpreter against what it stands on: 10,000 rounds of a local assignment,
// a condition and a jump against the evaluator alone on the substituted texts; "$feld$"
// reads and writes against the variable services; "´Beschriftung^Meldung´" against the
// SetProperty service; a DLL call against a raw ffi_call.
#include <benchmark/benchmark.h>
#include <ffi.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DllFunction.h"
#include "core/ExpressionEvaluator.h"
#include "core/KeywordList.h"
#include "core/PropertyServices.h"
#include "core/ServiceTable.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "data/SystemCalls.h"
#include "data/VariableServices.h"
#include "interp/LineCode.h"
#include "vcl/Classes.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

extern "C" int kv_add(int a, int b);

namespace {

using Lines = std::vector<std::string>;

std::string Run(vcl::TComponent& form, const Lines& lines) {
  std::string result;
  std::size_t index = 0;
  kv::InterpretLines(form, lines, result, nullptr, index);
  return result;
}

// i := 0; while i < 10000: i := i + 1
void BM_LineCodeLoop(benchmark::State& state) {
  vcl::TComponent form(nullptr);
  const Lines lines = {"D_1", "vinteger", "i", "v_6", "$i$<10000", "l_1", "$i$", "$i$+1", "j_3", "z_0"};
  for (auto _ : state) benchmark::DoNotOptimize(Run(form, lines));
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_LineCodeLoop)->Unit(benchmark::kMillisecond);

// The same rounds on the texts the passes hand to the evaluator.
void BM_EvaluatorOnSubstitutedTexts(benchmark::State& state) {
  for (auto _ : state) {
    int i = 0;
    while (kv::EvaluateCondition(std::to_string(i) + "<10000")) {
      bool ok = false;
      i = static_cast<int>(kv::EvaluateArithmetic(std::to_string(i) + "+1", ok));
    }
    benchmark::DoNotOptimize(i);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_EvaluatorOnSubstitutedTexts)->Unit(benchmark::kMillisecond);

struct Fields {
  vcl::TComponent root{nullptr};
  vcl::TComponent* defs = new vcl::TComponent(&root);
  Fields() {
    defs->SetName("Definitionen");
    auto* buffer = new kv::TSatz(defs);
    buffer->SetName("Speicher");
    buffer->SetFieldDescLines({"v_text;alpha;40;", "v_ziel;alpha;40;"});
    kv::TheFieldCache().SetRoot(&root);
    kv::TheFieldCache().Clear();
  }
  ~Fields() { kv::TheFieldCache().SetRoot(nullptr); }
};

// 1,000 rounds of v_ziel := v_text in line code ...
void BM_LineCodeFieldCopy(benchmark::State& state) {
  Fields fields;
  kv::AssignVariableText(kv::Variable("v_text"), "Meier");
  Lines lines;
  for (int i = 0; i < 1000; ++i) lines.insert(lines.end(), {"l_1", "$v_ziel$", "$v_text$"});
  for (auto _ : state) benchmark::DoNotOptimize(Run(*fields.defs, lines));
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LineCodeFieldCopy)->Unit(benchmark::kMicrosecond);

// ... and through the services GetCharField and SetCharField stand on.
void BM_VariableServicesFieldCopy(benchmark::State& state) {
  Fields fields;
  kv::AssignVariableText(kv::Variable("v_text"), "Meier");
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const std::string text = kv::Variable("v_text").AsText();
      for (kv::TMemField* field : kv::VariableFields("v_ziel")) {
        field->DataSet().Edit();
        kv::AssignVariableText(*field, text);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_VariableServicesFieldCopy)->Unit(benchmark::kMicrosecond);

// A form with the label "Meldung"; the property names come German through the keyword list.
struct LabelForm {
  std::unique_ptr<vcl::TForm> form = std::make_unique<vcl::TForm>(nullptr);
  vcl::TLabel* label = new vcl::TLabel(form.get());
  LabelForm() {
    static const bool loaded = [] {
      kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
      return true;
    }();
    (void)loaded;
    kv::PlugPropertyServices();
    form->SetName("Maske");
    label->SetName("Meldung");
  }
};

// 1,000 rounds of Beschriftung^Meldung := "Hallo" in line code ...
void BM_LineCodeProperty(benchmark::State& state) {
  LabelForm f;
  Lines lines;
  for (int i = 0; i < 1000; ++i) lines.insert(lines.end(), {"l_1", "\xB4" "Beschriftung^Meldung" "\xB4", "\"Hallo\""});
  for (auto _ : state) benchmark::DoNotOptimize(Run(*f.form, lines));
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LineCodeProperty)->Unit(benchmark::kMicrosecond);

// ... and through the SetProperty service on the component's handle.
void BM_SetPropertyService(benchmark::State& state) {
  LabelForm f;
  auto* handle = reinterpret_cast<kv4::Component*>(f.label);
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) kv::ServiceBodies().SetProperty("Beschriftung", handle, "Hallo");
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SetPropertyService)->Unit(benchmark::kMicrosecond);

// A DLL function with two "vzahl", 1,000 calls from line code ...
void BM_LineCodeDllCall(benchmark::State& state) {
  kv::DllFunctions().Clear();
  kv::DllFunctions().Add(std::make_unique<kv::TDLLFunction>(KV_DLL_SAMPLE, Lines{"vzahl", "vzahl", "vzahl"}, "kv_add"));
  vcl::TComponent form(nullptr);
  Lines lines;
  for (int i = 0; i < 1000; ++i) lines.insert(lines.end(), {"c_3", "$kv_add$", "40", "2"});
  for (auto _ : state) benchmark::DoNotOptimize(Run(form, lines));
  kv::DllFunctions().Clear();
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LineCodeDllCall)->Unit(benchmark::kMicrosecond);

// ... the declared function called with the evaluated argument texts ...
void BM_DllFunctionCall(benchmark::State& state) {
  const kv::TDLLFunction function(KV_DLL_SAMPLE, {"vzahl", "vzahl", "vzahl"}, "kv_add");
  const Lines arguments = {"40", "2"};
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(function.Call(arguments));
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DllFunctionCall)->Unit(benchmark::kMicrosecond);

// ... and as a raw ffi_call, prepared once.
void BM_RawFfiCall(benchmark::State& state) {
  kv::TDLLFunction function(KV_DLL_SAMPLE, {"vzahl", "vzahl", "vzahl"}, "kv_add");
  ffi_cif cif;
  ffi_type* types[] = {&ffi_type_sint32, &ffi_type_sint32};
  ffi_prep_cif(&cif, FFI_DEFAULT_ABI, 2, &ffi_type_sint32, types);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      std::int32_t a = 40, b = 2;
      void* values[] = {&a, &b};
      ffi_arg result = 0;
      ffi_call(&cif, FFI_FN(function.Address()), &result, values);
      benchmark::DoNotOptimize(std::to_string(static_cast<std::int32_t>(result)));
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RawFfiCall)->Unit(benchmark::kMicrosecond);

}  // namespace
