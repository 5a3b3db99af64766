// A filter tree (FilterSql.h) decided on a row in memory, for rows that no table cursor
// fetches: a query's result. The answers are those of FilterCondition's SQL on either
// driver: text is compared and matched through Collation.h as the engines do, a blank field
// is NULL (it sorts first and fails every LIKE), "begins"/"contains" on a number or date
// field compare the whole value.
#pragma once

#include "db/FilterSql.h"
#include "db/Types.h"

#include <vector>

namespace db {

// fields: the row's fields by number, as the node's field numbers count them. A field
// number the row lacks matches nothing.
bool FilterRowMatches(const FilterNode& node, const std::vector<FieldDef>& fields, const std::vector<Value>& row);

}  // namespace db
