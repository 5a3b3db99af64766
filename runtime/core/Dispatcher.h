// The event dispatcher of compiled mode: every control event of a program form arrives here
// as (form name, control name, English event name without "On") and runs the module's
// handler export. The run loop hands it the loaded module; while none is loaded every event
// is ignored. Export look-ups are cached until the module changes.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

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

// Where a handler's exception is shown; the forms layer installs the standard error box.
// Without one the text goes to standard error.
using HandlerErrorBox = std::function<void(const std::exception&)>;
void SetHandlerErrorBox(HandlerErrorBox box);

// Runs the handler of the event. Raises "Ereignis "<name>" konnte nicht gefunden werden."
// when a module is loaded and exports neither candidate; a handler's own exception is shown
// in the error box and never leaves.
void DispatchFormEvent(std::string_view formName, std::string_view controlName, std::string_view eventName);

// The start procedure "_<form>_exec@0" of a form, when the module exports it.
void RunStartProcedure(std::string_view formName);

}  // namespace kv
