// Rights and currency factors on both drivers, and the last-used file, through the helper
// program.
#include <filesystem>
#include <string>

#include "HelperFixture.h"

namespace {

using helpertest::CallStep;

// Users and program parts are rows of the same PROTAB table and share one range of numbers, so a
// number stands for one or the other. A lower level means more rights: level 1 passes where 3 is
// needed, level 2 is refused where 1 is needed.
class Rights : public helpertest::HelperProgram {
protected:
  void AddUser(int n, int level, const std::string& name) {
    Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_USERHIRACHIE, PROTAB_USERNAME) VALUES (?, ?, ?)",
        {db::Value::Int(n), db::Value::Int(level), db::Value::Text(name)});
  }
  // Leaves the user level and user name of the row unset, just as AddUser leaves the program
  // columns unset.
  void AddPart(int n, int level, const std::string& name) {
    Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_PROGRAMMHIRACHIE, PROTAB_PROGRAMMNAME) VALUES (?, ?, ?)",
        {db::Value::Int(n), db::Value::Int(level), db::Value::Text(name)});
  }
};

TEST_P(Rights, EachRequestEndsWithItsLevelAndMessage) {
  AddUser(1, 1, "Chef");
  AddUser(2, 2, "Meier");
  AddPart(106, 1, "Storno");
  AddPart(121, 3, "Provision");
  AddPart(122, 0, "Offen");
  AddPart(123, 2, "");
  // The nearest row of a missing user 4 would be row 106, whose user level is empty (0).
  struct Case {
    int user;
    // Goes in through v_druckzaehler, the same variable that carries the answer back, so each case
    // has to set it anew.
    int asked;
    const char* extra;  // further steps before the call
    // v_druckzaehler after the call: -1 for a refusal, otherwise the level granted.
    const char* expected;
  };
  const char* refusedLevel =
      "message Information: Der Benutzer Nr. 2 (Meier) hat keine Berechtigung zur Benutzung des gew\xfcnschten "
      "Programmteiles ! -> OK\n";
  // User 1 with level 1 gets part 121's own level 3 back, while user 2 with level 2 fails on part
  // 106, which needs 1. Part 122 with level 0, part 123 without a name and the absent row 130 all
  // end with 99. Asked for 1, the call takes the number as a level, since row 1 is a user and no
  // part. The user name Supervisor does not lift a refusal, but v_masterlogin does.
  const Case cases[] = {
      {2, 1, "", "-1"},
      {1, 121, "", "3"},
      {2, 122, "", "99"},
      {2, 123, "", "99"},
      {2, 130, "", "99"},
      {2, 106, "", "-1"},
      {2, 1, "set var v_alpha1 UNSICHTBAR\n", "-1"},
      {4, 5, "", "-1"},
      {2, 1, "set var v_username Supervisor\n", "-1"},
      {2, 1, "set var v_masterlogin Wahr\n", "99"},
  };
  // Set once, before the first case: as each case dumps 121 again, a call that left its own row
  // number behind would show up in the very next line.
  std::string script = "set var protab_nummer 121\n";
  std::string expected;
  for (const Case& c : cases) {
    // One program run serves all cases and its variables live on between them, so UNSICHTBAR and
    // the master login are cleared first. The extra steps follow the clearing because they may set
    // the same variables again.
    script += "set var v_alpha1 \nset var v_masterlogin Falsch\nset var v_usernummerorg " + std::to_string(c.user) +
              "\nset var v_druckzaehler " + std::to_string(c.asked) + "\n" + c.extra + CallStep("gl_berechtigung") +
              "dump var v_druckzaehler\ndump var protab_nummer\n";
    // A refusal shows its message during the call, hence ahead of the two dumps; UNSICHTBAR keeps
    // the -1 but suppresses the message. The wording depends on what was found: user 4 has no row
    // and so an empty name, and only part 106 is refused under its own name.
    if (std::string(c.expected) == "-1" && std::string(c.extra).find("UNSICHTBAR") == std::string::npos) {
      if (c.user == 4)
        expected += "message Information: Der Benutzer Nr. 4 () hat keine Berechtigung zur Benutzung des gew\xfcnschten "
                    "Programmteiles ! -> OK\n";
      else if (c.asked == 106)
        expected += "message Information: Der Benutzer Nr. 2 (Meier) hat keine Berechtigung zur Benutzung des "
                    "Programmteiles: Storno ! -> OK\n";
      else
        expected += refusedLevel;
    }
    expected += std::string("var v_druckzaehler = ") + c.expected + "\nvar protab_nummer = 121\n";
  }
  // Row 121 is called Provision, but the script only set the number and never read the row. The
  // empty name shows that the lookups left none of their data in the caller's record.
  script += "dump var protab_programmname\n";
  expected += "var protab_programmname = \n";
  const kvtest::ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected);
}

TEST_P(Rights, CurrencyFactorsOfRowSix) {
  Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL1, PROTAB_ZAHL6, PROTAB_ZAHL10, PROTAB_ZAHL11) VALUES (6, ?, 0, ?, 1)",
      {db::Value::Float(1.95583), db::Value::Float(13.7603)});
  // A decoy: the caller stands on row 7, and its 5 must not turn up among the factors.
  Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL1) VALUES (7, 5)");
  struct Case {
    const char* first;
    const char* second;
    const char* factors;
  };
  // Codes are matched exactly, so "dm" gets 1 where "DM" gets 1,95583. An unknown code counts as
  // 1, and an empty first code makes the second factor 1 as well.
  const Case cases[] = {
      {"EUR", "DM", "1|1,95583"},
      {"", "DM", "1|1"},
      {"GB\xa3", "\xd6S", "1|13,7603"},
      {"XYZ", "dm", "1|1"},
  };
  std::string script = "set var protab_nummer 7\n";
  std::string expected;
  for (const Case& c : cases) {
    script += std::string("set var v_alpha1 ") + c.first + "\nset var v_alpha2 " + c.second + "\n" +
              CallStep("gl_waehrungsfaktor") + "dump var v_num1\ndump var v_num2\ndump var protab_nummer\n";
    const std::string factors = c.factors;
    // The bar separates the factors because the numbers themselves contain a decimal comma:
    // "1|1,95583" splits at position 1 into "1" and "1,95583". Every case needs its bar.
    const std::size_t bar = factors.find('|');
    expected += "var v_num1 = " + factors.substr(0, bar) + "\nvar v_num2 = " + factors.substr(bar + 1) +
                "\nvar protab_nummer = 7\n";
  }
  const kvtest::ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected);
}

// Row 7 follows where row 6 is missing: its field is no factor.
TEST_P(Rights, WithoutRowSixEveryFactorIsOne) {
  Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL1, PROTAB_ZAHL11) VALUES (7, 5, 3)");
  const kvtest::ProgramRun run = Run("set var v_alpha1 EUR\nset var v_alpha2 DM\n" + CallStep("gl_waehrungsfaktor") +
                                     "dump var v_num1\ndump var v_num2\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "var v_num1 = 1\nvar v_num2 = 1\n");
}

INSTANTIATE_TEST_SUITE_P(Drivers, Rights, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

class LastUsed : public helpertest::HelperProgram {};

// The ten keys in their order, each with its label's caption on one line.
TEST_P(LastUsed, TheFileHoldsTheTenLabelsOneALine) {
  const std::string local = dir + "/lokal/";
  std::filesystem::create_directories(local);
  // The old content must be gone afterwards, which shows that the file is replaced and not
  // appended to. The temporary stream closes at the end of this statement, so the text is on disk
  // before the program starts.
  std::ofstream(local + "TOV-LTZ.INI", std::ios::binary) << "alt\r\n";
  // The click has to come before the call, since it fills the labels the procedure reads: v_alpha1
  // ends up under KUNDE, v_alpha2 in the last entry. The directory is passed with its trailing
  // slash.
  const kvtest::ProgramRun run = Run("set var v_aliaslokal " + local + "\nset var v_alpha1 K-4711\nset var v_alpha2 12\n"
                                     "click helfer_main___b_beschriften\n" + CallStep("gl_letztedaten"));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(helpertest::FileText(local + "TOV-LTZ.INI"),
            "[korvane letzte Benutzung]\r\nKUNDE=K-4711\r\nARTIKEL=\r\nROVAZAD=\r\nANGEBOT=\r\nKONZEPT=\r\nLIEFERANT=\r\n"
            "BESTELLUNG=\r\nINTERESSENT=\r\nEINGANGSRECHNUNG=\r\nFA-SPEICHERUNG=12  Rest\r\n");
  // Nothing but the file is left in the directory.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(local)) ++entries;
  EXPECT_EQ(entries, 1);
}

// The driver name becomes the suffix of the test name, which googletest limits to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, LastUsed, ::testing::Values("sqlite"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
