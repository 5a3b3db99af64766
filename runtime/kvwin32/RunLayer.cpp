#include "kvwin32/RunLayer.h"

#include <cstdlib>
#include <exception>
#include <filesystem>

#include "base/TempFiles.h"
#include "base/WinPath.h"
#include "db/Session.h"

#include "core/FormLayer.h"
#include "core/Interpreter.h"
#include "core/PropertyBinding.h"
#include "data/DataComponentFields.h"
#include "data/DataFile.h"
#include "data/DataServices.h"
#include "data/FieldCache.h"
#include "data/forms/DialogForm.h"
#include "data/forms/FormDispatch.h"
#include "design/EditProperty.h"
#include "design/FormDesigner.h"
#include "data/SystemCalls.h"
#include "interp/LineCode.h"
#include "interp/Locals.h"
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

std::unique_ptr<db::Session> OpenEngineSession() {
  db::EngineConfig config;
  const char* named = std::getenv("KV_ENGINE_CONFIG");
  const std::string file = named != nullptr && *named != '\0'
                               ? std::string(named)
                               : base::CurrentWinPathSettings()->installRoot + "/kvdb.cfg";
  if ((named != nullptr && *named != '\0') || std::filesystem::exists(file)) config = db::EngineConfig::Load(file);
  if (config.privateDir.empty()) config.privateDir = base::RunTempDirectory();
  auto session = std::make_unique<db::Session>(std::move(config));
  SetEngineSession(session.get());
  return session;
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
  layer.projectStarting = [] { SetStopMark(false); };
  layer.createLocals = [](vcl::TCustomForm& form) { CreateLocals(form); };
  SetFormLayer(std::move(layer));
  TheFieldCache().SetRoot(interpreter);
  InstallDataServices();
  PlugDataComponentFields();
  HookNewDialogForms(interpreter);
  InstallSystemCommands();
  CreateFormDesigner();
  RegisterPropertyEditors();
  // "edit <property> von <component>": the property editor's dialog, when it has one.
  SetPropertyDialogOpener([](const std::string& reference) {
    const std::size_t caret = reference.find('^');
    if (caret == std::string::npos) return;
    if (vcl::TComponent* component = LookUpComponent(Interpreter(), reference.substr(caret + 1)))
      EditPropertyDialog(*component, reference.substr(0, caret));
  });
  UseStandardErrorBox();
  PlugLineCodeInterpreter();
}

}  // namespace kv
