// FilterRowMatches (FilterRows.h), the rules of FilterCondition's SQL on one row.
#include "db/FilterRows.h"

#include "db/Collation.h"

#include <string>

namespace db {
namespace {

// The pattern FilterCondition binds for "begins" and "contains", escaped the same way.
std::string RowLikePattern(std::string_view value, bool anywhere) {
  std::string p = anywhere ? "%" : "";
  for (const char c : value) {
    // With the backslash as LikeMatch's escape these characters stand for themselves: "5%" gives
    // 5\%% for "begins" and %5\%% for "contains".
    if (c == '%' || c == '_' || c == '\\') p += '\\';
    p += c;
  }
  return p + "%";
}

// Both present: below zero, zero or above zero.
int CompareRowValues(const Value& a, const Value& b, TFieldType type, bool caseInsensitive) {
  if (IsTextType(type)) return CompareText(a.AsText(), b.AsText(), caseInsensitive);
  // Whole numbers are compared as such, because a double cannot tell all neighbours apart above
  // 2^53.
  if (a.kind() == Value::Kind::Int && b.kind() == Value::Kind::Int)
    return a.AsInt() < b.AsInt() ? -1 : a.AsInt() > b.AsInt() ? 1 : 0;
  const double x = a.AsFloat();
  const double y = b.AsFloat();
  return x < y ? -1 : x > y ? 1 : 0;
}

bool CompareMatches(const FilterNode& node, const std::vector<FieldDef>& fields, const std::vector<Value>& row) {
  // The row is checked as well as the field list, since either may be the shorter one.
  if (node.fieldNo < 0 || static_cast<std::size_t>(node.fieldNo) >= fields.size() ||
      static_cast<std::size_t>(node.fieldNo) >= row.size())
    return false;
  const TFieldType type = fields[static_cast<std::size_t>(node.fieldNo)].type;
  const Value& field = row[static_cast<std::size_t>(node.fieldNo)];
  const bool match = node.op == "begins" || node.op == "contains";
  if (match && IsTextType(type)) {
    // Tested before the field, so a blank field matches here too, as under the compiled condition
    // 1 = 1.
    if (node.value.IsNull()) return true;  // every text begins with and contains the empty one
    if (field.IsNull()) return false;
    const bool folded = node.caseInsensitive;
    const std::string text = folded ? UpperText(field.AsText()) : field.AsText();
    const std::string value = folded ? UpperText(node.value.AsText()) : node.value.AsText();
    return LikeMatch(text, RowLikePattern(value, node.op == "contains"), '\\');
  }
  const std::string& op = match ? std::string("=") : node.op;
  // A blank sorts first, so everything is at or above it and nothing below. The last line compares
  // two truths: "=" and "<=" need a blank field, "<>" and ">" a filled one; for ">" on a filled
  // field, false == false gives true.
  if (node.value.IsNull()) {
    if (op == ">=") return true;
    if (op == "<") return false;
    return (op == "=" || op == "<=") == field.IsNull();
  }
  if (field.IsNull()) return op == "<>" || op == "<" || op == "<=";  // NULL sorts first
  const int c = CompareRowValues(field, node.value, type, node.caseInsensitive && IsTextType(type));
  if (op == "=") return c == 0;
  if (op == "<>") return c != 0;
  if (op == "<") return c < 0;
  if (op == ">") return c > 0;
  if (op == "<=") return c <= 0;
  if (op == ">=") return c >= 0;
  // Reached with an unknown operator, which matches nothing.
  return false;
}

}  // namespace

bool FilterRowMatches(const FilterNode& node, const std::vector<FieldDef>& fields, const std::vector<Value>& row) {
  switch (node.kind) {
    case FilterNode::Kind::Compare: return CompareMatches(node, fields, row);
    // A Not without an operand matches nothing.
    case FilterNode::Kind::Not: return !node.operands.empty() && !FilterRowMatches(node.operands.front(), fields, row);
    case FilterNode::Kind::And:
      // The first operand that fails decides and the rest are not looked at. Without operands And
      // is true, while Or below is false.
      for (const FilterNode& operand : node.operands)
        if (!FilterRowMatches(operand, fields, row)) return false;
      return true;
    case FilterNode::Kind::Or:
      for (const FilterNode& operand : node.operands)
        if (FilterRowMatches(operand, fields, row)) return true;
      return false;
  }
  return false;
}

}  // namespace db
