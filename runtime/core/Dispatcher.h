// The event dispatcher: every control event of a program form arrives here as (form, control
// name, English event name without "On"). In compiled mode it runs the module's handler
// export; the run loop hands it the loaded module, and while none is loaded every event is
// ignored. Export look-ups are cached until the module changes. In interpreted mode the
// project's event viewer names the handler, whose line code the form carries.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {
class TComponent;
}

namespace kv {

class ModuleLibrary;

// Called by the run loop when a module is bound (the module) and unbound (nullptr).
void SetDispatchModule(ModuleLibrary* module);
[[nodiscard]] ModuleLibrary* DispatchModule();

// "on" + event name in German without its leading "Bei" (otherwise without its first two
// letters): "Click" gives "Klick", "Sized" gives "chGrössenänderung".
[[nodiscard]] std::string EventWord(std::string_view eventName);

// The two export names tried for an event, decorated ("_hauptmenue___button1klick@0").
struct HandlerCandidates {
  std::string first;
  std::string second;
};
[[nodiscard]] HandlerCandidates BuildHandlerCandidates(std::string_view formName, std::string_view controlName,
                                                       std::string_view eventName);

// Handlers assigned at run time (the System component's Event property): key form name +
// "___" + control name + "___" + event name, case ignored; the handler name is kept lower
// case with a leading "definitionen___" written "defs".
void AssignEventHandler(std::string_view key, std::string_view handlerName);
void ClearAssignedHandler(std::string_view key);
void ClearAssignedHandlers();
[[nodiscard]] const std::string* AssignedHandler(std::string_view key);

// form name + "___" + control name of the last compiled event.
[[nodiscard]] const std::string& EventComponent();
void SetEventComponent(std::string_view text);

// Runs the handler of the event. Raises "Ereignis "<name>" konnte nicht gefunden werden."
// when a module is loaded and exports neither candidate; a handler's own exception is shown
// in the error box (UpperLayers::ShowHandlerError) and never leaves.
void DispatchFormEvent(std::string_view formName, std::string_view controlName, std::string_view eventName);

// The start procedure "_<form>_exec@0" of a form, when the module exports it.
void RunStartProcedure(std::string_view formName);

// The form's EventHook and ProcedureHook: compiled or interpreted as the run goes.
void DispatchFormEvent(vcl::TComponent& form, std::string_view controlName, std::string_view eventName);
// Compiled: the form's start procedure (the name is not used). Interpreted: the form's code
// list of that name ("___quelle", "___" + handler), case ignored; raises "Kann Ereignis
// oder Ausführung <name> nicht verarbeiten" without it. An exception of the lines is shown
// in the error box and raised again.
void RunEventOrProcedure(vcl::TComponent& form, std::string_view name);

// The lines run through UpperLayers::RunLines, with the form's model file as the current
// source file; while no line-code interpreter is plugged, interpreted mode finds no code.

// Whether events go to line code (UpperLayers::InterpretedDispatch).
[[nodiscard]] bool InterpretedDispatch();

}  // namespace kv
