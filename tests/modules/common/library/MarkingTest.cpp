// Marking addresses, the postcode lookup and the filter reset of the shared library, through
// the test program "glib" in its installation on each driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibraryInstallation.h"
#include "db/QueryCursor.h"
#include "install/Install.h"
#include "support/ProgramRun.h"

namespace {

using libtest::CallByName;

// The tests drive the program by script and check its output. The marking test also reads the
// customer table afterwards, because the flags do not appear in that output.
class Marking : public libtest::GlibInstallation {
protected:
  // The rows give each case of the lookup: 53111 has one entry, 10115 has three, and a postcode
  // not listed here has none. The table is created from its entry in the installation's table
  // list, so it has the program's own columns on both drivers.
  void SetUp() override {
    GlibInstallation::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The postcode table is no table of the system start.
    for (const auto& entry : kv::install::ReadTableEntries(kvtest::InstalledFileText(KV_DATABASE_ROWS)))
      if (entry.dataFile == "PLZ_DATEI") Db().CreateTable(kv::install::TableDefOf(entry));
    int nr = 0;
    for (const auto& [plz, ort, vorwahl] : {std::tuple{"53111", "Bonn", "0228"}, std::tuple{"10115", "Berlin", "030"},
                                            std::tuple{"10115", "Berlin-Mitte", "0301"},
                                            std::tuple{"10115", "Berlin-Wedding", "0302"}})
      Db().ExecSql("INSERT INTO PLZ (PLZ_POSTLEITZAHL, Nr, PLZ_ORT, PLZ_VORWAHL) VALUES (?, ?, ?, ?)",
                   {db::Value::Text(plz), db::Value::Int(++nr), db::Value::Text(ort), db::Value::Text(vorwahl)});
  }
  static std::string Lookup(const std::string& postcode) {
    return "set var plz_postleitzahl " + postcode + "\n" + CallByName("gl_plz_lesen");
  }
  // The customers' numbers and flags.
  std::vector<std::string> Flags() {
    // The rows are read directly from the database once the program has ended, so a flag counts
    // only if it was stored. Ordering by number keeps the result the same on both drivers.
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql("SELECT KU_D_NUMMER, KU_D_MARKIERT FROM KU_DATEI ORDER BY KU_D_NUMMER");
    cursor.Open();
    std::vector<std::string> rows;
    for (; !cursor.Eof(); cursor.Next()) rows.push_back(std::to_string(cursor.Field(0).AsInt()) + "|" + cursor.Field(1).AsText());
    return rows;
  }
  // These are the three variables that the lookup answers with: town, dialling code and message.
  static std::string Results() { return "dump var plz_ort\ndump var plz_vorwahl\ndump var v_universal_alpha\n"; }
};

TEST_P(Marking, PostcodeNoneOneAQuoteAndThree) {
  // The code "alt" is set first to show what a lookup leaves alone: without a hit the town is
  // emptied but the dialling code stays. The apostrophe in 53'11 would end a text literal in SQL;
  // it must simply find nothing. Three hits open a selection window, where the click on column 1,
  // row 2 picks Berlin-Mitte. Closing the window without a choice empties the town and keeps 0301
  // from the choice before.
  const kvtest::ProgramRun run =
      Run("set var plz_vorwahl alt\n" + Lookup("99999") + Results() + Lookup("53111") + Results() + Lookup("53'11") + Results() + Lookup("10115") +
          "dump prop gl_sqlsuche Caption\ndump prop gl_sqlsuche Width\ndump grid gl_sqlsuche___gl_br_sqlsuche\n"
          "click cell gl_sqlsuche___gl_br_sqlsuche 1 2\nclick gl_sqlsuche___gl_b_suchenok\n" + Results() +
          Lookup("10115") + "close gl_sqlsuche\n" + Results());
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "var plz_ort = \n"
            "var plz_vorwahl = alt\n"
            "var v_universal_alpha =  Es existiert kein Eintrag zu dieser Postleitzahl...\n"
            "var plz_ort = Bonn\n"
            "var plz_vorwahl = 0228\n"
            "var v_universal_alpha =  Einziger Eintrag zu dieser Postleitzahl. \n"
            "var plz_ort = \n"
            "var plz_vorwahl = 0228\n"
            "var v_universal_alpha =  Es existiert kein Eintrag zu dieser Postleitzahl...\n"
            "prop gl_sqlsuche Caption = Postleitzahl aussuchen\n"
            "prop gl_sqlsuche Width = 399\n"
            "grid gl_sqlsuche___gl_br_sqlsuche\n"
            "  |Postleitzahl|Ort|Vorwahl\n"
            "  >|10115|Berlin|030\n"
            "  |10115|Berlin-Mitte|0301\n"
            "  |10115|Berlin-Wedding|0302\n"
            "var plz_ort = Berlin-Mitte\n"
            "var plz_vorwahl = 0301\n"
            "var v_universal_alpha = \n"
            "var plz_ort = \n"
            "var plz_vorwahl = 0301\n"
            "var v_universal_alpha = \n");
}

TEST_P(Marking, DoubleClickTogglesTheFlag) {
  // The three customers cover the flag set, not set and empty.
  for (const auto& [number, flag] : {std::pair{1, "J"}, std::pair{2, "N"}, std::pair{3, ""}})
    Db().ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_NAME, KU_D_ORT, KU_D_MARKIERT) VALUES (?, ?, 'Bonn', ?)",
                 {db::Value::Int(number), db::Value::Text("Kunde " + std::to_string(number)), db::Value::Text(flag)});
  const std::string cell = "dblclick cell gl_markieren___gl_br_markierungen 1 ";
  const kvtest::ProgramRun run =
      Run("click hauptmenue___b_markieren\ndump prop gl_markieren___gl_br_markierungen DataFileName\n" + cell + "1\n" +
          cell + "2\n" + cell + "3\nclick gl_markieren___gl_b_markieren_ende\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "prop gl_markieren___gl_br_markierungen DataFileName = Kunden_Datei\n");
  // J becomes N and N becomes J, but an empty flag becomes N and not J, so such a customer needs a
  // second double click to be marked.
  EXPECT_EQ(Flags(), (std::vector<std::string>{"1|N", "2|J", "3|N"}));
}

TEST_P(Marking, FilterKeepsItsConditionsForTheSameDataFile) {
  // The answer comes before each click because the input opens inside it. The first two rounds use
  // the same data file, the third another one. v_filterdatei changes to Lieferanten_Datei there
  // although the input is cancelled.
  const kvtest::ProgramRun run =
      Run("set var v_alpha1 Kunden_Datei\nanswer input KU_D_NAME=Kunde\nclick hauptmenue___b_filter\n"
          "dump var v_filterdatei\nanswer cancel\nclick hauptmenue___b_filter\nset var v_alpha1 Lieferanten_Datei\n"
          "answer cancel\nclick hauptmenue___b_filter\ndump var v_filterdatei\n");
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "input Filter:  -> KU_D_NAME=Kunde\n"
            "var v_filterdatei = Kunden_Datei\n"
            "input Filter:  -> (abgebrochen)\n"
            "input Filter:  -> (abgebrochen)\n"
            "var v_filterdatei = Lieferanten_Datei\n");
}

// Every test above runs on both drivers, and the driver's name ends the test name.
INSTANTIATE_TEST_SUITE_P(Drivers, Marking, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
