// The run's log (standard log stream): errors that no one is there to see, such as those of
// work the run-time does on its own between handlers. Each line names the item.
#pragma once

#include <exception>
#include <string_view>

namespace kv {

// "<what>: <error text>", what naming the item and the work ("Auffrischen der Datendatei
// \"Kunden\"").
void LogRunError(std::string_view what, const std::exception& error);

}  // namespace kv
