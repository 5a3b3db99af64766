// A table cursor's filter text, read against the table's fields and compiled into an SQL
// condition with bound values, so that no filter text changes what a query does:
//   NAME = 'Meier' and (ORT = 'Bonn' or NR >= 20) and not AKTIV = FALSE
// Operands: a field (a name, "quoted" or [bracketed]) compared with a literal ('text',
// a number, TRUE or FALSE) by = <> < > <= >=, either way round; and, or, not, brackets,
// without case. A literal is read as the field's type reads text ('01.02.2003' for a
// date). Text compares case-sensitively, in the engine's order. A blank ('') is NULL,
// which sorts first: "x = ''" asks for a blank field, "x <> 'a'" and "x < 'b'" take blank
// fields along.
#pragma once

#include "db/KeysetSql.h"
#include "db/Types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

struct FilterNode {
  enum class Kind { And, Or, Not, Compare };
  Kind kind = Kind::Compare;
  std::vector<FilterNode> operands;  // And, Or: two or more; Not: one
  int fieldNo = -1;                  // Compare
  std::string op;                    // "=", "<>", "<", ">", "<=", ">="
  Value value;                       // converted to the field's type
};

// Throws DbError SqlError "Filter ungültig: ..." naming what it could not read, or
// FieldNotFound "Feld 'X' nicht gefunden".
FilterNode ParseFilter(std::string_view text, const TableDef& def);

// The condition in SQL; column gives the driver's expression of a field as compared
// (its case-sensitive collation).
keyset::Sql FilterCondition(const FilterNode& node, const TableDef& def,
                            const std::function<std::string(int fieldNo)>& column);

}  // namespace db
