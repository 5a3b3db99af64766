// The two exchange-rate tables in tov, on SQLite and on the Firebird test server: OK stamps
// the working date on the entry's own row, cancel and the close box write nothing, a missing
// row is made first and no neighbouring row is touched.
#include <gtest/gtest.h>

#include <string>

#include "MenuInstallation.h"
#include "db/QueryCursor.h"

namespace {

// Each test seeds rate rows, drives the currency form through a menu script and reads the rows
// back with Stored, so the form's effect is judged from the database and not only from its own
// display. The export entry works on row 6 and the import entry on row 90; other rows are there to
// show that they stay as they were. The user number can still be changed between set-up and
// RunMenu, which the permission test relies on.
struct Rates {
  double first = 0, fourth = 0, twelfth = 0;
  std::string date;  // "datiert" when the row has one
  // This compares the doubles exactly, which suits whole numbers such as 2 and 3; typed or
  // fractional rates are checked with EXPECT_DOUBLE_EQ instead.
  bool operator==(const Rates&) const = default;
};

class CurrencyTable : public kvtest::MenuInstallation {
protected:
  void SetUp() override {
    user = 1;
    MenuInstallation::SetUp();
  }
  // A missing row comes back as -1 rates and "(keine Zeile)", so it can't be mistaken for an empty
  // row with zero rates and no date.
  Rates Stored(int n) {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql("SELECT PROTAB_ZAHL1, PROTAB_ZAHL4, PROTAB_ZAHL12, PROTAB_DATUM1 FROM PROTAB WHERE PROTAB_NUMMER = " +
                  std::to_string(n));
    cursor.Open();
    if (cursor.Eof()) return {-1, -1, -1, "(keine Zeile)"};
    return {cursor.Field(0).AsFloat(), cursor.Field(1).AsFloat(), cursor.Field(2).AsFloat(),
            cursor.Field(3).IsNull() ? std::string() : std::string("datiert")};
  }
  // The twelfth rate and the date are left out, so an untouched row reads back as 0 and "".
  void AddRates(int n, double first, double fourth) {
    AddProtab(n, "PROTAB_ZAHL1, PROTAB_ZAHL4", {db::Value::Float(first), db::Value::Float(fourth)});
  }
  // The Exit event follows the text so that the field's leaving code runs before a button is
  // clicked. Numbers are typed with a decimal comma.
  static std::string Type(int rate, const std::string& text) {
    const std::string path = "sys_waehrungstabelle___protab_zahl" + std::to_string(rate);
    return "set text " + path + " " + text + "\nraise " + path + " Exit\n";
  }
  static constexpr const char* kExport = "raise hauptmenue___haupt_ml_waehrungstabelle_export Click\n";
  static constexpr const char* kImport = "raise hauptmenue___haupt_ml_waehrungstabelle_import Click\n";
};

TEST_P(CurrencyTable, OkStampsTheWorkingDateOnItsOwnRowAndTheNextOpeningShowsIt) {
  AddRates(6, 1.95583, 0.9);
  AddRates(90, 2, 3);
  AddRates(7, 7, 7);
  // The calendar comes first because OK stamps the working date set there. The form is then opened
  // twice: the first opening changes and saves, the second shows what was stored.
  const kvtest::ProgramRun run = RunMenu(
      std::string("answer input 24.12.2026\nraise hauptmenue___haupt_ml_kalender Click\n") + kExport +
      "dump prop sys_waehrungstabelle caption\ndump var protab_zahl1\n" + Type(4, "1,12345678") + Type(12, "0") +
      "click sys_waehrungstabelle___sys_b_waehrung_ok\n" + kExport +
      "dump prop sys_waehrungstabelle___t_standvom caption\ndump var protab_zahl4\n"
      "click sys_waehrungstabelle___sys_b_waehrung_abbruch\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // Drops the first output line, which belongs to the calendar's input; the comparison starts at
  // the form's caption.
  const std::string output = run.output.substr(run.output.find('\n') + 1);
  EXPECT_EQ(output, "prop sys_waehrungstabelle caption = Währungstabelle Export\nvar protab_zahl1 = 1,95583\n"
                    "prop sys_waehrungstabelle___t_standvom caption = Stand vom 24.12.2026\n"
                    "var protab_zahl4 = 1,12345678\n");
  const Rates six = Stored(6);
  EXPECT_DOUBLE_EQ(six.first, 1.95583);
  // All eight decimals typed must survive the way through the form and the database.
  EXPECT_DOUBLE_EQ(six.fourth, 1.12345678);
  EXPECT_EQ(six.twelfth, 0);
  EXPECT_EQ(six.date, "datiert");  // the next opening read it back as 24.12.2026
  EXPECT_EQ(Stored(90), (Rates{2, 3, 0, ""}));
  EXPECT_EQ(Stored(7), (Rates{7, 7, 0, ""}));
}

TEST_P(CurrencyTable, CancelAndTheCloseBoxWriteNothing) {
  AddRates(90, 2, 3);
  // Both ways out are tried with a changed field, 5 before cancel and 6 before the close box, so a
  // write by either would show in row 90. The last dump checks that the menu is usable again.
  const kvtest::ProgramRun run =
      RunMenu(std::string(kImport) + "dump prop sys_waehrungstabelle caption\n" + Type(1, "5") +
              "click sys_waehrungstabelle___sys_b_waehrung_abbruch\n" + kImport + Type(1, "6") +
              "close sys_waehrungstabelle\ndump prop hauptmenue enabled\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "prop sys_waehrungstabelle caption = Währungstabelle Import\nprop hauptmenue enabled = True\n");
  EXPECT_EQ(Stored(90), (Rates{2, 3, 0, ""}));
}

// Without row 6 the form would have edited the nearest row: the row is made empty first, and
// only it is written.
TEST_P(CurrencyTable, AMissingRowIsMadeFirstAndNoNeighbourIsTouched) {
  AddRates(5, 5, 5);
  AddRates(7, 7, 7);
  // The dump comes before typing: 0 shows the new empty row, where a neighbour would have shown 5
  // or 7.
  const kvtest::ProgramRun run = RunMenu(std::string(kExport) + "dump var protab_zahl1\n" + Type(1, "1,5") +
                                         "click sys_waehrungstabelle___sys_b_waehrung_ok\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var protab_zahl1 = 0\n");
  EXPECT_DOUBLE_EQ(Stored(6).first, 1.5);
  EXPECT_EQ(Stored(5), (Rates{5, 5, 0, ""}));
  EXPECT_EQ(Stored(7), (Rates{7, 7, 0, ""}));
}

TEST_P(CurrencyTable, RowSixtyTwoGuardsTheImportTable) {
  // The row's program name is the one the refusal message prints, and its level 1 is what shuts
  // out user 2.
  AddProtab(62, "PROTAB_PROGRAMMNAME, PROTAB_PROGRAMMHIRACHIE",
            {db::Value::Text("Währungstabelle-Import"), db::Value::Int(1)});
  user = 2;
  const kvtest::ProgramRun run = RunMenu(std::string(kImport) + "dump prop hauptmenue enabled\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "message Information: Der Benutzer Nr. 2 (Erika Muster) hat keine Berechtigung zur Benutzung des "
                        "Programmteiles: Währungstabelle-Import ! -> OK\nprop hauptmenue enabled = True\n");
  // The refusal must come before the form makes its missing row, so row 90 still doesn't exist.
  EXPECT_EQ(Stored(90).date, "(keine Zeile)");
}

TEST_P(CurrencyTable, TheFormIsCapturedAsAPicture) {
  const std::string picture = dir + "/sys_waehrungstabelle.png";
  const kvtest::ProgramRun run = RunMenu(std::string(kExport) + "capture sys_waehrungstabelle " + picture + "\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // A PNG file starts with one non-text byte followed by the letters "PNG", hence the offset of 1.
  // An empty file would make substr throw, which fails the test too.
  EXPECT_EQ(kvtest::InstalledFileText(picture).substr(1, 3), "PNG");
}

// The driver name becomes the end of each test's name, so a failure shows which database it
// happened on.
INSTANTIATE_TEST_SUITE_P(Drivers, CurrencyTable, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
