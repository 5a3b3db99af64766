// The forms and data layers above the core, as the core's loader, run loop and finder see
// them: the dialog form class, the event hooks of a form just read, and what the record
// buffers and data files need when a project's forms change. kvwin32's start-up plugs them;
// without them the core works on plain forms, as its own tests do.
#pragma once

#include <functional>

#include "vcl/Forms.h"

namespace kv {

struct FormLayer {
  // The class of the run-time's dialog forms; null: every form counts as one.
  const vcl::TMetaClass* dialogFormClass = nullptr;
  // A new, empty dialog form made with its class's own constructor; null: a plain form.
  std::function<vcl::TCustomForm*(vcl::TComponent* owner)> newDialogForm;
  // A program form just read: Running, EventHook and ProcedureHook to the dispatcher.
  std::function<void(vcl::TCustomForm& form)> installEventHooks;
  // The definitions form just read: its EventHook to the dispatcher.
  std::function<void(vcl::TCustomForm& form)> hookDefinitionsForm;
  // The set of forms changed, so the field cache is stale.
  std::function<void()> formsChanged;
  // A "DEFS" form was merged (true) or a new load began (false).
  std::function<void(bool merged)> defsMergedChanged;
  // RefreshDataFiles on the definitions form.
  std::function<void(vcl::TCustomForm& definitions)> refreshDataFiles;
  // A new project begins: the stop mark of line code and input loops is cleared.
  std::function<void()> projectStarting;
  // A form just read declares its line-code locals (its list box "___locales").
  std::function<void(vcl::TCustomForm& form)> createLocals;
};

void SetFormLayer(FormLayer layer);
const FormLayer& TheFormLayer();

// True for a form of the dialog form class (any form while no layer is plugged).
bool IsDialogFormClass(const vcl::TComponent* component);
// A new, empty dialog form owned by owner.
vcl::TCustomForm* NewDialogForm(vcl::TComponent* owner);

}  // namespace kv
