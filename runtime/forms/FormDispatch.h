// Links dialog forms to the dispatcher: the hooks the run loop installs on a loaded form and
// on one that the System's NewComponent creates.
#pragma once

namespace vcl {
class TComponent;
}

namespace kv {

class TKVDialogForm;

// EventHook: DispatchFormEvent with the form's and the sender's names; ProcedureHook: the
// form's start procedure. Sets Running.
void InstallDispatchHooks(TKVDialogForm& form);
// A component that the System's NewComponent created: a dialog form leaves design state and
// gets the hooks; mainForm (the interpreter form) becomes its owner when given. Anything
// else is left alone.
void JoinNewDialogForm(vcl::TComponent& created, vcl::TComponent* mainForm);

}  // namespace kv
