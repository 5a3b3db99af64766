// Where the own editors take their lists from: the definitions form, the data files and
// record buffers on it, and the field and index names behind them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/DataFile.h"
#include "data/RecordBuffer.h"
#include "forms/DialogForm.h"

namespace kv::design {

// The open dialog form named exactly "Definitionen" (the one listed last of several).
TKVDialogForm* DefinitionsForm();
// The definitions form's component of that name ("$" removed, case ignored), or null.
vcl::TComponent* DefinitionComponent(std::string_view name);

// The table's definition of a data file (its open cursor's, else the engine's).
db::TableDef TableDefOf(TDataFile& dataFile);
std::vector<std::string> FieldNamesOf(TDataFile& dataFile);
// Named indexes of the data file's table, in the table's order.
std::vector<std::string> IndexNamesOf(TDataFile& dataFile);
std::vector<std::string> BufferFieldNames(const TSatz& buffer);
// The field names of a data set by name: a data file's table or a record buffer's fields.
std::vector<std::string> DataSetFieldNames(std::string_view name);

}  // namespace kv::design
