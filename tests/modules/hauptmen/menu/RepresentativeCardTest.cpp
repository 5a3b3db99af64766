// The sales-representative card in tov, on SQLite and on the Firebird test server: a
// representative read by number and from the list, saved with commission rates, deleted, the
// caller's record kept around the card, and the rights row 60 that guards it.
#include <gtest/gtest.h>

#include <string>

#include "MenuInstallation.h"
#include "db/QueryCursor.h"

namespace {

// The tests fill in the representative card by script, then compare the transcript with the row
// that Stored reads from PROTAB into this struct. A representative is one group of columns in a
// numbered row that other data shares, so saving and deleting must touch that group alone. The
// buttons' state is checked along the way, since typing a row number is what enables them. The
// postcode tests use a derived fixture and create their table themselves before opening the card.
struct StoredRepresentative {
  std::string name, street, postcode, town, telephone, telefax;
  // Zero is also what an emptied row gives, so a default object stands for no representative.
  double base = 0, rate1 = 0, rate9 = 0;
  // The rates are compared exactly, so a rate rounded on its way to the table fails the test.
  bool operator==(const StoredRepresentative&) const = default;
};

class RepresentativeCard : public kvtest::MenuInstallation {
protected:
  void SetUp() override {
    // User 1 opens the card unless a test changes user before RunMenu, as the rights test does.
    user = 1;
    MenuInstallation::SetUp();
  }
  // Reads the representative's columns of one row. A missing row and a row with these columns
  // empty give the same result, so a test that must tell them apart needs its own query.
  StoredRepresentative Stored(int n) {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql("SELECT PROTAB_VERTRETERNAME, PROTAB_VERTRETERSTRASSE, PROTAB_VERTRETERPLZ, PROTAB_VERTRETERORT, "
                  "PROTAB_VERTRETERTELEFON, PROTAB_VERTRETERTELEFAX, PROTAB_VERTRETER_PROZENTE, "
                  "PROTAB_VERTRETER_APROV1, PROTAB_VERTRETER_APROV9 FROM PROTAB WHERE PROTAB_NUMMER = " +
                  std::to_string(n));
    cursor.Open();
    StoredRepresentative row;
    if (cursor.Eof()) return row;
    // The positions follow the SELECT above: 0 to 5 are texts, 6 to 8 rates. A new column has to
    // be added in both places and in the struct, in the same order.
    row = {cursor.Field(0).AsText(), cursor.Field(1).AsText(),   cursor.Field(2).AsText(),
           cursor.Field(3).AsText(), cursor.Field(4).AsText(),   cursor.Field(5).AsText(),
           cursor.Field(6).AsFloat(), cursor.Field(7).AsFloat(), cursor.Field(8).AsFloat()};
    return row;
  }
  static std::string Type(const std::string& field, const std::string& text) {
    const std::string path = "sys_vertreterkartei___" + field;
    return "set text " + path + " " + text + "\nraise " + path + " Exit\n";
  }
  static constexpr const char* kOpen = "raise hauptmenue___haupt_ml_vertreterkartei Click\n";
  // These steps print the lines that Buttons builds, so the two have to change together.
  static constexpr const char* kButtons =
      "dump prop sys_vertreterkartei___sys_b_vertreterspeichern enabled\n"
      "dump prop sys_vertreterkartei___sys_b_vertreterloeschen enabled\n";
};

// Both buttons are expected in the same state, as the card enables and disables them together.
std::string Buttons(bool on) {
  const std::string state = on ? "True" : "False";
  return "prop sys_vertreterkartei___sys_b_vertreterspeichern enabled = " + state +
         "\nprop sys_vertreterkartei___sys_b_vertreterloeschen enabled = " + state + "\n";
}

TEST_P(RepresentativeCard, ARepresentativeIsSavedReadByNumberAndByListAndDeleted) {
  // Row 7 exists beforehand with data of another group, so that the end of the test can show it
  // untouched.
  AddProtab(7, "PROTAB_USERNAME", {db::Value::Text("Zeile sieben")});
  // The buttons are off on opening, on after number 7 is left, and off again after saving, which
  // also empties the card; that is why the number and name print as empty.
  const kvtest::ProgramRun saved = RunMenu(
      std::string(kOpen) + kButtons + Type("protab_nummer", "7") + kButtons + Type("protab_vertretername", "Vera Vertrieb") +
      Type("protab_vertreterstrasse", "Hauptstr. 1") + Type("protab_vertreterort", "Stuttgart") +
      Type("protab_vertreter_prozente", "2,5") + Type("protab_vertreter_aprov1", "1,12345678") +
      Type("protab_vertreter_aprov9", "9") + "click sys_vertreterkartei___sys_b_vertreterspeichern\n" + kButtons +
      "dump var protab_nummer\ndump var protab_vertretername\nclick sys_vertreterkartei___sys_b_schliessen\n");
  ASSERT_EQ(saved.status, 0) << saved.errors << saved.output;
  EXPECT_EQ(saved.output, Buttons(false) + Buttons(true) + Buttons(false) +
                              "var protab_nummer = \nvar protab_vertretername = \n");
  // Rates are typed with a decimal comma and stored as numbers: 2,5 becomes 2.5. Postcode,
  // telephone and telefax were not typed and stay empty.
  EXPECT_EQ(Stored(7), (StoredRepresentative{"Vera Vertrieb", "Hauptstr. 1", "", "Stuttgart", "", "", 2.5, 1.12345678, 9}));

  // A new program run reads the row, so the values come from the table and not from variables left
  // over from saving. Row 7 is read first by number, then through the list, and then deleted.
  const kvtest::ProgramRun read = RunMenu(
      std::string(kOpen) + Type("protab_nummer", "7") + "dump var protab_vertretername\ndump var protab_vertreter_aprov1\n" +
      "answer input 7\nclick sys_vertreterkartei___sys_b_vertreterliste\ndump var protab_vertreterort\n" +
      "click sys_vertreterkartei___sys_b_vertreterloeschen\ndump var protab_nummer\ndump var protab_vertretername\n" +
      kButtons);
  ASSERT_EQ(read.status, 0) << read.errors << read.output;
  // Deleting leaves the number 7 on the card but empties the name and disables both buttons.
  EXPECT_EQ(read.output, "var protab_vertretername = Vera Vertrieb\nvar protab_vertreter_aprov1 = 1,12345678\n"
                         "input Vertreter suchen und einlesen: PROTAB_NUMMER -> 7\nvar protab_vertreterort = Stuttgart\n"
                         "var protab_nummer = 7\nvar protab_vertretername = \n" +
                             Buttons(false));
  EXPECT_EQ(Stored(7), StoredRepresentative{});
  // The row's other groups stay.
  db::QueryCursor cursor(*session, "TESTDB");
  // Stored would look the same if the whole row were gone, so this query shows that the row still
  // exists.
  cursor.SetSql("SELECT PROTAB_USERNAME FROM PROTAB WHERE PROTAB_NUMMER = 7");
  cursor.Open();
  EXPECT_EQ(cursor.Field(0).AsText(), "Zeile sieben");
}

// A number without a row enables saving, which stores nothing; no number does nothing.
TEST_P(RepresentativeCard, ANumberWithoutARowEnablesSavingWhichStoresNothing) {
  // The first save comes before any number is typed. It is raised as an event because the button
  // is still disabled then.
  const kvtest::ProgramRun run =
      RunMenu(std::string(kOpen) + "raise sys_vertreterkartei___sys_b_vertreterspeichern Click\n" + Type("protab_nummer", "42") +
              kButtons + Type("protab_vertretername", "Niemand") +
              "click sys_vertreterkartei___sys_b_vertreterspeichern\nclose sys_vertreterkartei\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, Buttons(true));
  db::QueryCursor cursor(*session, "TESTDB");
  // The count covers the whole table, so a name saved under some other number would be noticed
  // too. Rows whose name is NULL do not count, as a comparison with NULL is not true.
  cursor.SetSql("SELECT COUNT(*) FROM PROTAB WHERE PROTAB_VERTRETERNAME <> ''");
  cursor.Open();
  EXPECT_EQ(cursor.Field(0).AsInt(), 0);
}

// The card gives the record back as its caller left it.
TEST_P(RepresentativeCard, TheCallersRecordComesBackAfterTheCard) {
  // The variables are set before the card opens, print as empty while it is open, and hold 2 and
  // Vorher again once it closes.
  const kvtest::ProgramRun run =
      RunMenu("set var protab_nummer 2\nset var protab_vertretername Vorher\n" + std::string(kOpen) +
              "dump var protab_nummer\ndump var protab_vertretername\nclose sys_vertreterkartei\n"
              "dump var protab_nummer\ndump var protab_vertretername\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var protab_nummer = \nvar protab_vertretername = \nvar protab_nummer = 2\n"
                        "var protab_vertretername = Vorher\n");
}

TEST_P(RepresentativeCard, RowSixtyGuardsTheCard) {
  // A lower level means more rights: row 60 asks for level 1, and Erika has level 2, so she is
  // refused. The message names the program part as the row does.
  AddProtab(60, "PROTAB_PROGRAMMNAME, PROTAB_PROGRAMMHIRACHIE", {db::Value::Text("Vertreterkartei"), db::Value::Int(1)});
  user = 2;
  const kvtest::ProgramRun run = RunMenu(std::string(kOpen) + "dump prop hauptmenue enabled\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The menu must be enabled again after the refusal, or the user could not go on.
  EXPECT_EQ(run.output, "message Information: Der Benutzer Nr. 2 (Erika Muster) hat keine Berechtigung zur Benutzung des "
                        "Programmteiles: Vertreterkartei ! -> OK\nprop hauptmenue enabled = True\n");
}

TEST_P(RepresentativeCard, TheCardIsCapturedAsAPicture) {
  const std::string picture = dir + "/sys_vertreterkartei.png";
  const kvtest::ProgramRun run = RunMenu(std::string(kOpen) + "capture sys_vertreterkartei " + picture + "\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(kvtest::InstalledFileText(picture).substr(1, 3), "PNG");
}

// What is not a row number reads nothing and enables nothing: letters, a negative number and
// one above the rows the update makes.
TEST_P(RepresentativeCard, ANumberThatIsNoRowReadsNothing) {
  // Row 300 is the last valid one and has a name, so a 301 cut down to 300 would show it.
  AddProtab(300, "PROTAB_VERTRETERNAME", {db::Value::Text("Letzter")});
  // Each value gets its own program run, so nothing read for one can appear for the next.
  for (const char* typed : {"abc", "-1", "301"}) {
    const kvtest::ProgramRun run = RunMenu(std::string(kOpen) + Type("protab_nummer", typed) +
                                           "dump var protab_vertretername\nclose sys_vertreterkartei\n");
    ASSERT_EQ(run.status, 0) << run.errors << run.output;
    EXPECT_EQ(run.output.find("Letzter"), std::string::npos) << typed << "\n" << run.output;
  }
}

// The dial button hands the telephone field's text to the dialler, which keeps its digits.
TEST_P(RepresentativeCard, TheDialButtonTakesTheTelephoneText) {
  // The blanks and the slash drop out: 0711 / 4711 becomes 07114711.
  const kvtest::ProgramRun run =
      RunMenu(std::string(kOpen) + Type("protab_nummer", "7") + Type("protab_vertretertelefon", "0711 / 4711") +
              "click sys_vertreterkartei___b_protab_vertretertelefon\ndump var v_zahltext\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var v_zahltext = 07114711\n");
}

// The subclass adds nothing but a suite name of its own; it keeps the helpers and needs its own
// instantiation at the end.
class RepresentativePostcode : public RepresentativeCard {};

// A known postcode fills town, telephone and telefax only where they are empty; an unknown
// one fills nothing; the card is enabled again afterwards.
TEST_P(RepresentativePostcode, LeavingThePostcodeFillsOnlyEmptyFields) {
  CreatePostcodeTable();
  AddPostcode("70173", 1, "Stuttgart", "0711");
  const char* dumps = "dump var protab_vertreterort\ndump var protab_vertretertelefon\ndump var protab_vertretertelefax\n"
                      "dump prop sys_vertreterkartei enabled\n";
  // Three rounds: 99999 is unknown and fills nothing; 70173 fills the empty fields, the dialling
  // code followed by a slash; then a typed town and telephone survive the same postcode. Telefax
  // keeps its value from the second round.
  const kvtest::ProgramRun run = RunMenu(
      std::string(kOpen) + Type("protab_nummer", "7") + Type("protab_vertreterplz", "99999") + dumps +
      Type("protab_vertreterplz", "70173") + dumps + Type("protab_vertreterort", "Esslingen") +
      Type("protab_vertretertelefon", "0711 / 4711") + Type("protab_vertreterplz", "70173") + dumps);
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const auto shown = [](const char* town, const char* telephone, const char* telefax) {
    return std::string("var protab_vertreterort = ") + town + "\nvar protab_vertretertelefon = " + telephone +
           "\nvar protab_vertretertelefax = " + telefax + "\nprop sys_vertreterkartei enabled = True\n";
  };
  EXPECT_EQ(run.output, shown("", "", "") + shown("Stuttgart", "0711 / ", "0711 / ") +
                            shown("Esslingen", "0711 / 4711", "0711 / "));
}

// Quotes and wildcards in a typed postcode are text to look for, not SQL: nothing matches the
// known postcode they would widen to, and the card stays usable.
TEST_P(RepresentativePostcode, QuotesAndWildcardsInThePostcodeFindNothing) {
  CreatePostcodeTable();
  AddPostcode("70173", 1, "Stuttgart", "0711");
  const char* dumps = "dump var protab_vertreterort\ndump prop sys_vertreterkartei enabled\n";
  std::string steps = std::string(kOpen) + Type("protab_nummer", "7");
  // As LIKE patterns, 70% and 70_73 would match 70173. The lone quote would break an SQL literal,
  // and the OR text would make a condition true for every row.
  for (const char* typed : {"70%", "7017'", "' OR ''='", "70_73"}) steps += Type("protab_vertreterplz", typed) + dumps;
  const kvtest::ProgramRun run = RunMenu(steps);
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  std::string expected;
  // One block per typed value: the 4 has to follow the list above.
  for (int i = 0; i < 4; ++i) expected += "var protab_vertreterort = \nprop sys_vertreterkartei enabled = True\n";
  EXPECT_EQ(run.output, expected);
}

INSTANTIATE_TEST_SUITE_P(Drivers, RepresentativeCard, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });
// GoogleTest by default reports a parameterized suite that is never instantiated as a failure, so
// the derived fixture is listed too.
INSTANTIATE_TEST_SUITE_P(Drivers, RepresentativePostcode, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
