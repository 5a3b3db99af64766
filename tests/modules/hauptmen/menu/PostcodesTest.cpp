// The postcode table in tov, on SQLite and on the Firebird test server: entries moved
// through, searched, saved (a new one numbered after the highest) and deleted, kept on "Nein".
#include <gtest/gtest.h>

#include <string>

#include "MenuInstallation.h"
#include "db/QueryCursor.h"

namespace {

// The tests drive the postcode form by script and check it twice: through the record variables the
// script dumps and through Entries, which reads the table directly. SetUp has to create the table
// before the three entries go in, and each test starts from those entries. Opening the form shows
// the lowest postcode, so the expected moves, edits and deletions start at 10115.
class Postcodes : public kvtest::MenuInstallation {
protected:
  void SetUp() override {
    MenuInstallation::SetUp();
    // A fatal failure or a skip in the base SetUp returns only from that function, so without this
    // check the table work would go on without a session.
    if (!session) return;
    // The table is built from the installed table descriptions, not from a definition repeated
    // here, so it follows them when they change.
    for (const auto& entry : kv::install::ReadTableEntries(kvtest::InstalledFileText(KV_DATABASE_ROWS)))
      if (entry.dataFile == "PLZ_DATEI") Db().CreateTable(kv::install::TableDefOf(entry));
    // The numbers differ from the postcode order, so a form sorted by number would show 70173
    // first. The gap between 2 and 5 separates the highest number plus one, 6, from the count plus
    // one, 4.
    AddPostcode("70173", 1, "Stuttgart", "0711");
    AddPostcode("10115", 2, "Berlin", "030");
    AddPostcode("80331", 5, "M\xFCnchen", "089");
  }
  void AddPostcode(const std::string& code, int nr, const std::string& town, const std::string& dialling) {
    Db().ExecSql("INSERT INTO plz (PLZ_POSTLEITZAHL, Nr, PLZ_ORT, PLZ_VORWAHL) VALUES (?, ?, ?, ?)",
                 {db::Value::Text(code), db::Value::Int(nr), db::Value::Text(town), db::Value::Text(dialling)});
  }
  std::string Entries() {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql("SELECT Nr, PLZ_POSTLEITZAHL, PLZ_ORT FROM plz ORDER BY Nr");
    cursor.Open();
    std::string text;
    for (; !cursor.Eof(); cursor.Next())
      text += std::to_string(cursor.Field(0).AsInt()) + " " + cursor.Field(1).AsText() + " " + cursor.Field(2).AsText() + "\n";
    return text;
  }
  // A field is filled in two steps, its text and then its Exit event, as when a user leaves it. An
  // empty text clears the field.
  static std::string Type(const std::string& field, const std::string& text) {
    const std::string path = "plz_verwaltung___" + field;
    return "set text " + path + " " + text + "\nraise " + path + " Exit\n";
  }
  static constexpr const char* kOpen = "raise hauptmenue___haupt_ml_plzkartei Click\n";
  static constexpr const char* kShown = "dump var plz_postleitzahl\n";
};

std::string Shown(const char* code) { return std::string("var plz_postleitzahl = ") + code + "\n"; }

TEST_P(Postcodes, TheButtonsMoveInPostcodeOrderAndTheSearchReadsTheChosenEntry) {
  // From 10115 the buttons lead to 70173, 80331, back to 70173 and to 10115. The search finds
  // 80331 from its beginning 803, and a cancelled search leaves that entry in place.
  const kvtest::ProgramRun run = RunMenu(
      std::string(kOpen) + kShown + "click plz_verwaltung___btnvor\n" + kShown + "click plz_verwaltung___btnletzter\n" +
      kShown + "click plz_verwaltung___btnrueck\n" + kShown + "click plz_verwaltung___btnerster\n" + kShown +
      "answer input 803\nclick plz_verwaltung___btnsuchen\n" + kShown + "answer cancel\nclick plz_verwaltung___btnsuchen\n" +
      kShown + "click plz_verwaltung___btnende\ndump prop plz_datei active\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, Shown("10115") + Shown("70173") + Shown("80331") + Shown("70173") + Shown("10115") +
                            "input PLZ-Eintrag auswählen: PLZ_POSTLEITZAHL -> 803\n" + Shown("80331") +
                            "input PLZ-Eintrag auswählen: PLZ_POSTLEITZAHL -> (abgebrochen)\n" + Shown("80331") +
                            "prop plz_datei active = False\n");
}

// An edited entry is overwritten; a record whose number no entry has, or none, is added after
// the highest number, and the postcode order holds again afterwards.
TEST_P(Postcodes, SavingOverwritesTheEntryOrAddsOneNumberedAfterTheHighest) {
  // The first edit meets entry 2, Berlin, which is first in postcode order. Dresden has no number
  // and gets 5 + 1 = 6. Hamburg asks for 40, which no entry has, and gets 7 instead.
  const kvtest::ProgramRun run = RunMenu(
      std::string(kOpen) + Type("plz_ort", "Berlin-Mitte") + "click plz_verwaltung___btnspeichern\n" +
      Type("plz_postleitzahl", "01067") + Type("nr", "") + Type("plz_ort", "Dresden") +
      "click plz_verwaltung___btnspeichern\ndump var nr\n" + Type("plz_postleitzahl", "20095") + Type("nr", "40") +
      Type("plz_ort", "Hamburg") + "click plz_verwaltung___btnspeichern\ndump var nr\ndump prop plz_datei indexname\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var nr = 6\nvar nr = 7\nprop plz_datei indexname = PLZ_POSTLEITZAHL\n");
  EXPECT_EQ(Entries(), "1 70173 Stuttgart\n2 10115 Berlin-Mitte\n5 80331 München\n6 01067 Dresden\n7 20095 Hamburg\n");
}

// The question's box keeps the type the dialog was last given.
TEST_P(Postcodes, DeleteAsksAndNeinKeepsTheEntry) {
  const kvtest::ProgramRun run =
      RunMenu(std::string(kOpen) + "answer message Nein\nclick plz_verwaltung___btnloeschen\n" + kShown +
              "answer message Ja\nclick plz_verwaltung___btnloeschen\n" + kShown);
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The text starts after the box's type, so the search does not depend on which type the box
  // shows.
  const std::string question = ": Möchten Sie den PLZ-Eintrag wirklich löschen ? -> ";
  const std::size_t no = run.output.find(question + "Nein\n" + Shown("10115"));
  // After the deletion the form stands on the next postcode, 70173.
  const std::size_t yes = run.output.find(question + "Ja\n" + Shown("70173"));
  EXPECT_NE(no, std::string::npos) << run.output;
  EXPECT_NE(yes, std::string::npos) << run.output;
  EXPECT_LT(no, yes);
  // The remaining entries keep their numbers; 2 stays free.
  EXPECT_EQ(Entries(), "1 70173 Stuttgart\n5 80331 München\n");
}

TEST_P(Postcodes, TheFormIsCapturedAsAPicture) {
  const std::string picture = dir + "/plz_verwaltung.png";
  const kvtest::ProgramRun run = RunMenu(std::string(kOpen) + "capture plz_verwaltung " + picture + "\nclose plz_verwaltung\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
  EXPECT_EQ(kvtest::InstalledFileText(picture).substr(1, 3), "PNG");
}

// The parameter also becomes the end of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, Postcodes, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
