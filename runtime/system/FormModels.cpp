#include "system/FormModels.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/AnsiCase.h"
#include "core/Dispatcher.h"
#include "core/Finder.h"
#include "core/Interpreter.h"
#include "core/ModuleLibrary.h"
#include "core/ProgramServices.h"
#include "core/ProcessUtils.h"
#include "core/RuntimeError.h"
#include "data/FieldCache.h"
#include "forms/DialogForm.h"
#include "forms/FormDispatch.h"
#include "kv4/ModuleInterface.h"
#include "vcl/Filer.h"
#include "vcl/ResourceRecord.h"

namespace kv {
namespace {

TInterpreter& MainForm() {
  TInterpreter* interpreter = Interpreter();
  if (interpreter == nullptr) throw RuntimeError("Kein Interpreter");
  return *interpreter;
}

void ClearNameCache() {
  if (TFinder* finder = Finder()) finder->ClearNameCache();
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RuntimeError("Datei \"" + path + "\" kann nicht geöffnet werden");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

vcl::TCustomForm& OwnedForm(std::string_view name) {
  TInterpreter& main = MainForm();
  const std::string wanted = base::AnsiLowerCase(name);
  for (int i = 0; i < main.ComponentCount(); ++i) {
    auto* form = dynamic_cast<vcl::TCustomForm*>(main.Components(i));
    if (form != nullptr && base::AnsiLowerCase(form->Name()) == wanted) return *form;
  }
  throw RuntimeError("Modellformular \"" + std::string(name) + "\" nicht gefunden");
}

}  // namespace

void SwapOutForm(vcl::TCustomForm& form, bool freeIt) {
  ClearNameCache();
  form.SetActiveControl(nullptr);
  const std::vector<std::uint8_t> stream = vcl::WriteComponentResource(form);
  const std::string path = WriteTempFile({reinterpret_cast<const char*>(stream.data()), stream.size()});
  vcl::TStringList& list = MainForm().SwappedOutForms();
  const std::string old = list.Values(form.Name());
  if (!old.empty() && old != path) std::remove(old.c_str());
  list.SetValues(form.Name(), path);
  if (freeIt) delete &form;
}

TKVDialogForm* SwapInForm(std::string_view name, std::string_view newName) {
  TInterpreter& main = MainForm();
  vcl::TStringList& list = main.SwappedOutForms();
  const int entry = list.IndexOfName(name);
  if (entry < 0) return nullptr;
  const std::string path = list.Values(name);
  const std::string formName(newName.empty() ? name : newName);
  // Read without an owner: a copy's stream carries the name of a form that still exists.
  auto form = std::make_unique<TKVDialogForm>(nullptr);
  try {
    vcl::ReadComponentResource(ReadFile(path), form.get(), {});
    form->SetName(formName);
  } catch (const std::exception&) {
    vcl::Application().ShowException(RuntimeError("Fehler beim Lesen von Modellformular \"" + std::string(name) + "\""));
    return nullptr;
  }
  form->SetDesigning(false);
  if (main.TakeSwappedOutUnread(name)) TInterpreter::PrepareProgramForm(*form);
  main.InsertComponent(form.get());
  TKVDialogForm* model = form.release();
  InstallDispatchHooks(*model);
  main.InstallEventHooks(*model);
  main.CollectCodeLists(*model);
  std::remove(path.c_str());
  list.Delete(list.IndexOfName(name));
  return model;
}

namespace {

// The names by which module handles can reach a form: its own, and each of its components'
// with the form's name before it and bare (a bare name finds the first form that has it).
std::vector<std::string> HandleNames(const vcl::TComponent& form) {
  const std::string owner = base::AnsiLowerCase(form.Name());
  std::vector<std::string> names;
  if (!owner.empty()) names.push_back(owner);
  for (int i = 0; i < form.ComponentCount(); ++i) {
    const std::string name = base::AnsiLowerCase(form.Components(i)->Name());
    if (name.empty()) continue;
    if (!owner.empty()) names.push_back(owner + "___" + name);
    names.push_back(name);
  }
  return names;
}

// Only these names can resolve otherwise once the form came or went: binding the whole module
// again asked for each of its thousands of handles at every print.
void BindHandles(const std::vector<std::string>& names) {
  ModuleLibrary* module = DispatchModule();
  if (module == nullptr) return;
  for (const std::string& name : names)
    if (auto** slot = static_cast<kv4::Component**>(module->FindOwnExport("_" + name)))
      *slot = GetCompPointerService(name.c_str());
}

// The field cache holds only the fields of these two forms' record buffers.
void ClearFieldCacheFor(std::string_view formName) {
  if (vcl::SameName(formName, "Definitionen") || vcl::SameName(formName, "SystemForm")) ClearFieldCache();
}

}  // namespace

void DeleteModel(std::string_view formName) {
  ClearFieldCacheFor(formName);
  ClearNameCache();
  vcl::TCustomForm& form = OwnedForm(formName);
  const std::vector<std::string> names = HandleNames(form);
  if (form.Modal()) {
    // Its modal loop is still running below this command: the window ends, and the form is
    // freed once the loop has returned. Nameless, it stands in the way of no "load".
    SwapOutForm(form, false);
    form.SetName("");
    form.SetModalResult(vcl::mrCancel);
    form.Release();
  } else {
    SwapOutForm(form, true);
  }
  ClearNameCache();
  BindHandles(names);
}

void LoadModel(std::string_view formName) {
  ClearFieldCacheFor(formName);
  ClearNameCache();
  if (const TKVDialogForm* model = SwapInForm(base::AnsiLowerCase(formName))) BindHandles(HandleNames(*model));
}

void CopyModel(std::string_view formName, std::string_view newName) {
  vcl::TCustomForm& form = OwnedForm(formName);
  SwapOutForm(form, false);
  TKVDialogForm* copy = SwapInForm(form.Name(), newName);
  if (copy == nullptr) return;
  ModuleLibrary* module = DispatchModule();
  if (module == nullptr) return;
  if (auto** slot = static_cast<kv4::Component**>(module->FindOwnExport("_" + base::AnsiLowerCase(newName))))
    *slot = reinterpret_cast<kv4::Component*>(copy);
}

}  // namespace kv
