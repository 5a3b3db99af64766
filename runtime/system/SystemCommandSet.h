// The run-time's System commands: InstallSystemCommands registers every word of the command
// table (core/SystemCommands.h). Start-up calls it once; calling it again restores the
// run-time's own handlers.
//
// Two commands open dialogs of other parts and reach them through a hook: "edit" (a property
// editor's dialog of the form designer) and "showcalendar" (the date dialog). Until a hook
// is set, each raises a German message saying the dialog is not available.
#pragma once

#include <functional>
#include <string>

#include "base/DateTime.h"

namespace kv {

void InstallSystemCommands();

// "edit <property> von <component>": opens the dialog of the property editor that the
// reference "<English property>^<lower-case component>" resolves to; does nothing when
// there is none.
using PropertyDialogOpener = std::function<void(const std::string& reference)>;
void SetPropertyDialogOpener(PropertyDialogOpener opener);

// "showcalendar": shows the date dialog modally on the date, which it may change; returns
// the modal result (3: aborted).
using CalendarDialog = std::function<int(base::TDateTime& date)>;
void SetCalendarDialog(CalendarDialog dialog);

}  // namespace kv
