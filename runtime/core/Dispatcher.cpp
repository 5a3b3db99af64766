#include "core/Dispatcher.h"

#include <cstdio>
#include <map>
#include <unordered_map>
#include <utility>

#include "base/AnsiCase.h"
#include "core/EventViewer.h"
#include "core/Interpreter.h"
#include "core/KeywordList.h"
#include "core/ModuleLibrary.h"
#include "core/RuntimeError.h"
#include "core/ServiceStrings.h"
#include "core/StrUtils.h"
#include "core/UpperLayers.h"
#include "kv4/ModuleInterface.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"

namespace kv {
namespace {

struct DispatchState {
  ModuleLibrary* module = nullptr;
  std::map<std::string, void*> exports;  // decorated name -> address (null: not exported)
  // form + '\1' + control + '\1' + event -> the handler found for it (null: none), so that
  // a repeated event builds no names; emptied with the module and every assignment.
  std::unordered_map<std::string, void*> resolved;
  std::map<std::string, std::string> assigned;
  std::string eventComponent;
};

DispatchState& Dispatching() {
  static DispatchState state;
  return state;
}

std::string FormWord(std::string_view formName) {
  std::string word = Lower(formName);
  return word == "definitionen" ? std::string("defs") : word;
}

std::string ExportName(std::string_view stem) { return Lower(NameToIdentifier("_" + std::string(stem) + "@0")); }

void* CachedExport(const std::string& name) {
  DispatchState& state = Dispatching();
  const auto found = state.exports.find(name);
  if (found != state.exports.end()) return found->second;
  void* address = state.module ? state.module->FindExport(name) : nullptr;
  state.exports.emplace(name, address);
  return address;
}

void ShowHandlerError(const std::exception& e) { Layers().ShowHandlerError(e); }

// Module code reaches here through exceptions of the service protocol; whatever it raises
// is shown and the run goes on.
void CallHandler(void* address) {
  try {
    const auto procedure = reinterpret_cast<kv4::Procedure>(address);
    procedure();
    services::FreeResult();
  } catch (const std::exception& e) {
    services::FreeResult();
    ShowHandlerError(e);
  }
}

}  // namespace

void SetDispatchModule(ModuleLibrary* module) {
  Dispatching().module = module;
  Dispatching().exports.clear();
  Dispatching().resolved.clear();
}

ModuleLibrary* DispatchModule() { return Dispatching().module; }

std::string EventWord(std::string_view eventName) {
  const std::string german = TranslateToGerman("on" + Lower(eventName));
  if (Lower(std::string_view(german).substr(0, 3)) == "bei") return german.substr(3);
  return german.size() > 2 ? german.substr(2) : std::string();
}

HandlerCandidates BuildHandlerCandidates(std::string_view formName, std::string_view controlName,
                                         std::string_view eventName) {
  const std::string stem = FormWord(formName) + "___" + std::string(controlName);
  HandlerCandidates candidates;
  candidates.first = ExportName(stem + EventWord(eventName));
  const std::string key = Lower(formName) + "___" + std::string(controlName) + "___" + std::string(eventName);
  if (const std::string* handler = AssignedHandler(key)) candidates.first = "_" + *handler + "@0";
  candidates.second = ExportName(stem + Lower(eventName));
  return candidates;
}

void AssignEventHandler(std::string_view key, std::string_view handlerName) {
  std::string handler = Lower(handlerName);
  static constexpr std::string_view kDefinitions = "definitionen___";
  if (handler.starts_with(kDefinitions)) handler = "defs___" + handler.substr(kDefinitions.size());
  Dispatching().assigned[Lower(key)] = std::move(handler);
  Dispatching().resolved.clear();
}

void ClearAssignedHandler(std::string_view key) {
  Dispatching().assigned.erase(Lower(key));
  Dispatching().resolved.clear();
}

void ClearAssignedHandlers() {
  Dispatching().assigned.clear();
  Dispatching().resolved.clear();
}

const std::string* AssignedHandler(std::string_view key) {
  const auto found = Dispatching().assigned.find(Lower(key));
  return found == Dispatching().assigned.end() ? nullptr : &found->second;
}

const std::string& EventComponent() { return Dispatching().eventComponent; }

void SetEventComponent(std::string_view text) { Dispatching().eventComponent = std::string(text); }


void DispatchFormEvent(std::string_view formName, std::string_view controlName, std::string_view eventName) {
  DispatchState& state = Dispatching();
  state.eventComponent.assign(formName).append("___").append(controlName);
  std::string key;
  key.reserve(formName.size() + controlName.size() + eventName.size() + 2);
  key.append(formName).append(1, '\1').append(controlName).append(1, '\1').append(eventName);
  if (const auto known = state.resolved.find(key); known != state.resolved.end() && known->second) {
    CallHandler(known->second);
    return;
  }
  const HandlerCandidates candidates = BuildHandlerCandidates(formName, controlName, eventName);
  void* address = CachedExport(candidates.first);
  if (!address) address = CachedExport(candidates.second);
  if (!address) {
    if (!state.module) return;
    const std::string name = candidates.second.substr(1, candidates.second.size() - 3);
    throw RuntimeError(TranslateText("Ereignis \"" + name + "\" konnte nicht gefunden werden."));
  }
  state.resolved.emplace(std::move(key), address);
  CallHandler(address);
}

void RunStartProcedure(std::string_view formName) {
  void* address = CachedExport(Lower("_" + std::string(formName) + "_exec@0"));
  if (address) CallHandler(address);
}

bool InterpretedDispatch() { return Layers().InterpretedDispatch(); }

void DispatchFormEvent(vcl::TComponent& form, std::string_view controlName, std::string_view eventName) {
  if (!InterpretedDispatch()) {
    DispatchFormEvent(form.Name(), controlName, eventName);
    return;
  }
  const TInterpreter* interpreter = Interpreter();
  const vcl::TComponent* viewer = interpreter ? interpreter->EventViewerForm() : nullptr;
  RunEventOrProcedure(form, "___" + EventHandlerName(viewer, controlName, eventName));
}

namespace {

const std::vector<std::string>* CodeLinesOf(const vcl::TComponent& form, std::string_view name) {
  const TInterpreter* interpreter = Interpreter();
  const CodeLists* lists = interpreter ? interpreter->CodeListsOf(&form) : nullptr;
  if (!lists) return nullptr;
  const auto found = lists->find(Lower(name));
  return found == lists->end() ? nullptr : &found->second;
}

std::string ModelFileName(vcl::TComponent& form) {
  const vcl::PropInfo* prop = form.ClassType().FindProp("FileName");
  return prop && prop->kind == vcl::TypeKind::String ? vcl::GetStrProp(form, "FileName") : std::string();
}

}  // namespace

void RunEventOrProcedure(vcl::TComponent& form, std::string_view name) {
  if (!InterpretedDispatch()) {
    RunStartProcedure(form.Name());
    return;
  }
  const std::vector<std::string>* lines = CodeLinesOf(form, name);
  if (!lines || !Layers().HasLineRunner()) {
    const std::string shown = name.size() > 3 ? std::string(name.substr(3)) : std::string();
    throw RuntimeError("Kann Ereignis oder Ausführung " + shown + " nicht verarbeiten");
  }
  try {
    Layers().RunLines(form, ModelFileName(form), *lines);
  } catch (const std::exception& e) {
    ShowHandlerError(e);
    throw;
  }
}

}  // namespace kv
