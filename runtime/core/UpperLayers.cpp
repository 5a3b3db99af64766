#include "core/UpperLayers.h"

#include <cstdio>

#include "base/AnsiCase.h"
#include "core/Interpreter.h"
#include "core/RuntimeError.h"
#include "vcl/Forms.h"

namespace kv {
namespace {

UpperLayers& Defaults() {
  static UpperLayers defaults;
  return defaults;
}

UpperLayers*& Plugged() {
  static UpperLayers* layers = nullptr;
  return layers;
}

}  // namespace

vcl::TCustomForm* UpperLayers::NewDialogForm(vcl::TComponent* owner) { return new vcl::TForm(owner); }

void UpperLayers::ShowHandlerError(const std::exception& e) { std::fprintf(stderr, "%s\n", e.what()); }

vcl::TComponent* UpperLayers::LookUpComponent(vcl::TComponent* start, std::string_view name) {
  for (vcl::TComponent* owner = start; owner; owner = owner->Owner()) {
    if (base::AnsiLowerCase(owner->Name()) == base::AnsiLowerCase(name)) return owner;
    if (vcl::TComponent* found = owner->FindComponent(name)) return found;
  }
  return nullptr;
}

std::string UpperLayers::DataFieldText(vcl::TComponent&, std::string_view) {
  throw RuntimeError("Komponente nicht vorhanden.");
}

void UpperLayers::SetDataFieldText(vcl::TComponent&, std::string_view, std::string_view) {
  throw RuntimeError("Komponente nicht vorhanden.");
}

bool UpperLayers::InterpretedDispatch() const {
  const TInterpreter* interpreter = Interpreter();
  return interpreter != nullptr && interpreter->Mode() == RunMode::Interpreted;
}

void PlugUpperLayers(UpperLayers* layers) { Plugged() = layers; }

UpperLayers& Layers() { return Plugged() != nullptr ? *Plugged() : Defaults(); }

bool IsDialogFormClass(const vcl::TComponent* component) {
  if (component == nullptr) return false;
  const vcl::TMetaClass* dialogForm = Layers().DialogFormClass();
  return component->InheritsFrom(dialogForm != nullptr ? *dialogForm : vcl::TCustomForm::StaticClass());
}

vcl::TCustomForm* NewDialogForm(vcl::TComponent* owner) { return Layers().NewDialogForm(owner); }

}  // namespace kv
