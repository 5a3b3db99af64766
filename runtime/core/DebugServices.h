// The debug services: a debugging front end writes requests into Info.dbg (answered in
// place) and one assignment into InfoVal.dbg. The files let any reader of them see and set
// every variable, so they are answered only when the environment variable KV4_DEBUG_FILES
// is 1, and only in the run's private directory (mode 0700).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/UpperLayers.h"

namespace kv {

// Variables come from UpperLayers::DebugVariableOf (the record buffers).

bool DebugFilesEnabled();
std::string DebugInfoFile();    // <run directory>/Info.dbg
std::string DebugValuesFile();  // <run directory>/InfoVal.dbg

// The answer to one Info.dbg line.
std::string AnswerDebugRequest(std::string_view line);
// Applies one InfoVal.dbg line.
void ApplyDebugValue(std::string_view line);

// Plugs DebugInfos, DebugValues and check___quelle into ServiceBodies().
void PlugDebugServices();

}  // namespace kv
