// The data-bound edit fields: binding 300 fields by name at the end of loading against 28
// buffers of 1,134 fields (the order program's size), beside the field-cache lookups alone;
// a record change under 50 bound fields, beside the change and the 50 field texts alone.
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "data/controls/DialogFeld.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct BoundForms {
  BoundForms() {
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
        desc.push_back("T" + std::to_string(b) + "_D_FELDNAME" + std::to_string(f) + ";alpha;20;");
      buffer->SetFieldDescLines(desc);
      buffers.push_back(buffer);
    }
    for (int i = 0; i < 300; ++i) names.push_back("T" + std::to_string(i % 28) + "_D_FELDNAME" + std::to_string(i / 28));
    kv::TheFieldCache().SetRoot(root.get());
    form = new vcl::TComponent(root.get());
    form->SetName("Maske");
  }
  ~BoundForms() { kv::TheFieldCache().SetRoot(nullptr); }
  std::unique_ptr<vcl::TComponent> root;
  std::vector<kv::TSatz*> buffers;
  std::vector<std::string> names;
  vcl::TComponent* form = nullptr;
};

void BM_Bind300FieldsByName(benchmark::State& state) {
  BoundForms forms;
  std::vector<kv::TDialogFeld*> edits;
  for (const std::string& name : forms.names) {
    auto* edit = new kv::TDialogFeld(forms.form);
    edit->SetName(name);
    edits.push_back(edit);
  }
  // Only the binding is timed: each round first takes every edit off its field, as a form
  // that loads binds each control once.
  for (auto _ : state) {
    state.PauseTiming();
    for (kv::TDialogFeld* edit : edits) edit->Link().BindTo(nullptr);
    state.ResumeTiming();
    for (kv::TDialogFeld* edit : edits) edit->CompleteLoading();
  }
}
BENCHMARK(BM_Bind300FieldsByName);

void BM_Bind300Baseline_FieldCacheLookups(benchmark::State& state) {
  BoundForms forms;
  for (auto _ : state)
    for (const std::string& name : forms.names) benchmark::DoNotOptimize(kv::TheFieldCache().GetFieldsByName(name));
}
BENCHMARK(BM_Bind300Baseline_FieldCacheLookups);

// One buffer's 41 fields and 9 of the next shown in 50 edits; a change of one field's
// record text re-shows each edit bound to that buffer.
void BM_RecordChangeUnder50Edits(benchmark::State& state) {
  BoundForms forms;
  kv::TSatz* buffer = forms.buffers[0];
  const int count = buffer->DataSet().FieldCount();
  for (int i = 0; i < 50; ++i) {
    auto* edit = new kv::TDialogFeld(forms.form);
    edit->Link().BindTo(&buffer->DataSourceOf());
    edit->SetDataField(buffer->DataSet().Field(i % count).Name());
  }
  int n = 0;
  for (auto _ : state) buffer->DataSet().Field(0).SetText(std::to_string(n++ % 1000));
}
BENCHMARK(BM_RecordChangeUnder50Edits);

void BM_RecordChangeBaseline_SetAnd50Texts(benchmark::State& state) {
  BoundForms forms;
  kv::TSatz* buffer = forms.buffers[0];
  const int count = buffer->DataSet().FieldCount();
  int n = 0;
  for (auto _ : state) {
    buffer->DataSet().Field(0).SetText(std::to_string(n++ % 1000));
    for (int i = 0; i < 50; ++i) benchmark::DoNotOptimize(buffer->DataSet().Field(i % count).AsText());
  }
}
BENCHMARK(BM_RecordChangeBaseline_SetAnd50Texts);

}  // namespace

