// The conditions of the selection dialog and the field search as functions of their texts:
// the kind of a field's type name, the input check of a row, the condition of a row or of the
// field search, and the selection statement with its WHERE and ORDER BY. Text values enter as
// string literals and numbers as numeric literals, both through kvmod::sql; field names come
// from column definitions and are taken only when they are plain names.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvlib::search {

// The type names a data file gives (FieldType), by how the dialogs treat them: "Zahl" and
// the decimal types ("num", "Währung") differ in their input check only.
enum class FieldKind { Alpha, Memo, Zahl, Dezimal, Datum, Wahrheit, Other };
FieldKind KindOf(std::string_view typeName);

// The input check of a selection row's input: numbers filtered (gl_nurzahl, gl_reinezahl),
// dates with commas at 3 and 6 made points and emptied unless gl_datum_pruefen passes them;
// an empty input stays empty.
std::string CheckedInput(FieldKind kind, std::string_view input);

// A number typed with a decimal comma or point as a numeric literal: the comma is the decimal
// sign and points group thousands (as gl_sqlzahl makes it); what is left after the number is
// dropped, and no number at all is 0.
std::string NumberLiteral(std::string_view typed);
// The same number's value (0 for none), for the field search's "no condition" test.
double NumberValue(std::string_view typed);

// One row of the selection dialog.
struct SelectionRow {
  std::string field;     // TV_Feldname_<n>
  std::string typeName;  // TV_Feldtyp_<n>
  bool range = false;    // the mode button reads "Wert"
  int operatorItem = 1;  // 0 equal, 1 begins with, 2 contains
  std::string value1;
  std::string value2;
};
// The row's condition without parentheses; empty when it gives none.
std::string RowCondition(const SelectionRow& row);

// The selection statement in v_sqlmemo's lines: the select line, one line per condition
// (each in parentheses, the first opening the WHERE clause, the others joined with AND), the
// caller's additional condition the same way, and the ORDER BY line: the fixed sort order when
// there is one, else the sort field ("!" or empty: none) ascending or descending.
struct Selection {
  std::string table;
  std::vector<std::string> conditions;  // of rows 1 to 6, empty ones left out
  std::string additional;               // v_zusatzselekt
  std::string sortOrder;                // v_sortorder
  std::string sortField;                // tv_sortfeld1
  bool descending = false;
};
std::vector<std::string> SelectionLines(const Selection& selection);

// The field search's OK: the condition, or nothing when the dialog stays open (no value, an
// invalid date). An empty condition closes the dialog without one (a number that is 0, a
// type that gives none). trueItem is the logical column's choice (item 0 of its radio group).
std::optional<std::string> FieldSearchCondition(std::string_view field, std::string_view typeName, int operatorItem,
                                                bool trueItem, std::string_view value);

}  // namespace kvlib::search
