// Stored procedures and generators, the server's own. Names are SQL identifiers as written
// in DDL without quotes (letters, digits, "_" and "$", case-insensitive); any other name
// is refused rather than pasted into SQL text.
#pragma once

#include "db/firebird/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace db::fb {

class Connection;
class Transaction;

struct ProcedureInfo {
  std::vector<std::string> inputs;  // parameter names in their declared order
  std::vector<std::string> outputs;
};

// From RDB$PROCEDURE_PARAMETERS; throws Error when the procedure does not exist.
ProcedureInfo DescribeProcedure(Connection& connection, Transaction& transaction,
                                std::string_view name);
// EXECUTE PROCEDURE with the inputs in declared order; returns the outputs in theirs.
Row ExecuteProcedure(Connection& connection, Transaction& transaction, std::string_view name,
                     const std::vector<Value>& inputs);

// GEN_ID(name, step): the generator's value after adding step.
std::int64_t NextGeneratorValue(Connection& connection, Transaction& transaction,
                                std::string_view name, std::int64_t step = 1);

// The stored form of an unquoted identifier ("ku_gen" -> "KU_GEN"); throws Error for
// anything that is not one.
std::string StoredName(std::string_view name);

}  // namespace db::fb
