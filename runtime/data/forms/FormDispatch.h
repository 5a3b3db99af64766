// Links dialog forms to the dispatcher: the hooks the run loop installs on a loaded form,
// and the standard error box for handlers' exceptions.
#pragma once

namespace vcl {
class TComponent;
}

namespace kv {

class TKVDialogForm;

// EventHook: DispatchFormEvent with the form's and the sender's names; ProcedureHook: the
// form's start procedure. Sets Running.
void InstallDispatchHooks(TKVDialogForm& form);
// A dialog form that the System's NewComponent creates gets the hooks; mainForm (the
// interpreter form) becomes its owner when given.
void HookNewDialogForms(vcl::TComponent* mainForm);
// Handlers' exceptions go to the application's standard error box.
void UseStandardErrorBox();

}  // namespace kv
