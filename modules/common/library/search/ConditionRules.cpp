// The conditions of the selection dialog and the field search (ConditionRules.h).
#include "library/search/ConditionRules.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "library/TextRules.h"
#include "library/search/SearchRules.h"
#include "sdk/Sql.h"

namespace kvlib::search {

namespace {

struct KindName {
  std::string_view name;
  FieldKind kind;
};
// The names are compared exactly, capitals included: "Memo" is found, "memo" becomes Other and
// then gives no condition.
constexpr KindName kKinds[] = {
    {"alpha", FieldKind::Alpha}, {"Memo", FieldKind::Memo},      {"Zahl", FieldKind::Zahl},
    {"num", FieldKind::Dezimal}, {"Währung", FieldKind::Dezimal}, {"Datum", FieldKind::Datum},
    {"DatumZeit", FieldKind::Datum}, {"Wahrheit", FieldKind::Wahrheit},
};

bool Numeric(FieldKind kind) { return kind == FieldKind::Zahl || kind == FieldKind::Dezimal; }
bool Textual(FieldKind kind) { return kind == FieldKind::Alpha || kind == FieldKind::Memo; }

std::string Literal(std::string_view text) { return kvmod::sql::Quote(text); }

// The wildcards are added before quoting, so that text and wildcards form one string literal.
std::string Pattern(std::string_view before, std::string_view text, std::string_view after) {
  std::string pattern(before);
  pattern += text;
  pattern += after;
  return Literal(pattern);
}

// The text comparison of value mode: equal, begins with, contains; a memo's equal is a LIKE.
std::string ValueComparison(FieldKind kind, int operatorItem, std::string_view value) {
  // Item 1 with "Mei" looks for 'Mei%', item 2 for '%Mei%'; any other number, not just 0, means
  // equal.
  if (operatorItem == 1) return " LIKE " + Pattern("", value, "%");
  if (operatorItem == 2) return " LIKE " + Pattern("%", value, "%");
  return (kind == FieldKind::Memo ? " LIKE " : " = ") + Literal(value);
}

std::string Bound(FieldKind kind, std::string_view value) {
  return Numeric(kind) ? NumberLiteral(value) : Literal(value);
}

std::string RangeComparison(FieldKind kind, std::string_view low, std::string_view high) {
  // An empty bound leaves that side open, and two empty ones give no condition. All three forms
  // include the bound itself, as BETWEEN does; with low above high BETWEEN finds nothing.
  if (low.empty() && high.empty()) return {};
  if (low.empty()) return " <= " + Bound(kind, high);
  if (high.empty()) return " >= " + Bound(kind, low);
  return " BETWEEN " + Bound(kind, low) + " AND " + Bound(kind, high);
}

bool NoField(std::string_view text) { return text.empty() || text == "!"; }

// A date typed "01,02,2004" is read as "01.02.2004".
std::string DatePoints(std::string_view input) {
  std::string date(input);
  // The positions count from 0 and each is checked against the length, so a short input such as
  // "01,02" changes only its first comma.
  for (std::size_t at : {std::size_t{2}, std::size_t{5}})
    if (date.size() > at && date[at] == ',') date[at] = '.';
  return date;
}

}  // namespace

FieldKind KindOf(std::string_view typeName) {
  for (const KindName& k : kKinds)
    if (k.name == typeName) return k.kind;
  return FieldKind::Other;
}

std::string CheckedInput(FieldKind kind, std::string_view input) {
  if (input.empty()) return {};
  switch (kind) {
    case FieldKind::Dezimal: return kvmod::text::FilterNumber(kvmod::text::NumberFilter::Nurzahl, input);
    case FieldKind::Zahl: return kvmod::text::FilterNumber(kvmod::text::NumberFilter::Reinezahl, input);
    case FieldKind::Datum: {
      std::string date = DatePoints(input);
      // DatumPruefen answers with an empty text when the date is valid. The date is returned with
      // its points, and an invalid one comes back empty, just like no input.
      return kvmod::text::DatumPruefen(date).empty() ? date : std::string();
    }
    default: return std::string(input);
  }
}

double NumberValue(std::string_view typed) {
  // gl_sqlzahl's form: digits and '-' kept, points dropped, the comma a decimal point.
  const std::string sql = kvmod::text::FilterNumber(kvmod::text::NumberFilter::Sqlzahl, typed);
  double value = 0;
  // from_chars ignores the locale and stops at the first character that does not fit: "1.234,50"
  // is filtered to 1234.50 and read as 1234.5, while "12-3" gives 12. Text without a number and a
  // number out of range both end as 0.
  const auto [end, error] = std::from_chars(sql.data(), sql.data() + sql.size(), value);
  (void)end;
  return error == std::errc() && std::isfinite(value) ? value : 0;
}

std::string NumberLiteral(std::string_view typed) {
  // The limit 9e15 used below lies under 2^53, so a whole value is exact as a double and fits a
  // 64-bit integer: "1.000" is written as 1000, while "12,5" goes on as a double.
  const double value = NumberValue(typed);
  // A whole number is written without decimals, as the user typed it.
  if (std::trunc(value) == value && std::fabs(value) < 9e15)
    return kvmod::sql::Quote(static_cast<std::int64_t>(value));
  return kvmod::sql::Quote(value);
}

std::string RowCondition(const SelectionRow& row) {
  // The field name enters the statement without quotes, so anything that is not a plain name gives
  // no condition at all.
  if (NoField(row.field) || NoField(row.typeName) || !IsFieldName(row.field)) return {};
  const FieldKind kind = KindOf(row.typeName);
  std::string comparison;
  if (row.range && (Textual(kind) || Numeric(kind) || kind == FieldKind::Datum)) {
    comparison = RangeComparison(kind, row.value1, row.value2);
  } else if (!row.range && (Textual(kind) || Numeric(kind))) {
    // In value mode numbers are treated like text, so that "begins with" and "contains" work on
    // them as well: "12" with item 1 gives LIKE '12%'. Only a range compares them as numeric
    // literals.
    comparison = ValueComparison(kind == FieldKind::Memo ? kind : FieldKind::Alpha, row.operatorItem, row.value1);
  } else if (!row.range && kind == FieldKind::Datum) {
    comparison = " = " + Literal(row.value1);
  }
  // Logical and other types leave the comparison empty in both modes; the field name must not be
  // returned alone then.
  return comparison.empty() ? std::string() : row.field + comparison;
}

std::vector<std::string> SelectionLines(const Selection& selection) {
  std::vector<std::string> lines{"SELECT * FROM " + selection.table};
  // A line count of 1 means that only the select line is there, so the first non-empty condition
  // opens the WHERE even if others before it were empty: "", a, b give WHERE (a) and AND (b). This
  // holds only while the ORDER BY line is added last.
  auto join = [&](const std::string& condition) {
    if (condition.empty()) return;
    lines.push_back((lines.size() == 1 ? "WHERE (" : "AND (") + condition + ")");
  };
  for (const std::string& condition : selection.conditions) join(condition);
  join(selection.additional);
  // The fixed sort order goes in exactly as given and displaces the sort field. The sort field has
  // to be a plain name; otherwise the statement has no ORDER BY.
  if (!selection.sortOrder.empty()) {
    lines.push_back("ORDER BY " + selection.sortOrder);
  } else if (!NoField(selection.sortField) && IsFieldName(selection.sortField)) {
    lines.push_back("ORDER BY " + selection.sortField + (selection.descending ? " DESC" : " ASC"));
  }
  return lines;
}

std::optional<std::string> FieldSearchCondition(std::string_view field, std::string_view typeName, int operatorItem,
                                                bool trueItem, std::string_view value) {
  if (NoField(field) || NoField(typeName) || !IsFieldName(field)) return std::nullopt;
  const std::string name(field);
  const FieldKind kind = KindOf(typeName);
  // Must stand before the test for an empty value, since a logical column is decided by trueItem
  // and needs no typed text.
  if (kind == FieldKind::Wahrheit) return name + (trueItem ? " = 'TRUE'" : " = 'FALSE'");
  if (value.empty()) return std::nullopt;
  switch (kind) {
    case FieldKind::Alpha:
    case FieldKind::Memo: return name + ValueComparison(kind, operatorItem, value);
    case FieldKind::Zahl:
    case FieldKind::Dezimal: {
      const std::string digits = kvmod::text::FilterNumber(kvmod::text::NumberFilter::Nurzahl, value);
      // The empty text is not the same as nullopt: here the search ends without a condition, while
      // nullopt keeps the dialog open. Input without digits has the value 0 and lands here too.
      if (NumberValue(digits) == 0) return std::string();
      return name + " = " + NumberLiteral(digits);
    }
    case FieldKind::Datum:
      // The date is checked and used as typed; the change of commas to points in CheckedInput is
      // not applied here.
      if (!kvmod::text::DatumPruefen(value).empty()) return std::nullopt;
      return name + " = " + Literal(value);
    default: return std::string();
  }
}

}  // namespace kvlib::search
