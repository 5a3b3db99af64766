// The property services of the module interface (SetProperty ... GetBoolProperty) and
// GetIndexFieldName. A component handle is the address of the vcl component.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vcl {
class TComponent;
}

namespace kv {

// The fields of data components by property name: "_" + field name on a data file or a
// record buffer reaches the field of its current record (UpperLayers::IsDataComponent and
// its neighbours); without the data layer every name goes to the property binding.
// The field's value as text; raises "Komponente nicht vorhanden." when component is no data
// component (or none is plugged) and the data layer's message for a missing field.
std::string DataFieldText(vcl::TComponent* component, std::string_view field);

// Plugs the services into ServiceBodies().
void PlugPropertyServices();

// The name of an element of a 4GL array: "v_feld" for the first, "v_feld_i7" for the 7th.
std::string IndexFieldName(std::string_view name, std::string_view dimensions, std::string_view indices);

}  // namespace kv
