/*
 * Connects a dialog form's hooks to the dispatcher, which knows senders by name; a form created
 * during the run is first moved under the main form and taken out of design state.
 */
#include "forms/FormDispatch.h"

#include "core/Dispatcher.h"
#include "forms/DialogForm.h"

namespace kv {

void InstallDispatchHooks(TKVDialogForm& form) {
  form.EventHook = [](TKVDialogForm& f, vcl::TObject* sender, const std::string& eventName) {
    const auto* component = dynamic_cast<vcl::TComponent*>(sender);
    DispatchFormEvent(f, component ? component->Name() : std::string(), eventName);
  };
  form.ProcedureHook = [](TKVDialogForm& f, const std::string& name) { RunEventOrProcedure(f, name); };
  form.Running = true;
}

void JoinNewDialogForm(vcl::TComponent& created, vcl::TComponent* mainForm) {
  auto* form = dynamic_cast<TKVDialogForm*>(&created);
  if (!form) return;
  if (mainForm && form->Owner() != mainForm) {
    // Leaves the old owner first, so that two owners never list the form at once.
    if (form->Owner()) form->Owner()->RemoveComponent(form);
    mainForm->InsertComponent(form);
  }
  form->SetDesigning(false);
  InstallDispatchHooks(*form);
}

}  // namespace kv
