// How the core reaches the layers above it: one object, plugged once by the composition root
// (kvwin32/RunRoot.h). Every entry has a default that does what the core alone would do, so
// the core runs on plain forms without any layer, as its own tests do.
//
// A new layer that the core (or a sibling layer) must reach adds an entry here with a no-op
// default and overrides it in the run's object (kvwin32/RunLayer.cpp); it never adds a
// setter of its own.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"

namespace vcl {
class TComponent;
class TCustomForm;
class TMetaClass;
class TWinControl;
}  // namespace vcl

namespace kv {

// A variable as the debug answer shows it.
struct DebugVariable {
  std::string name;
  std::string value;
  bool isText = false;
};

class UpperLayers {
public:
  virtual ~UpperLayers() = default;

  // ---- forms -------------------------------------------------------------------------------
  // The class of the run-time's dialog forms; null: every form counts as one.
  virtual const vcl::TMetaClass* DialogFormClass() const { return nullptr; }
  // A new, empty dialog form; by default a plain form.
  virtual vcl::TCustomForm* NewDialogForm(vcl::TComponent* owner);
  // A program form just read: Running, EventHook and ProcedureHook to the dispatcher.
  virtual void InstallEventHooks(vcl::TCustomForm&) {}
  // The definitions form just read: its EventHook to the dispatcher.
  virtual void HookDefinitionsForm(vcl::TCustomForm&) {}
  // A component that the System's NewComponent created, after its binding.
  virtual void ComponentCreated(vcl::TComponent&) {}
  // Where a handler's exception is shown; by default its text goes to standard error.
  virtual void ShowHandlerError(const std::exception& e);

  // ---- finder ------------------------------------------------------------------------------
  // A component by its name from a start component; by default the start component's owner
  // chain is searched.
  virtual vcl::TComponent* LookUpComponent(vcl::TComponent* start, std::string_view name);

  // ---- data --------------------------------------------------------------------------------
  // The set of forms changed, so caches of fields are stale.
  virtual void FormsChanged() {}
  // RefreshDataFiles on the definitions form, after a module is bound.
  virtual void RefreshDataFiles(vcl::TCustomForm&) {}
  // Data files and record buffers: "_" + field name as a property reaches a field.
  virtual bool IsDataComponent(const vcl::TComponent&) const { return false; }
  virtual std::string DataFieldText(vcl::TComponent& component, std::string_view field);
  virtual void SetDataFieldText(vcl::TComponent& component, std::string_view field, std::string_view text);
  // The debug services' view of a variable.
  virtual std::optional<DebugVariable> DebugVariableOf(std::string_view) { return std::nullopt; }
  // What a dialog field does with its bound data field (the data-bound dialog controls);
  // StoreFieldText raises when the data field rejects the text.
  virtual void StoreFieldText(vcl::TWinControl&) {}
  virtual void RestoreFieldText(vcl::TWinControl&) {}

  // ---- line code ---------------------------------------------------------------------------
  // Whether events go to line code; by default the run's mode.
  virtual bool InterpretedDispatch() const;
  // The line-code interpreter: false while there is none.
  virtual bool HasLineRunner() const { return false; }
  // Runs lines from line 0 with fresh procedure locals, sourceFile the current source file.
  virtual void RunLines(vcl::TComponent&, const std::string&, const std::vector<std::string>&) {}
  // A new project begins: the stop mark of line code and input loops is cleared.
  virtual void ProjectStarting() {}
  // A form just read declares its line-code locals (its list box "___locales").
  virtual void CreateLocals(vcl::TCustomForm&) {}

  // ---- dialogs of other parts --------------------------------------------------------------
  // KVPrint: false while no printer layer is there.
  virtual bool HasFormPrinter() const { return false; }
  virtual bool ConfirmPrintDialog() { return false; }
  virtual void PrintFormImage(vcl::TCustomForm&) {}
  // "edit": the property editor's dialog of "<English property>^<component>"; false while no
  // designer is there.
  virtual bool HasPropertyDialogs() const { return false; }
  virtual void OpenPropertyDialog(const std::string&) {}
  // "showcalendar": the date dialog, modal on the date; the modal result, or none while no
  // date dialog is there.
  virtual std::optional<int> ShowCalendarDialog(base::TDateTime&) { return std::nullopt; }
  // The System component's calendar date is the date dialog's: its calendar date, written
  // with its set date, one value for the whole run. None (false) while no date dialog is there.
  virtual std::optional<base::TDateTime> CalendarDate() const { return std::nullopt; }
  virtual bool SetCalendarDate(base::TDateTime) { return false; }
};

// The run's upper layers; null plugs the defaults again. The object stays the caller's.
void PlugUpperLayers(UpperLayers* layers);
UpperLayers& Layers();

// Plugs layers for a scope (a test's, or the run's), and the defaults again at its end.
class PluggedLayers {
public:
  explicit PluggedLayers(UpperLayers& layers) { PlugUpperLayers(&layers); }
  ~PluggedLayers() { PlugUpperLayers(nullptr); }
  PluggedLayers(const PluggedLayers&) = delete;
  PluggedLayers& operator=(const PluggedLayers&) = delete;
};

// True for a form of the dialog form class (any form while no layer is plugged).
bool IsDialogFormClass(const vcl::TComponent* component);
// A new, empty dialog form owned by owner.
vcl::TCustomForm* NewDialogForm(vcl::TComponent* owner);

}  // namespace kv
