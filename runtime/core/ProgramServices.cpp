// GetCompPointer, GetFuncPointer, KVStart and HandleMessages; see ProgramServices.h.
#include "core/ProgramServices.h"

#include "base/AnsiCase.h"
#include "base/Process.h"
#include "core/Dispatcher.h"
#include "core/Finder.h"
#include "core/FormPrinting.h"
#include "core/Interpreter.h"
#include "core/ModuleLibrary.h"
#include "core/RuntimeError.h"
#include "core/ServiceTable.h"
#include "core/StrUtils.h"
#include "core/UpperLayers.h"
#include "vcl/Forms.h"
#include "vcl/NameCompare.h"
#include "vcl/Screen.h"

namespace kv {
namespace {

constexpr int kShowNormal = 1;  // SW_SHOWNORMAL

std::string TextCopy(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

}  // namespace

kv4::Component* GetCompPointerService(const char* name) {
  std::string wanted = TextCopy(name);
  // The module's data export ___kvsystem binds the System component.
  if (vcl::SameName(wanted, "__kvsystem")) wanted = "system";
  TFinder* finder = Finder();
  if (finder == nullptr) return nullptr;
  return reinterpret_cast<kv4::Component*>(finder->FindComponentByPath(nullptr, wanted));
}

kv4::Procedure GetFuncPointerService(const char* name) {
  ModuleLibrary* module = DispatchModule();
  if (module == nullptr) return nullptr;
  const std::string lower = base::AnsiLowerCase(TextCopy(name));
  const std::string exportName =
      lower.find("___") != std::string::npos ? "_" + lower + "@0" : "_" + lower + "_exec@0";
  return module->FindFunction<kv4::Procedure>(exportName);
}

void KVStartService(const char* command) {
  const std::string text = TextCopy(command);
  const std::string lower = base::AnsiLowerCase(text);
  const auto jet = lower.find(".jet");
  if (jet == std::string::npos) {
    if (!base::WinExec(text, kShowNormal).Started()) throw RuntimeError("Kann Anweisung nicht starten.");
    return;
  }
  TInterpreter* interpreter = Interpreter();
  if (interpreter == nullptr) throw RuntimeError("Kann Anweisung nicht starten.");
  interpreter->SetNextProject(lower.substr(0, jet + 4));
  vcl::TStringList& keep = interpreter->KeepList();
  keep.Clear();
  std::string rest = lower.substr(jet + 4);
  std::string word;
  while (!rest.empty()) {
    CutNextToken(rest, word);
    if (!word.empty()) keep.Add(word);
  }
}

int HandleMessagesService() {
  vcl::Application().HandleMessage();
  return 0;
}

int KVPrintService() {
  UpperLayers& layers = Layers();
  // Saying nothing would let the module believe the form went to the printer.
  if (!layers.HasFormPrinter()) throw RuntimeError("Drucken ist nicht möglich: es ist kein Drucker eingerichtet");
  if (!layers.ConfirmPrintDialog()) return 0;
  // The dialog has closed: the active window is the module's again.
  if (vcl::TCustomForm* form = vcl::Screen().ActiveForm()) layers.PrintFormImage(*form);
  return 0;
}

void InstallProgramServices() {
  kv4::ServiceTable& bodies = ServiceBodies();
  bodies.GetCompPointer = &GetCompPointerService;
  bodies.GetFuncPointer = &GetFuncPointerService;
  bodies.KVStart = &KVStartService;
  bodies.HandleMessages = &HandleMessagesService;
  bodies.KVPrint = &KVPrintService;
}

}  // namespace kv
