// A table cursor's filter text, read against the table's fields and compiled into an SQL
// condition with bound values, so that no filter text changes what a query does:
//   NAME = 'Meier' and (ORT = 'Bonn' or NR >= 20) and not AKTIV = FALSE
// Operands: a field (a name, "quoted" or [bracketed]) compared with a literal ('text',
// a number, TRUE or FALSE) by = <> < > <= >=, either way round; and, or, not, brackets,
// without case. A literal is read as the field's type reads text ('01.02.2003' for a
// date). Text compares case-sensitively, in the engine's order. A blank ('') is NULL,
// which sorts first: "x = ''" asks for a blank field, "x <> 'a'" and "x < 'b'" take blank
// fields along.
// Nodes built in code (the filter dialog's criteria) may also ask whether a text field
// begins with or contains a value, and compare without case; texts never spell these.
#pragma once

#include "db/KeysetSql.h"
#include "db/Types.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

struct FilterNode {
  enum class Kind { And, Or, Not, Compare };
  Kind kind = Kind::Compare;
  std::vector<FilterNode> operands;  // And, Or: two or more; Not: one
  int fieldNo = -1;                  // Compare
  std::string op;                    // "=", "<>", "<", ">", "<=", ">=", "begins", "contains"
  Value value;                       // converted to the field's type
  // Text without case, as a case-insensitive index orders it (Collation.h's folding).
  bool caseInsensitive = false;
};

// A comparison node of field, op and value; "begins" and "contains" on text fields only.
FilterNode FilterCompare(int fieldNo, std::string op, Value value, bool caseInsensitive = false);
// Both (either may be empty: the other alone).
std::optional<FilterNode> FilterBoth(std::optional<FilterNode> a, std::optional<FilterNode> b);

// How a driver writes a field in a filter: as compared (case-sensitively, or without case
// in its case-insensitive collation), and folded to upper case for a LIKE without case.
struct FilterColumns {
  std::function<std::string(int fieldNo, bool caseInsensitive)> compare;
  std::function<std::string(int fieldNo)> upper;
  // The parameter of a LIKE pattern of that many bytes, which may be longer than the
  // field; null: a bare "?".
  std::function<std::string(std::size_t length)> pattern;
  // = and <> without case compare the folded texts (upper above) instead of going through
  // the collation without case: for a server whose collation misses pairs the engine folds.
  bool foldForEquality = false;
};

// Throws DbError SqlError "Filter ungültig: ..." naming what it could not read, or
// FieldNotFound "Feld 'X' nicht gefunden".
FilterNode ParseFilter(std::string_view text, const TableDef& def);

// The condition in SQL, every value a bound parameter; "begins" and "contains" become a
// LIKE on the value with its wildcards escaped.
keyset::Sql FilterCondition(const FilterNode& node, const TableDef& def, const FilterColumns& columns);

}  // namespace db
