// Internal: whether a query can give an updatable ("live") result, and the statement that
// reads it with each row's identity. Live is a SELECT over one table without DISTINCT,
// GROUP BY, HAVING, UNION, a join or an aggregate; its columns that name a field of the
// table are writable, every other column (an expression, a constant) stays read-only.
#pragma once

#include "db/SqlTranslator.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

struct LiveSelect {
  std::string table;  // the stored name
  std::string sql;    // the statement with the row identity as its last column
  struct Item {
    bool star = false;  // "*" or "T.*": the table's fields, matched by column name
    std::string field;  // the field a plain column names; "" for an expression
  };
  std::vector<Item> items;  // the select list in order
};

// sql in the driver's dialect (as the translator gives it); rowIdColumn as
// Connection::RowIdColumn. Null when the statement cannot be live.
std::optional<LiveSelect> PlanLiveSelect(std::string_view sql, std::string_view rowIdColumn, const TableLookup& lookup);

}  // namespace db
