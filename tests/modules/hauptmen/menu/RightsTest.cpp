// The program rights in tov, on SQLite and on the Firebird test server: the update that makes
// rows 1 to 300 and completes the 83 program rows, run once, twice and over rows an
// administrator changed, and the form that lists the program rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuInstallation.h"
#include "db/QueryCursor.h"

namespace {

// The tests run the rights update and open the rights form by script, then check the transcript
// and the PROTAB rows behind it. SetUp cuts the table down to the two users' rows, so the row
// counts are exact. Update answers this question and reports whether the wait window is still
// visible; Row and Count read the result from the database. The text has to match the program's
// message to the letter, as it is compared as a whole.
const char kQuestion[] =
    "message Warnung: Dieser Programmteil überprüft, ergänzt und erweitert das Programmsystem auf die "
    "Benutzerberechtigungen. Es kann beliebig oft ausgeführt werden, es sollte nach jedem Update einmal aufgrufen "
    "werden um die neuesten Berechtigungen einzutragen. Standardeintrag für jeden neuen Programmteil ist die "
    "Berechtigungshirachienummer 2. Fortfahren ? -> ";

// The defaults, empty texts and level 0, describe a row that exists but carries no program data.
struct ProgramRow {
  std::string name, area;
  int level = 0;
  bool operator==(const ProgramRow&) const = default;
};

class ProgramRights : public kvtest::MenuInstallation {
protected:
  void SetUp() override {
    user = 1;
    MenuInstallation::SetUp();
    // Only rows 1 and 2 stay, so 300 rows after an update means that it made the other 298.
    if (session) Db().ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER > 2");
  }
  // The answer has to be set before the menu entry is raised, because the question appears while
  // that click is being handled. Further steps run after the wait window is checked.
  kvtest::ProgramRun Update(const char* answer, const std::string& more = "") {
    return RunMenu(std::string("answer message ") + answer +
                   "\nraise hauptmenue___haupt_ml_programm_berechtigungsupdate Click\n"
                   "dump prop gl_na_fenster visible\n" + more);
  }
  // The condition is appended as it stands, so it needs a leading blank and its own WHERE; an
  // empty one counts the whole table.
  int Count(const std::string& where) {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql("SELECT COUNT(*) FROM PROTAB" + where);
    cursor.Open();
    return static_cast<int>(cursor.Field(0).AsInt());
  }
  ProgramRow Row(int n) {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql("SELECT PROTAB_PROGRAMMNAME, PROTAB_PROGRAMMBEREICH, PROTAB_PROGRAMMHIRACHIE FROM PROTAB WHERE "
                  "PROTAB_NUMMER = " + std::to_string(n));
    cursor.Open();
    // A missing row gets a name of its own, so it cannot pass for an existing row without program
    // data.
    if (cursor.Eof()) return {"(keine Zeile)", "", 0};
    return {cursor.Field(0).AsText(), cursor.Field(1).AsText(), static_cast<int>(cursor.Field(2).AsInt())};
  }
  void AddProgram(int n, const ProgramRow& row) {
    AddProtab(n, "PROTAB_PROGRAMMNAME, PROTAB_PROGRAMMBEREICH, PROTAB_PROGRAMMHIRACHIE",
              {db::Value::Text(row.name), db::Value::Text(row.area), db::Value::Int(row.level)});
  }
};

TEST_P(ProgramRights, TheUpdateMakesThreeHundredRowsAndEightyThreeProgramRowsAndASecondRunChangesNothing) {
  const kvtest::ProgramRun first = Update("Ja", "dump rows TOVDATEN PROTAB\n");
  ASSERT_EQ(first.status, 0) << first.errors << first.output;
  // Searching backwards from position 0 can match only there, so this tests how the output begins.
  // The long table dump behind it is not compared here.
  ASSERT_EQ(first.output.rfind(std::string(kQuestion) + "Ja\nprop gl_na_fenster visible = False\nrows TOVDATEN PROTAB\n", 0),
            0u)
      << first.output.substr(0, 600);
  EXPECT_EQ(Count(""), 300);
  // With the total above, this shows that no row lies outside 1 to 300.
  EXPECT_EQ(Count(" WHERE PROTAB_NUMMER BETWEEN 1 AND 300"), 300);
  EXPECT_EQ(Count(" WHERE PROTAB_PROGRAMMNAME <> ''"), 83);
  // The same 83 as for the names: each new program row also has an area and the standard level 2.
  EXPECT_EQ(Count(" WHERE PROTAB_PROGRAMMHIRACHIE = 2 AND PROTAB_PROGRAMMBEREICH <> ''"), 83);
  EXPECT_EQ(Row(10), (ProgramRow{"Kunden-Programmtabelle", "KU", 2}));
  EXPECT_EQ(Row(63), (ProgramRow{"Fibu-Übernahme", "SYS", 2}));
  EXPECT_EQ(Row(151), (ProgramRow{"Änderung des Bonitätswertes", "KU", 2}));
  // Rows between the groups get no program data; the users keep theirs.
  for (int n : {1, 2, 5, 9, 26, 49, 66, 91, 122, 149, 153, 300}) EXPECT_EQ(Row(n), ProgramRow{}) << n;
  // The update works on rows that users share, so it must leave their columns alone.
  EXPECT_EQ(Count(" WHERE PROTAB_USERBENUTZERNAME = 'chefin' AND PROTAB_USERHIRACHIE = 1"), 1);

  // The name longer than its field keeps what fits, and counts as complete from then on.
  EXPECT_EQ(Row(150), (ProgramRow{"Kundenliste: letzter Auftrag a", "KU", 2}));

  // The start of a run fills rows 5 and 6 now that they exist: the second update is compared
  // with the table as it found it.
  const kvtest::ProgramRun second = RunMenu("dump rows TOVDATEN PROTAB\nanswer message Ja\n"
                                            "raise hauptmenue___haupt_ml_programm_berechtigungsupdate Click\n"
                                            "dump rows TOVDATEN PROTAB\n");
  ASSERT_EQ(second.status, 0) << second.errors << second.output;
  const std::size_t question = second.output.find("message Warnung:");
  // The search starts at the question, since the first dump has the same heading and would be
  // found otherwise.
  const std::size_t after = second.output.find("rows TOVDATEN PROTAB\n", question);
  ASSERT_NE(after, std::string::npos) << second.output.substr(0, 600);
  // Both parts start with the dump's heading, so they are equal only if the second update changed
  // no row.
  EXPECT_EQ(second.output.substr(after), second.output.substr(0, question));
}

// A level below 1 or a missing name or area gives the row the standard name, area and level
// 2; a complete row keeps what the administrator set; rows above 300 stay as they are.
TEST_P(ProgramRights, IncompleteProgramRowsAreCompletedAndCompleteOnesKept) {
  // Rows 60 and 11 have a level below 1, row 62 lacks its area and row 10 its name. Completing
  // replaces the whole set: row 62 loses its own name and level 3, and row 10 goes from level 1 to
  // 2. Row 12 keeps the unusual area XY because nothing is missing, and row 301 stays incomplete
  // because it is above the range.
  const struct {
    int number;
    ProgramRow before, after;
  } cases[] = {
      {60, {"Vertreter", "SYS", 0}, {"Vertreterkartei", "SYS", 2}},
      {61, {"Eigener Name", "SYS", 3}, {"Eigener Name", "SYS", 3}},
      {62, {"Eigener Name", "", 3}, {"Währungstabelle-Import", "SYS", 2}},
      {10, {"", "KU", 1}, {"Kunden-Programmtabelle", "KU", 2}},
      {11, {"Auftragsblatt", "KU", -4}, {"Kunden-Auftragsblatt", "KU", 2}},
      {12, {"Adressen", "XY", 1}, {"Adressen", "XY", 1}},
      {301, {"Oben", "", 0}, {"Oben", "", 0}},
  };
  for (const auto& c : cases) AddProgram(c.number, c.before);
  const kvtest::ProgramRun run = Update("Ja");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  for (const auto& c : cases) EXPECT_EQ(Row(c.number), c.after) << c.number;
  // The 300 rows of the update plus row 301, which was there before.
  EXPECT_EQ(Count(""), 301);
}

TEST_P(ProgramRights, NeinWritesNothingAndShowsNoWaitWindow) {
  const kvtest::ProgramRun run = Update("Nein");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, std::string(kQuestion) + "Nein\nprop gl_na_fenster visible = False\n");
  // Without the update's rows only the two users remain.
  EXPECT_EQ(Count(""), 2);
}

// The form shows the program rows alone with their two columns while it is open, the name
// not to be edited; OK and the close box give the table back unfiltered and with the normal
// columns.
TEST_P(ProgramRights, TheFormListsTheProgramRowsAndGivesTheTableBack) {
  AddProgram(60, {"Vertreterkartei", "SYS", 2});
  AddProgram(61, {"Währungstabelle-Export", "SYS", 3});
  // Row 5 has settings but no program name, so the filter has to keep it out of the form's grid.
  AddProtab(5, "PROTAB_EINSTELLUNGEN", {db::Value::Text("JJ")});
  const char* dumps = "dump prop protab_datei filtertext\ndump prop protab_datei visiblefields\n";
  const std::string picture = dir + "/sys_programmberechtigungen.png";
  // The form is opened twice in one run, closed first with OK and then by the close box, so both
  // ways out are checked.
  const kvtest::ProgramRun run =
      RunMenu(std::string("raise hauptmenue___haupt_ml_berechtigungskartei Click\n") + dumps +
              "dump prop sys_programmberechtigungen activecontrol\n"
              "dump prop sys_programmberechtigungen___sys_br_programmberechtigungen datafilename\n"
              "dump prop sys_programmberechtigungen___sys_br_programmberechtigungen readonlyfields\n"
              "dump grid sys_programmberechtigungen___sys_br_programmberechtigungen\n"
              "capture sys_programmberechtigungen " + picture + "\nclick sys_programmberechtigungen___sys_b_berechtigung_ok\n" +
              dumps + "raise hauptmenue___haupt_ml_berechtigungskartei Click\nclose sys_programmberechtigungen\n" +
              "dump prop protab_datei filtertext\ndump prop protab_datei filtered\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The filter text is first printed as empty right after OK, so this line separates the open form
  // from what follows.
  const std::size_t closed = run.output.find("prop protab_datei filtertext = \n");
  ASSERT_NE(closed, std::string::npos) << run.output;
  EXPECT_EQ(run.output.substr(0, closed),
            "prop protab_datei filtertext = PROTAB_PROGRAMMNAME <> ''\n"
            "prop protab_datei visiblefields = PROTAB_PROGRAMMNAME;\"Programmteil\";\"\";\"\";30\\r\\n"
            "PROTAB_PROGRAMMHIRACHIE;\"Benutzerhirachie\";\"\";\"\";10\\r\\n\n"
            "prop sys_programmberechtigungen activecontrol = SYS_BR_Programmberechtigungen\n"
            "prop sys_programmberechtigungen___sys_br_programmberechtigungen datafilename = PROTAB_Datei\n"
            "prop sys_programmberechtigungen___sys_br_programmberechtigungen readonlyfields = PROTAB_PROGRAMMNAME\n"
            "grid sys_programmberechtigungen___sys_br_programmberechtigungen\n"
            "  |Programmteil|Benutzerhirachie\n"
            "  >|Vertreterkartei|2\n"
            "  |Währungstabelle-Export|3\n");
  const std::string after = run.output.substr(closed);
  // The normal columns are back, yet the password column must not be among them.
  EXPECT_EQ(after.find("PROTAB_USERPASSWORT"), std::string::npos) << after;
  // Here the level column has its field name as the title again, not the form's Benutzerhirachie.
  EXPECT_NE(after.find("PROTAB_USERHIRACHIE;\"PROTAB_USERHIRACHIE\";\"\";\"\";10"), std::string::npos) << after;
  const std::string end = "prop protab_datei filtertext = \nprop protab_datei filtered = False\n";
  // The last two lines come after the close box and must show the filter gone as well.
  EXPECT_EQ(after.substr(after.size() - end.size()), end) << after;
  EXPECT_EQ(kvtest::InstalledFileText(picture).substr(1, 3), "PNG");
}

TEST_P(ProgramRights, ALevelTwoUserIsRefusedTheFormButMayRunTheUpdate) {
  user = 2;
  // Answering Nein is enough to show that the update lets a level 2 user in: the question appears
  // for her, while the form answers with the refusal.
  const kvtest::ProgramRun run = Update("Nein", "raise hauptmenue___haupt_ml_berechtigungskartei Click\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, std::string(kQuestion) +
                            "Nein\nprop gl_na_fenster visible = False\nmessage Information: Der Benutzer Nr. 2 (Erika "
                            "Muster) hat keine Berechtigung zur Benutzung des gewünschten Programmteiles ! -> OK\n");
}

INSTANTIATE_TEST_SUITE_P(Drivers, ProgramRights, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
