// The named-variable services of the modules (SetIntField ... GetBoolField) on the field
// cache: a write reaches every field of the name, a read takes the representative.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/UpperLayers.h"

namespace kv {

class TMemField;

// Every field of the variable ("$" removed); raises "Feld \"<NAME>\" nicht gefunden".
const std::vector<TMemField*>& VariableFields(std::string_view name);
TMemField& Variable(std::string_view name);  // the representative

// The text assignment of SetCharField: numbers through the arithmetic evaluator.
void AssignVariableText(TMemField& field, std::string_view text);

// The debug files' view of a variable: its field's own name, texts in quotes.
std::optional<DebugVariable> DebugVariableOf(std::string_view name);

// Plugs the eight services into ServiceBodies().
void PlugVariableServices();

}  // namespace kv
