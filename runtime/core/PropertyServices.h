// The property services of the module interface (SetProperty ... GetBoolProperty) and
// GetIndexFieldName. A component handle is the address of the vcl component.
#pragma once

#include <string>
#include <string_view>

namespace kv {

// Plugs the services into ServiceBodies().
void PlugPropertyServices();

// The name of an element of a 4GL array: "v_feld" for the first, "v_feld_i7" for the 7th.
std::string IndexFieldName(std::string_view name, std::string_view dimensions, std::string_view indices);

}  // namespace kv
