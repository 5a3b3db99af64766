// The run-time's System commands: InstallSystemCommands registers every word of the command
// table (core/SystemCommands.h). Start-up calls it once; calling it again restores the
// run-time's own handlers.
//
// Two commands open dialogs of other parts and reach them through core/UpperLayers.h: "edit"
// (OpenPropertyDialog: a property editor's dialog of the form designer) and "showcalendar"
// (ShowCalendarDialog: the date dialog). While none is plugged, each raises a German message
// saying the dialog is not available.
#pragma once

namespace kv {

void InstallSystemCommands();

}  // namespace kv
