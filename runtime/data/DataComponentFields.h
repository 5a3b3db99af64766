// The fields of the data file and the record buffer as the property services reach them:
// GetProperty and SetProperty with "_" + a field name.
#pragma once

namespace kv {

// Plugs the access into the property services.
void PlugDataComponentFields();

}  // namespace kv
