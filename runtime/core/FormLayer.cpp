#include "core/FormLayer.h"

namespace kv {
namespace {

FormLayer& Layer() {
  static FormLayer layer;
  return layer;
}

}  // namespace

void SetFormLayer(FormLayer layer) { Layer() = std::move(layer); }
const FormLayer& TheFormLayer() { return Layer(); }

bool IsDialogFormClass(const vcl::TComponent* component) {
  if (component == nullptr) return false;
  const vcl::TMetaClass* dialogForm = Layer().dialogFormClass;
  return component->InheritsFrom(dialogForm != nullptr ? *dialogForm : vcl::TCustomForm::StaticClass());
}

vcl::TCustomForm* NewDialogForm(vcl::TComponent* owner) {
  if (Layer().newDialogForm) return Layer().newDialogForm(owner);
  return new vcl::TForm(owner);
}

}  // namespace kv
