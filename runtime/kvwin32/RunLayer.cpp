#include "kvwin32/RunLayer.h"

#include <exception>

#include "core/FormLayer.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/FieldHelpers.h"
#include "data/RecordServices.h"
#include "data/SystemCalls.h"
#include "data/VariableServices.h"
#include "data/forms/DialogForm.h"
#include "data/forms/FormDispatch.h"
#include "system/SystemCommandSet.h"

namespace kv {

void RefreshDataFiles(vcl::TCustomForm& definitions) {
  if (auto* form = dynamic_cast<TKVDialogForm*>(&definitions)) form->Running = true;
  for (int i = 0; i < definitions.ComponentCount(); ++i) {
    auto* file = dynamic_cast<TDataFile*>(definitions.Components(i));
    if (file == nullptr || !file->Active() || file->TableName().empty()) continue;
    try {
      file->SetOrder("refresh");
    } catch (const std::exception&) {
      // The next data file follows.
    }
  }
}

void PlugRunLayer(vcl::TComponent* interpreter) {
  FormLayer layer;
  layer.dialogFormClass = &TKVDialogForm::StaticClass();
  layer.newDialogForm = [](vcl::TComponent* owner) -> vcl::TCustomForm* { return new TKVDialogForm(owner); };
  layer.installEventHooks = [](vcl::TCustomForm& form) {
    if (auto* dialog = dynamic_cast<TKVDialogForm*>(&form)) InstallDispatchHooks(*dialog);
  };
  layer.hookDefinitionsForm = [](vcl::TCustomForm& form) {
    auto* dialog = dynamic_cast<TKVDialogForm*>(&form);
    if (dialog == nullptr) return;
    InstallDispatchHooks(*dialog);
    // Its data files start running when RefreshDataFiles has run, after the binding.
    dialog->Running = false;
  };
  layer.formsChanged = [] { ClearFieldCache(); };
  layer.defsMergedChanged = [](bool merged) { SetDefsMerged(merged); };
  layer.refreshDataFiles = [](vcl::TCustomForm& definitions) { RefreshDataFiles(definitions); };
  SetFormLayer(std::move(layer));
  TheFieldCache().SetRoot(interpreter);
  PlugVariableServices();
  PlugRecordServices();
  PlugSystemCalls();
  PlugFieldHelpers();
  HookNewDialogForms(interpreter);
  InstallSystemCommands();
  UseStandardErrorBox();
}

}  // namespace kv
