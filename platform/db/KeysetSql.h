// Conditions of the keyset cursors, shared by the drivers: a bound in index order over
// (index fields, row id) written as SQL with bound values. NULL (a blank field) sorts first
// in an ascending index and last in a descending one. Each driver supplies the column
// expressions (collation, row id spelling); the conditions are plain SQL both dialects read.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "db/Types.h"

namespace db::keyset {

enum class Rel { Equal, After, AtOrAfter, Before, BeforeOrAt };

struct OrderCol {
  std::string expr;   // the column as compared, with its collation, or the row id
  std::string order;  // the ORDER BY term
  bool desc = false;  // descending in index order
  int fieldNo = -1;   // -1 for the row id
  TFieldType type = ftInteger;
  bool nullable = true;
};

// SQL with its bound values, built piece by piece.
struct Sql {
  std::string text;
  std::vector<std::pair<Value, TFieldType>> binds;

  void And(const std::string& cond, const Value* v = nullptr, TFieldType t = ftUnknown) {
    if (cond.empty()) return;
    text += text.empty() ? cond : " AND " + cond;
    if (v) binds.emplace_back(*v, t);
  }
  void Append(const Sql& more) {
    if (more.text.empty()) return;
    text += text.empty() ? more.text : " AND " + more.text;
    binds.insert(binds.end(), more.binds.begin(), more.binds.end());
  }
};

// One simple condition of `col rel v`; "" means true.
struct Alternative {
  std::string cond;
  bool binds = false;
};

// The simple conditions that together make `col rel v`; none means false.
std::vector<Alternative> Alternatives(const OrderCol& c, Rel rel, bool null);
// `col rel v` added to the condition.
void AddRelation(Sql& sql, const OrderCol& c, Rel rel, const Value& v);
// Lexicographic bound over the leading columns: (c1..cn) rel (v1..vn), rel AtOrAfter or
// BeforeOrAt. The relation on the first column alone comes first so that it can seek.
void AddBound(Sql& sql, std::span<const OrderCol> cols, const std::vector<Value>& values, Rel rel);

}  // namespace db::keyset
