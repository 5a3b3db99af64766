// The debug services: a debugging front end writes requests into Info.dbg (answered in
// place) and one assignment into InfoVal.dbg. The files let any reader of them see and set
// every variable, so they are answered only when the environment variable KV4_DEBUG_FILES
// is 1, and only in the run's private directory (mode 0700).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// A variable as the debug answer shows it; the record buffers plug the lookup.
struct DebugVariable {
  std::string name;
  std::string value;
  bool isText = false;
};
using DebugVariableLookup = std::function<std::optional<DebugVariable>(std::string_view name)>;
void SetDebugVariableLookup(DebugVariableLookup lookup);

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
