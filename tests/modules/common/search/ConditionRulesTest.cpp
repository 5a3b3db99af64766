// The conditions of the selection dialog and the field search: input checks, the condition
// table per type and mode, the statement's WHERE and ORDER BY, case by case.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "library/search/ConditionRules.h"

namespace {

using namespace kvlib::search;

// The name lookup is expected to be case-sensitive: "alpha" gives Alpha, while "ALPHA" falls to
// Other like an unknown type. Two names may share a kind, so num and the cp1252 spelling of
// Währung are both Dezimal, and Datum and DatumZeit are both Datum.
TEST(ConditionRules, KindsOfTypeNames) {
  EXPECT_EQ(KindOf("alpha"), FieldKind::Alpha);
  EXPECT_EQ(KindOf("Memo"), FieldKind::Memo);
  EXPECT_EQ(KindOf("Zahl"), FieldKind::Zahl);
  EXPECT_EQ(KindOf("num"), FieldKind::Dezimal);
  EXPECT_EQ(KindOf("W\xE4hrung"), FieldKind::Dezimal);
  EXPECT_EQ(KindOf("Datum"), FieldKind::Datum);
  EXPECT_EQ(KindOf("DatumZeit"), FieldKind::Datum);
  EXPECT_EQ(KindOf("Wahrheit"), FieldKind::Wahrheit);
  for (const char* other : {"BCD", "Zeit", "Graphik", "", "ALPHA"}) EXPECT_EQ(KindOf(other), FieldKind::Other) << other;
}

// The input passes through KindOf first, so a wrong kind for a type name shows up here as a wrong
// check. A refused date comes back empty, a number without digits comes back as "0", and an input
// that was empty from the start stays empty.
TEST(ConditionRules, InputChecks) {
  struct Case {
    const char* type;
    const char* input;
    const char* checked;
  };
  // Whole numbers keep their digits and stop at nine of them, so "1234567890123" becomes
  // "123456789", which still fits a 32-bit integer. Dates need two-digit days and months, and
  // commas turn into points. The day is held to a range and not to the month: 32 is refused while
  // 31.02.2004 passes. A date before the accepted years, such as 1949, and a date with a time
  // behind it come back empty.
  const Case cases[] = {
      {"alpha", "O'Neil %", "O'Neil %"},
      {"num", "1.234,50 EUR", "1.234,50"},
      {"num", "-", "0"},
      {"W\xE4hrung", ",", "0"},
      {"Zahl", "12a34", "1234"},
      {"Zahl", "1234567890123", "123456789"},
      {"Zahl", "abc", "0"},
      {"Datum", "01,02,2004", "01.02.2004"},
      {"Datum", "01.02.2004", "01.02.2004"},
      {"Datum", "1.2.2004", ""},
      {"DatumZeit", "01.02.2004 10:15", ""},
      {"Datum", "01.02.1949", ""},
      {"Datum", "32.01.2004", ""},
      {"Datum", "31,02,2004", "31.02.2004"},
      {"Zeit", "10:15", "10:15"},
      {"num", "", ""},
      {"Datum", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckedInput(KindOf(c.type), c.input), c.checked) << c.type << " " << c.input;
}

// A decimal comma is the decimal sign; points group thousands.
TEST(ConditionRules, NumberLiterals) {
  // An empty text gives the literal "0" here, although the input check leaves an empty number
  // empty, so a caller that must tell "nothing typed" from zero has to look before it converts.
  struct Case {
    const char* typed;
    const char* literal;
  };
  // For "1.234,50" the grouping point goes, the comma becomes a point and the closing zero is
  // dropped, which leaves 1234.5. A second comma ends the number, so "1,2,3" gives 1.2.
  const Case cases[] = {{"100", "100"},    {"1.234,50", "1234.5"}, {"12,5", "12.5"}, {"-", "0"},
                        {",", "0"},        {"", "0"},              {"0,00", "0"},    {"1,2,3", "1.2"},
                        {"-7", "-7"},      {"999999999", "999999999"}};
  for (const Case& c : cases) EXPECT_EQ(NumberLiteral(c.typed), c.literal) << c.typed;
}

// An empty condition means that the row adds nothing to the statement. That is the expected result
// for an unknown kind, for a Wahrheit row, for a range without bounds and for a field that is no
// plain name: "KU_D_NAME) OR (1=1" yields nothing instead of being copied into the SQL.
TEST(ConditionRules, RowConditionsByTypeAndMode) {
  struct Case {
    SelectionRow row;
    const char* condition;
  };
  // The row lists field, type, range flag, mode and the two values. Without the range flag, mode 0
  // compares whole values, 1 the beginning and 2 any part, but Memo uses LIKE even in mode 0 and
  // Datum uses = even in mode 2. With the flag set, two values give BETWEEN and a single one gives
  // >= or <=. Numbers are quoted in the first form ('12') and bare in a range (>= 5).
  const Case cases[] = {
      {{"KU_D_NAME", "alpha", false, 0, "Mei", ""}, "KU_D_NAME = 'Mei'"},
      {{"KU_D_NAME", "alpha", false, 1, "Mei", ""}, "KU_D_NAME LIKE 'Mei%'"},
      {{"KU_D_NAME", "alpha", false, 2, "Mei", ""}, "KU_D_NAME LIKE '%Mei%'"},
      {{"KU_D_NAME", "alpha", false, 1, "", ""}, "KU_D_NAME LIKE '%'"},
      {{"KU_D_NAME", "alpha", false, 0, "O'Neil", ""}, "KU_D_NAME = 'O''Neil'"},
      {{"KU_D_INFO", "Memo", false, 0, "x", ""}, "KU_D_INFO LIKE 'x'"},
      {{"KU_D_INFO", "Memo", false, 2, "x", ""}, "KU_D_INFO LIKE '%x%'"},
      {{"KU_D_NUMMER", "Zahl", false, 0, "12", ""}, "KU_D_NUMMER = '12'"},
      {{"KU_D_NUMMER", "Zahl", false, 1, "12", ""}, "KU_D_NUMMER LIKE '12%'"},
      {{"FA_D_DATUM", "Datum", false, 2, "01.02.2004", ""}, "FA_D_DATUM = '01.02.2004'"},
      {{"KU_D_NAME", "alpha", true, 1, "A", "M"}, "KU_D_NAME BETWEEN 'A' AND 'M'"},
      {{"KU_D_NAME", "alpha", true, 1, "A", ""}, "KU_D_NAME >= 'A'"},
      {{"KU_D_NAME", "alpha", true, 1, "", "M"}, "KU_D_NAME <= 'M'"},
      {{"FA_D_DATUM", "DatumZeit", true, 1, "01.02.2004", ""}, "FA_D_DATUM >= '01.02.2004'"},
      {{"FA_D_SUMME", "W\xE4hrung", true, 1, "", "100"}, "FA_D_SUMME <= 100"},
      {{"FA_D_SUMME", "num", true, 1, "1.234,50", "2000"}, "FA_D_SUMME BETWEEN 1234.5 AND 2000"},
      {{"FA_D_NUMMER", "Zahl", true, 1, "5", ""}, "FA_D_NUMMER >= 5"},
      {{"FA_D_NUMMER", "Zahl", true, 1, "", ""}, ""},
      {{"KU_D_GESPERRT", "Wahrheit", false, 0, "x", ""}, ""},
      {{"KU_D_ZEIT", "Zeit", true, 0, "x", "y"}, ""},
      {{"", "alpha", false, 0, "x", ""}, ""},
      {{"!", "alpha", false, 0, "x", ""}, ""},
      {{"KU_D_NAME", "!", false, 0, "x", ""}, ""},
      {{"KU_D_NAME) OR (1=1", "alpha", false, 0, "x", ""}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RowCondition(c.row), c.condition) << c.condition;
}

// The first condition that exists gets WHERE and the following ones AND, no matter whether it
// comes from a row or is the additional one. Parentheses around each keep "C = 3 OR D = 4"
// together; without them the OR would split the whole WHERE clause.
TEST(ConditionRules, SelectionStatement) {
  struct Case {
    Selection selection;
    std::vector<std::string> lines;
  };
  // The members are table, row conditions, additional condition, a ready sort list, a sort field
  // and the descending flag. The ready list wins over the sort field and is written without a
  // direction, as the case with "FA_D_DATUM, FA_D_NUMMER" and a set flag shows.
  const Case cases[] = {
      // Only row 3: one condition, no leading AND.
      {{"FA_DATEI", {"FA_D_NAME LIKE 'Mei%'"}, "", "", "FA_D_NUMMER", false},
       {"SELECT * FROM FA_DATEI", "WHERE (FA_D_NAME LIKE 'Mei%')", "ORDER BY FA_D_NUMMER ASC"}},
      // Nothing: the whole table.
      {{"FA_DATEI", {}, "", "", "!", false}, {"SELECT * FROM FA_DATEI"}},
      {{"FA_DATEI", {}, "", "", "", true}, {"SELECT * FROM FA_DATEI"}},
      // Only the additional condition.
      {{"AK_DATEI", {}, "AK_D_LAGERCODE <> 'KEIN Lager'", "", "AK_D_NUMMER", true},
       {"SELECT * FROM AK_DATEI", "WHERE (AK_D_LAGERCODE <> 'KEIN Lager')", "ORDER BY AK_D_NUMMER DESC"}},
      {{"FA_DATEI", {"A = 1", "B = 2"}, "C = 3 OR D = 4", "FA_D_DATUM, FA_D_NUMMER", "FA_D_NUMMER", true},
       {"SELECT * FROM FA_DATEI", "WHERE (A = 1)", "AND (B = 2)", "AND (C = 3 OR D = 4)",
        "ORDER BY FA_D_DATUM, FA_D_NUMMER"}},
      // A sort field that is no name gives no ORDER BY.
      {{"FA_DATEI", {}, "", "", "X; DELETE", false}, {"SELECT * FROM FA_DATEI"}},
  };
  // The last expected line labels a failure, so a new case needs at least one line: back() on an
  // empty vector is undefined.
  for (const Case& c : cases) EXPECT_EQ(SelectionLines(c.selection), c.lines) << c.lines.back();
}

// Two results without a condition are kept apart. An absent value is expected for a refused date,
// an empty alpha text or a field that is no name; an empty string is expected for a number that
// comes to zero and for a type the search does not handle. Comparing optionals keeps the two from
// being mixed up.
TEST(ConditionRules, FieldSearchConditions) {
  struct Case {
    const char* field;
    const char* type;
    int operatorItem;
    bool trueItem;
    const char* value;
    std::optional<std::string> condition;
  };
  // The number is bare here ("= 12"), unlike the quoted form of a single-value row in the
  // selection dialog. For Wahrheit the typed value is empty and trueItem picks 'TRUE' or 'FALSE'.
  const Case cases[] = {
      {"KU_D_NAME", "alpha", 1, true, "Mei", "KU_D_NAME LIKE 'Mei%'"},
      {"KU_D_NAME", "alpha", 0, true, "Mei", "KU_D_NAME = 'Mei'"},
      {"KU_D_NAME", "alpha", 2, true, "O'Neil", "KU_D_NAME LIKE '%O''Neil%'"},
      {"KU_D_INFO", "Memo", 0, true, "x", "KU_D_INFO LIKE 'x'"},
      {"KU_D_NUMMER", "Zahl", 0, true, "12", "KU_D_NUMMER = 12"},
      {"KU_D_UMSATZ", "W\xE4hrung", 0, true, "1.234,50", "KU_D_UMSATZ = 1234.5"},
      {"KU_D_NUMMER", "Zahl", 0, true, "0", ""},
      {"KU_D_NUMMER", "num", 0, true, "abc", ""},
      {"KU_D_GESPERRT", "Wahrheit", 0, true, "", "KU_D_GESPERRT = 'TRUE'"},
      {"KU_D_GESPERRT", "Wahrheit", 0, false, "", "KU_D_GESPERRT = 'FALSE'"},
      {"KU_D_DATUM", "Datum", 0, true, "01.02.2004", "KU_D_DATUM = '01.02.2004'"},
      {"KU_D_DATUM", "Datum", 0, true, "1.2.2004", std::nullopt},
      {"KU_D_DATUM", "Datum", 0, true, "31.02.2004", "KU_D_DATUM = '31.02.2004'"},
      {"KU_D_NAME", "alpha", 1, true, "", std::nullopt},
      {"!", "!", 1, true, "Mei", std::nullopt},
      {"KU_D_ZEIT", "Zeit", 0, true, "10:00", ""},
  };
  // Both sides are compared as optionals, so a result of "" does not pass where no value at all is
  // expected.
  for (const Case& c : cases)
    EXPECT_EQ(FieldSearchCondition(c.field, c.type, c.operatorItem, c.trueItem, c.value), c.condition)
        << c.field << " " << c.value;
}

}  // namespace
