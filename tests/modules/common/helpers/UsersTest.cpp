// The user, memo and system-record helpers through the helper program: stock-booking numbers
// on both drivers (two runs at once included), users by initials, the initials list, the
// settings row and the print rows of a memo.
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HelperFixture.h"

namespace {

using helpertest::CallStep;

class Users : public helpertest::HelperProgram {
protected:
  void AddUser(int n, const std::string& initials, double stockCounter = 0) {
    Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_USERNAME, PROTAB_USERTELEFON, PROTAB_USERTELEFAX, "
        "PROTAB_USERZEICHEN, PROTAB_ZAHL33) VALUES (?, ?, ?, ?, ?, ?)",
        {db::Value::Int(n), db::Value::Text("User " + std::to_string(n)), db::Value::Text("0711-" + std::to_string(n)),
         db::Value::Text("0711-9" + std::to_string(n)), db::Value::Text(initials), db::Value::Float(stockCounter)});
  }
  struct Case {
    const char* path;
    std::string steps;  // the write
  };
  // On the server TOVLOKAL is an attachment of its own, logged in as TOVDATEN is.
  std::string OtherLogin() const {
    if (ServerPassword().empty()) return "";
    return "order system login TOVLOKAL " + config.FindAlias("TESTDB")->Param("USER NAME") + " " + ServerPassword() +
           "\n";
  }
  std::vector<std::string> Counters() {
    return Rows("SELECT PROTAB_NUMMER, PROTAB_ZAHL33 FROM PROTAB ORDER BY PROTAB_NUMMER");
  }
};

TEST_P(Users, StockNumbersStayInTheUsersBlock) {
  AddUser(3, "", 999998);
  AddUser(4, "", 999999);
  AddUser(5, "", 5999999);
  AddUser(6, "", 7999999);
  AddUser(7, "", 0);
  struct Case {
    int user;
    const char* expected;
  };
  const Case cases[] = {
      {7, "var la_d_nummer = 7000001\n"},
      {7, "var la_d_nummer = 7000002\n"},
      {3, "var la_d_nummer = 3000001\n"},
      // A counter in another user's block, or just below the user's own, starts the block.
      {4, "var la_d_nummer = 4000001\n"},
      {6, "var la_d_nummer = 6000001\n"},
      // A used-up block hands out nothing.
      {5, "message Information: Die Lagerbuchungsnummern des Benutzers Nr. 5 sind aufgebraucht, keine Nummer "
          "vergeben. -> OK\nvar la_d_nummer = 6000001\n"},
      {8, "prop gl_na_fenster___gl_na_text Caption =  Benutzerdatensatz nicht einlesbar, evtl. neu anmelden und "
          "Vorgang wiederholen.... \nvar la_d_nummer = 6000001\n"},
  };
  std::string script = "set var protab_nummer 5\n";
  std::string expected;
  for (const Case& c : cases) {
    script += "set var v_usernummerorg " + std::to_string(c.user) + "\n" + CallStep("gl_user_naechtelagerbuchungsnummer");
    if (c.user == 8) script += "dump prop gl_na_fenster___gl_na_text Caption\n";
    script += "dump var la_d_nummer\n";
    expected += c.expected;
  }
  script += "dump var protab_nummer\n";
  expected += "var protab_nummer = 5\n";
  const kvtest::ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(Counters(), (std::vector<std::string>{"3|3000001", "4|4000001", "5|5999999", "6|6000001", "7|7000002"}));
}

TEST_P(Users, TwoRunsTakingStockNumbersAtOnceNeverShareOne) {
  AddUser(2, "", 0);
  const int each = 20;
  const std::string script = "set var v_usernummerorg 2\nset var v_zahl2 " + std::to_string(each) +
                             "\nclick helfer_main___b_nummern\ndump var v_fenstermemo\n";
  auto first = std::async(std::launch::async, [&] { return Run(script); });
  auto second = std::async(std::launch::async, [&] { return Run(script); });
  std::set<int> numbers;
  for (auto* run : {&first, &second}) {
    const kvtest::ProgramRun result = run->get();
    ASSERT_EQ(result.status, 0) << result.errors << result.output;
    std::string list = result.output.substr(std::string("var v_fenstermemo = ").size());
    for (std::size_t at = 0; (at = list.find("\\n", at)) != std::string::npos;) list.replace(at, 2, " ");
    std::istringstream in(list);
    for (int number; in >> number;) numbers.insert(number);
  }
  ASSERT_EQ(numbers.size(), 2u * each);
  EXPECT_EQ(*numbers.begin(), 2000001);
  EXPECT_EQ(*numbers.rbegin(), 2000000 + 2 * each);
  EXPECT_EQ(Counters(), (std::vector<std::string>{"2|" + std::to_string(2000000 + 2 * each)}));
}

// The user row is read again on every fresh sheet; what it shows must follow every write made
// since, through the data file, by a statement on the same alias and by another connection
// (TOVLOKAL is the same database), and the rights check with it.
TEST_P(Users, TheUserRowReadAgainShowsEveryWriteMadeSince) {
  AddUser(2, "AB");
  Sql("UPDATE PROTAB SET PROTAB_USERHIRACHIE = 1 WHERE PROTAB_NUMMER = 2");
  AddUser(3, "CD");
  const std::string update = "UPDATE PROTAB SET PROTAB_USERNAME = 'Neu', PROTAB_USERHIRACHIE = 5 WHERE PROTAB_NUMMER = 2";
  const Case cases[] = {
      {"data file",
       "set var protab_nummer 2\norder PROTAB_Datei FindePassenden PROTAB_Satz\norder PROTAB_Datei LeseIn PROTAB_Satz\n"
       "set var protab_username Neu\nset var protab_userhirachie 5\norder PROTAB_Datei SchreibeAus PROTAB_Satz\n"},
      {"statement", "set var v_alpha2 TOVDATEN\nset var v_universal_alpha " + update + "\nclick helfer_main___b_ausfuehren\n"},
      {"other connection", OtherLogin() + "set var v_alpha2 TOVLOKAL\nset var v_universal_alpha " + update +
                               "\nclick helfer_main___b_ausfuehren\n"},
  };
  // Each write leaves protab_nummer on the row the table stands on, as a visit would find it.
  // Level 3 asked (row 3 is no program part): user 2 with level 1 passes, with level 5 not.
  const std::string read = "set var v_usernummerorg 2\n" + CallStep("gl_originaluser_lesen") +
                           "dump var v_username\nset var v_alpha1 UNSICHTBAR\nset var v_druckzaehler 3\n" +
                           CallStep("gl_berechtigung") + "dump var v_druckzaehler\n";
  const std::string before = "var v_username = User 2\nvar v_druckzaehler = 3\n";
  const std::string after = "var v_username = Neu\nvar v_druckzaehler = -1\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Sql("UPDATE PROTAB SET PROTAB_USERNAME = 'User 2', PROTAB_USERHIRACHIE = 1 WHERE PROTAB_NUMMER = 2");
    const kvtest::ProgramRun run = Run("set var protab_nummer 3\n" + read + read + c.steps + read + read);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, before + before + after + after);
  }
}

// A fresh sheet reopens the system table and refreshes the row it stands on: what the refresh
// shows must follow every write made between the two, through the data file, by a statement on
// the same alias and by another connection.
TEST_P(Users, TheReopenedTableRefreshedShowsEveryWriteMadeSince) {
  AddUser(2, "AB");
  AddUser(3, "CD");
  const std::string update = "UPDATE PROTAB SET PROTAB_USERNAME = 'Neu' WHERE PROTAB_NUMMER = 2";
  const Case cases[] = {
      {"data file", "order PROTAB_Datei LeseIn PROTAB_Satz\nset var protab_username Neu\n"
                    "order PROTAB_Datei SchreibeAus PROTAB_Satz\n"},
      {"statement", "set var v_alpha2 TOVDATEN\nset var v_universal_alpha " + update + "\nclick helfer_main___b_ausfuehren\n"},
      {"other connection", OtherLogin() + "set var v_alpha2 TOVLOKAL\nset var v_universal_alpha " + update +
                               "\nclick helfer_main___b_ausfuehren\n"},
  };
  const std::string refreshed =
      "order PROTAB_Datei Auffrischen\norder PROTAB_Datei LeseIn PROTAB_Satz\ndump var protab_username\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Sql("UPDATE PROTAB SET PROTAB_USERNAME = 'User 2' WHERE PROTAB_NUMMER = 2");
    const kvtest::ProgramRun run = Run("click helfer_main___b_neuoeffnen\nclick helfer_main___b_neuoeffnen\n" +
                                       refreshed + "click helfer_main___b_neuoeffnen\n" + c.steps + refreshed);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "var protab_username = User 2\nvar protab_username = Neu\n");
  }
}

// A fresh sheet reopens the system table, which leaves it on its first row, and reads the user
// row again: answered from the row kept or read anew after a write, the table is left where a
// visit leaves it, on the caller's row.
TEST_P(Users, TheUserRowReadAfterAReopenLeavesTheTableOnTheCallersRow) {
  AddUser(2, "AB");
  AddUser(3, "CD");
  struct ReadCase {
    const char* path;
    std::string steps;  // between the two reopens
    const char* nameAfter;
  };
  const ReadCase cases[] = {
      {"nothing written", "", "User 2"},
      {"another connection wrote", OtherLogin() + "set var v_alpha2 TOVLOKAL\nset var v_universal_alpha UPDATE PROTAB "
                                                  "SET PROTAB_USERNAME = 'Neu' WHERE PROTAB_NUMMER = 2\n"
                                                  "click helfer_main___b_ausfuehren\n",
       "Neu"},
  };
  const std::string read = "set var v_usernummerorg 2\n" + CallStep("gl_originaluser_lesen") + "dump var v_username\n";
  const std::string standsOn = "order PROTAB_Datei LeseIn PROTAB_Satz\ndump var protab_username\n";
  const std::string reopen = "click helfer_main___b_neuoeffnen\n";
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.path);
    Sql("UPDATE PROTAB SET PROTAB_USERNAME = 'User 2' WHERE PROTAB_NUMMER = 2");
    const kvtest::ProgramRun run = Run("set var protab_nummer 3\n" + read + reopen + read + standsOn + c.steps + reopen +
                                       read + standsOn);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, std::string("var v_username = User 2\nvar v_username = User 2\nvar protab_username = User 3\n"
                                      "var v_username = ") +
                              c.nameAfter + "\nvar protab_username = User 3\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, Users, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

class UserRows : public Users {};

TEST_P(UserRows, InitialsAreFoundExactlyAndTheFirstRowWins) {
  AddUser(1, "AB");
  AddUser(2, "CD");
  AddUser(3, "AB");
  AddUser(12, "XY");
  AddUser(13, "");
  const std::string dumps = "dump var v_usernummer\ndump var v_username\ndump var v_usertelefon\n"
                            "dump var v_usertelefax\ndump var v_userzeichen\ndump var protab_nummer\n";
  const kvtest::ProgramRun run = Run(
      "set var protab_nummer 2\nset var v_zahltext AB\n" + CallStep("gl_sucheuser_ueberkurzzeichen") + dumps +
      "set var v_zahltext ab\n" + CallStep("gl_sucheuser_ueberkurzzeichen") + "dump var v_usernummer\n" +
      "set var v_zahltext XY\n" + CallStep("gl_sucheuser_ueberkurzzeichen") + "dump var v_usernummer\n" +
      "set var v_usernummerorg 2\n" + CallStep("gl_originaluser_lesen") + dumps + "set var v_usernummerorg 4\n" +
      CallStep("gl_originaluser_lesen") + "dump var v_usernummer\n" + "set var v_userzeichen CD\n" +
      CallStep("gl_user_kurzzeichenliste") + "dump prop helfer_main___gl_cb_kurzzeichen ItemCount\n" +
      "dump prop helfer_main___gl_cb_kurzzeichen ItemIndex\nset var v_userzeichen ZZ\n" +
      CallStep("gl_user_kurzzeichenliste") + "dump prop helfer_main___gl_cb_kurzzeichen ItemIndex\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "var v_usernummer = 1\nvar v_username = User 1\nvar v_usertelefon = 0711-1\nvar v_usertelefax = 0711-91\n"
            "var v_userzeichen = AB\nvar protab_nummer = 2\n"
            "var v_usernummer = 1\n"
            "var v_usernummer = 12\n"
            "var v_usernummer = 2\nvar v_username = User 2\nvar v_usertelefon = 0711-2\nvar v_usertelefax = 0711-92\n"
            "var v_userzeichen = CD\nvar protab_nummer = 2\n"
            "message Information: Kann Benutzerdaten des angemeldeten Anwenders nicht lesen... -> OK\n"
            "var v_usernummer = 2\n"
            "prop helfer_main___gl_cb_kurzzeichen ItemCount = 4\n"
            "prop helfer_main___gl_cb_kurzzeichen ItemIndex = 1\n"
            "prop helfer_main___gl_cb_kurzzeichen ItemIndex = -1\n");
}

TEST_P(UserRows, SettingsRowIsRowFiveOrEmpty) {
  Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_EINSTELLUNGEN) VALUES (6, 'JJJ')");
  const std::string step = "set var v_universal_alpha alt\n" + CallStep("gl_lese_system_satz") + "dump var v_universal_alpha\n";
  const kvtest::ProgramRun without = Run(step);
  EXPECT_EQ(without.status, 0) << without.errors;
  EXPECT_EQ(without.output, "var v_universal_alpha = \n");
  Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_EINSTELLUNGEN) VALUES (5, 'NJN')");
  const kvtest::ProgramRun with = Run(step);
  EXPECT_EQ(with.output, "var v_universal_alpha = NJN\n");
}

// The print table is emptied, the first line gets v_zahl1 + 2.
TEST_P(UserRows, MemoLinesBecomePrintRows) {
  Sql("INSERT INTO PR_FELD (PR_FELDINDEX, PR_ALPHA_LANG1) VALUES (1, 'alt')");
  const kvtest::ProgramRun run = Run(
      "set var v_zahl1 5\nset var pr_alpha_lang1 bleibt\nset var v_alpha1 Erste Zeile\nset var v_alpha2 Zweite\n"
      "click helfer_main___b_beschriften\n" + CallStep("gl_memozeilen_splitten") +
      "dump var v_zahl1\ndump var pr_alpha_lang1\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "var v_zahl1 = 8\nvar pr_alpha_lang1 = bleibt\n");
  EXPECT_EQ(Rows("SELECT PR_FELDINDEX, PR_ALPHA_LANG1 FROM PR_FELD ORDER BY PR_FELDINDEX"),
            (std::vector<std::string>{"7|Erste Zeile", "8|Zweite"}));
  const kvtest::ProgramRun empty = Run("set var v_zahl1 5\n" + CallStep("gl_memozeilen_splitten") + "dump var v_zahl1\n");
  EXPECT_EQ(empty.output, "var v_zahl1 = 6\n");
  EXPECT_TRUE(Rows("SELECT PR_FELDINDEX FROM PR_FELD").empty());
}

// A row KVRead misses, or a name that is no memo field of the table, opens no form.
TEST_P(UserRows, MemoEditOfAMissingRowOrFieldShowsOnlyAMessage) {
  AddUser(1, "AB");
  const kvtest::ProgramRun run =
      Run("set var protab_nummer 4\nset var v_komponentenname PROTAB_MEMO1\n" + CallStep("gl_protabmemo_aendern") +
          "dump prop protab_datei IndexName\nset var protab_nummer 1\nset var v_komponentenname PROTAB_USERNAME\n" +
          CallStep("gl_protabmemo_aendern"));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "message Information: Zeile 4 der Systemtabelle nicht gefunden, keine Bearbeitung m\xf6glich. -> OK\n"
            "prop protab_datei IndexName = \n"
            "message Information: Kein Memofeld der Systemtabelle: \"PROTAB_USERNAME\". -> OK\n");
}

// The memo of the field in the form's panel, its pushed record values back after the end
// button, the row as it was.
TEST_P(UserRows, MemoEditClosedWithTheEndButtonLeavesTheRow) {
  Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_MEMO2) VALUES (1, 'Notiz eins')");
  const std::string memo = "gl_dateimemoeingabe___protab_memo2";
  const kvtest::ProgramRun run = Run(
      "set var protab_nummer 1\nset var v_komponentenname PROTAB_MEMO2\n" + CallStep("gl_protabmemo_aendern") +
      "dump prop " + memo + " Left\ndump prop " + memo + " Top\ndump prop " + memo + " Width\ndump prop " + memo +
      " Height\ndump prop " + memo + " Visible\ndump prop gl_dateimemoeingabe ActiveControl\n"
      "dump var protab_memo2\nset var protab_memo2 ge\xe4ndert\nclick gl_dateimemoeingabe___gl_b_dmemo_ende\n"
      "dump var protab_memo2\ndump var protab_nummer\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "prop " + memo + " Left = 15\nprop " + memo + " Top = 15\nprop " + memo +
                            " Width = 570\nprop " + memo + " Height = 275\nprop " + memo +
                            " Visible = True\nprop gl_dateimemoeingabe ActiveControl = PROTAB_MEMO2\n"
                            "var protab_memo2 = Notiz eins\nvar protab_memo2 = Notiz eins\nvar protab_nummer = 1\n");
  EXPECT_EQ(Rows("SELECT PROTAB_MEMO2 FROM PROTAB"), std::vector<std::string>{"Notiz eins"});
}

INSTANTIATE_TEST_SUITE_P(Drivers, UserRows, ::testing::Values("sqlite"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
