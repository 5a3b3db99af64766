// The login on a fresh scratch installation, as the first program of a run: tov in the root
// beside kvdb.cfg, tovlogin.cfg and TOV.INI (shared directory C:\DATEN, local C:\LOKAL), run
// by the test driver on SQLite and on the Firebird test server. What the login leaves is
// read from the variables after it, the rows of PROTAB, the files of the installation and the
// exit; no typed password may appear in any of them but as a hash.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/QueryCursor.h"
#include "install/Install.h"
#include "library/Password.h"
#include "platform/db/TestAlias.h"
#include "support/ProgramRun.h"
#include "support/ScratchInstallation.h"
#include "support/TestPassword.h"

namespace {

namespace fs = std::filesystem;

using kvtest::InstalledFileText;

const char kUnknown[] = "Benutzer unbekannt!";
const char kWrong[] = "Passwort falsch !";
const char kFirstUser[] = "Noch kein Benutzer angelegt: Anmeldename und Passwort des ersten Benutzers eingeben.";

std::string Hint() { return "dump prop zugangsmodell___t_zhinweis caption\n"; }
std::string HintIs(const std::string& text) { return "prop zugangsmodell___t_zhinweis caption = " + text + "\n"; }
std::string Name(const std::string& name) {
  return "set text zugangsmodell___v_alpha1 " + name + "\nraise zugangsmodell___v_alpha1 Exit\n";
}
std::string Ok(const std::string& password) {
  return "set text zugangsmodell___v_alpha2 " + password + "\nclick zugangsmodell___b_zugangsmodell_ok\n";
}
std::string Dumps(std::initializer_list<const char*> names) {
  std::string script;
  for (const char* name : names) script += std::string("dump var ") + name + "\n";
  return script;
}

struct UserRowText {
  std::string login, name, password, telephone, mail;
  int level = 0;
};

class Login : public kvtest::ScratchInstallation {
protected:
  void SetUp() override {
    if (!SetUpInstallation("kvlogin-", KV_LOGIN_PROGRAM, KV_DATABASE_ROWS)) return;
    CreateTables({"NOTIZ_DATEI"});  // the reminders after the login read the notes
    WriteLogin("");
    WriteSettings("");
  }
  void WriteSettings(const std::string& more, const std::string& local = "C:\\LOKAL") {
    Write("TOV.INI", "[korvane TOV]\r\nSHARE_DIR=C:\\DATEN\r\nWINWORD_DIR=C:\\OFFICE\\WINWORD.EXE\r\nLOCAL_DIR=" + local + "\r\nDATABASE=" +
                         (Sql() ? "SQL-INTERBASE" : "NOSQL-PARADOX") + "\r\n" + more);
  }

  void AddUser(int n, const std::string& login, const std::string& password, int level = 2) {
    Db().ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_USERBENUTZERNAME, PROTAB_USERNAME, PROTAB_USERPASSWORT, "
                 "PROTAB_USERHIRACHIE, PROTAB_USERTELEFON, PROTAB_USEREMAIL) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {db::Value::Int(n), db::Value::Text(login), db::Value::Text("Name " + login), db::Value::Text(password),
                  db::Value::Int(level), db::Value::Text("0711 " + std::to_string(n)),
                  db::Value::Text(login + "@muster.de")});
  }
  UserRowText UserRow(int n) {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql("SELECT PROTAB_USERBENUTZERNAME, PROTAB_USERNAME, PROTAB_USERPASSWORT, PROTAB_USERHIRACHIE, "
                  "PROTAB_USERTELEFON, PROTAB_USEREMAIL FROM PROTAB WHERE PROTAB_NUMMER = " + std::to_string(n));
    cursor.Open();
    UserRowText row;
    if (cursor.Eof()) return row;
    row.login = cursor.Field(0).AsText();
    row.name = cursor.Field(1).AsText();
    row.password = cursor.Field(2).AsText();
    row.level = cursor.Field(3).AsInt();
    row.telephone = cursor.Field(4).AsText();
    row.mail = cursor.Field(5).AsText();
    return row;
  }

  // A run whose transcript, standard error and installation files never hold the passwords.
  kvtest::ProgramRun Run(const std::string& script, const std::vector<std::string>& secrets) {
    const kvtest::ProgramRun run = RunInstalled(script);
    for (const std::string& secret : secrets) {
      EXPECT_EQ(run.output.find(secret), std::string::npos) << secret << " in the transcript";
      EXPECT_EQ(run.errors.find(secret), std::string::npos) << secret << " on standard error";
      for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(InstalledFileText(entry.path().string()).find(secret), std::string::npos) << secret << " in " << entry.path();
      }
    }
    return run;
  }
};

TEST_P(Login, TheFirstStartMakesTheFirstUserFromThePasswordTypedTwice) {
  // Longer than the password variable: the whole of it is hashed.
  const std::string password = "Erst-Geheim-" + std::string(150, 'p');
  // Row 1 exists without a login name: its other fields stay.
  Db().ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_USERTELEFON, PROTAB_TEXT1) VALUES (1, '0711 1', 'Bleibt')");
  const std::string picture = dir + "/login.png";
  const std::string script =
      Hint() + "dump prop zugangsmodell___v_alpha3 visible\ncapture zugangsmodell " + picture + "\n" +
      Name("Chef") + Ok("Erst-Geheim") + "set text zugangsmodell___v_alpha3 Anders-Geheim\n"
      "click zugangsmodell___b_zugangsmodell_ok\n" + Hint() + Dumps({"v_alpha2", "v_alpha3", "v_ende"}) +
      Ok(password) + "set text zugangsmodell___v_alpha3 " + password + "\nclick zugangsmodell___b_zugangsmodell_ok\n" +
      Dumps({"v_usernummer", "v_usernummerorg", "v_username", "v_usertelefon", "v_masterlogin", "v_alpha2", "v_ende"}) +
      "dump prop protab_datei indexname\nquit\n";
  const kvtest::ProgramRun run = Run(script, {"Erst-Geheim", "Anders-Geheim"});
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, HintIs(kFirstUser) + "prop zugangsmodell___v_alpha3 visible = True\n" +
                            HintIs("Die Passw\xf6rter stimmen nicht \xfc" "berein!") +
                            "var v_alpha2 = \nvar v_alpha3 = \nvar v_ende = Falsch\n"
                            "var v_usernummer = 1\nvar v_usernummerorg = 1\nvar v_username = Chef\n"
                            "var v_usertelefon = 0711 1\nvar v_masterlogin = Falsch\nvar v_alpha2 = \n"
                            "var v_ende = Falsch\nprop protab_datei indexname = PROTAB_USERBENUTZERNAME\n");
  const UserRowText row = UserRow(1);
  EXPECT_EQ(row.login, "Chef");
  EXPECT_EQ(row.name, "Chef");
  EXPECT_EQ(row.level, 1);
  EXPECT_EQ(row.telephone, "0711 1");
  EXPECT_TRUE(kvmod::IsPasswordHash(row.password)) << row.password;
  EXPECT_TRUE(kvmod::VerifyPassword(row.password, password).ok);
  EXPECT_FALSE(kvmod::VerifyPassword(row.password, password.substr(0, 80)).ok);
  // At the cost the installation's login file names.
  EXPECT_EQ(row.password.rfind("$argon2id$v=19$m=8,t=1,p=1$", 0), 0u) << row.password;
  EXPECT_TRUE(fs::file_size(picture) > 0);
}

TEST_P(Login, ALoginNameMatchesExactlyAndFourWrongPasswordsStillAdmitTheFifth) {
  const std::string hash = kvtest::TestPasswordHash("Richtig-7");
  AddUser(2, "Meier", hash);
  AddUser(3, "Schulz", kvtest::TestPasswordHash("Anderes-3"));
  // A name far longer than any field is no row's name either.
  std::string script = "set var v_masterlogin Wahr\n" + Name(std::string(300, 'N')) + Name("meier") + Hint() +
                       Dumps({"v_alpha1", "v_zahl1"}) +
                       Name("Meier") + Dumps({"v_zahl1"}) + "dump prop zugangsmodell___t_zhinweis visible\n";
  for (int i = 0; i < 4; ++i) script += Ok("Falsch-" + std::to_string(i));
  script += Hint() + Dumps({"v_zahl1", "v_alpha2", "v_ende"}) + Ok("Richtig-7") +
            Dumps({"v_usernummer", "v_usernummerorg", "v_username", "v_usertelefon", "v_useremail", "v_masterlogin",
                   "v_zahl1", "v_ende"}) +
            "dump prop protab_datei indexname\nquit\n";
  const kvtest::ProgramRun run = Run(script, {"Richtig-7", "Falsch-0", "Falsch-3"});
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, HintIs(kUnknown) + "var v_alpha1 = \nvar v_zahl1 = 2\nvar v_zahl1 = 0\n"
                        "prop zugangsmodell___t_zhinweis visible = False\n" + HintIs(kWrong) +
                        "var v_zahl1 = 4\nvar v_alpha2 = \nvar v_ende = Falsch\nvar v_usernummer = 2\n"
                        "var v_usernummerorg = 2\nvar v_username = Name Meier\nvar v_usertelefon = 0711 2\n"
                        "var v_useremail = Meier@muster.de\nvar v_masterlogin = Falsch\nvar v_zahl1 = 4\n"
                        "var v_ende = Falsch\nprop protab_datei indexname = PROTAB_USERBENUTZERNAME\n");
  // A hash of the installation's cost stays as it was.
  EXPECT_EQ(UserRow(2).password, hash);
  // The start binds the shared forms' handles, most of them not loaded: that is no fault, and
  // nothing else is either. (Qt's notice of a missing XDG_RUNTIME_DIR is the environment's.)
  std::istringstream lines(kvtest::OwnErrors(run.errors));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("QStandardPaths: XDG_RUNTIME_DIR", 0) != 0) ADD_FAILURE() << "on standard error: " << line;
}

// Typing the known name again does not start the count anew: the fifth wrong password of the
// form's run ends the login, and the start after it runs to its end.
TEST_P(Login, FiveWrongPasswordsEndTheRunEvenWithTheNameTypedAgain) {
  AddUser(2, "Meier", kvtest::TestPasswordHash("Richtig-7"));
  // OK with an empty name or password only moves the cursor: nothing is counted.
  std::string script = "click zugangsmodell___b_zugangsmodell_ok\n" + Name("Meier") + Ok("") + Ok("");
  for (int i = 0; i < 3; ++i) script += Ok("Falsch-" + std::to_string(i));
  script += Name("Meier") + Dumps({"v_zahl1"}) + Ok("Falsch-3") + Ok("Falsch-4");
  const kvtest::ProgramRun run = Run(script, {"Falsch-0", "Falsch-4", "Richtig-7"});
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var v_zahl1 = 0\n");
  // The workstation was still prepared.
  EXPECT_TRUE(fs::is_directory(root + "/DATEN/AK-BILD"));
  EXPECT_EQ(Read("windows/TOVPFAD.INI"), "[korvane TOV]\r\nSERVER=C:\\DATEN\\\r\nLOKAL=C:\\LOKAL\\\r\n\r\n"
                                         "[TOV-SYSTEME]\r\nTOVDATEN;C:\\DATEN\\\r\n");
}

// Only the master login name takes the master password, and it logs in as user 1 under the
// master identity, with no earlier user's mail.
TEST_P(Login, TheMasterPasswordAdmitsOnlyTheMasterLoginNameAsUserOne) {
  const std::string masterHash = kvtest::TestPasswordHash("Meister-Pw");
  WriteLogin("MASTER_LOGIN=chef\nMASTER_HASH=" + masterHash + "\nMASTER_IDENTITY=Chef Meister;0711 9;0711 8;CM\n");
  AddUser(2, "Meier", kvtest::TestPasswordHash("Richtig-7"));
  const std::string script = "set var v_useremail alt@muster.de\nset var v_usernummerorg 7\n" + Name("Meier") +
                             Ok("Meister-Pw") + Hint() + Name("chef") + Dumps({"v_zahl1"}) + Ok("Meister-Pw") +
                             Dumps({"v_usernummer", "v_usernummerorg", "v_username", "v_usertelefon", "v_usertelefax",
                                    "v_userzeichen", "v_useremail", "v_masterlogin", "v_alpha2", "v_ende"}) +
                             "quit\n";
  const kvtest::ProgramRun run = Run(script, {"Meister-Pw"});
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, HintIs(kWrong) + "var v_zahl1 = 0\nvar v_usernummer = 1\nvar v_usernummerorg = 1\n"
                        "var v_username = Chef Meister\nvar v_usertelefon = 0711 9\nvar v_usertelefax = 0711 8\n"
                        "var v_userzeichen = CM\nvar v_useremail = \nvar v_masterlogin = Wahr\nvar v_alpha2 = \n"
                        "var v_ende = Falsch\n");
}

// An older table's clear password admits once and is replaced by its hash; a damaged hash is
// a wrong password.
TEST_P(Login, AClearPasswordIsReplacedByItsHashAndADamagedHashAdmitsNobody) {
  AddUser(2, "Meier", "alt-klar");
  AddUser(3, "Kaputt", "$argon2id$v=19$m=32768,t=3,p=1$zerbrochen");
  const std::string script = Name("Kaputt") + Ok("zerbrochen") + Hint() + Name("Meier") + Ok("alt-klar") +
                             Dumps({"v_usernummer", "v_alpha2"}) + "dump rows TOVDATEN PROTAB\nquit\n";
  const kvtest::ProgramRun run = Run(script, {"alt-klar"});
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output.rfind(HintIs(kWrong) + "var v_usernummer = 2\nvar v_alpha2 = \nrows TOVDATEN PROTAB\n", 0), 0u)
      << run.output;
  EXPECT_NE(run.output.find("$argon2id$"), std::string::npos) << run.output;
  const std::string stored = UserRow(2).password;
  EXPECT_TRUE(kvmod::IsPasswordHash(stored)) << stored;
  EXPECT_TRUE(kvmod::VerifyPassword(stored, "alt-klar").ok);
  EXPECT_FALSE(kvmod::VerifyPassword(stored, "alt-klar", kvtest::kTestPasswordCost).needsRehash);
}

// An installation without a cost in its login file hashes at the default: a cheaper hash of
// an older installation is renewed at the first login, and so it is when the file names a
// cost out of bounds, which the run log says without a value of the file.
TEST_P(Login, AHashCheaperThanTheInstallationsIsRenewedAtItsCost) {
  struct Case {
    const char* lines;
    bool logged;
  };
  for (const Case c : {Case{"", false}, Case{"PASSWORD_PASSES=3\nPASSWORD_MEMORY=4\n", true},
                       Case{"PASSWORD_PASSES=17\n", true}}) {
    SCOPED_TRACE(c.lines);
    WriteLogin(c.lines, true, PasswordCostLines::None);
    Db().ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER = 2");
    const std::string cheap = kvtest::TestPasswordHash("Richtig-7");
    AddUser(2, "Meier", cheap);
    const kvtest::ProgramRun run = Run(Name("Meier") + Ok("Richtig-7") + Dumps({"v_usernummer"}) + "quit\n", {"Richtig-7"});
    ASSERT_EQ(run.status, 0) << run.errors << run.output;
    EXPECT_EQ(run.output, "var v_usernummer = 2\n");
    const std::string stored = UserRow(2).password;
    EXPECT_EQ(stored.rfind("$argon2id$v=19$m=32768,t=3,p=1$", 0), 0u) << stored;
    const kvmod::PasswordCheck check = kvmod::VerifyPassword(stored, "Richtig-7");
    EXPECT_TRUE(check.ok);
    EXPECT_FALSE(check.needsRehash);
    const std::size_t at = run.errors.find("tovlogin.cfg: PASSWORD_PASSES");
    EXPECT_EQ(at != std::string::npos, c.logged) << run.errors;
    if (at == std::string::npos) continue;
    const std::string line = run.errors.substr(at, run.errors.find('\n', at) - at);
    EXPECT_EQ(line.find("=4"), std::string::npos) << line;
    EXPECT_EQ(line.find("17"), std::string::npos) << line;
  }
}

// The other way: what counts is the installation's cost, so a hash of the default cost in an
// installation of a lower one is renewed at the lower.
TEST_P(Login, AHashDearerThanTheInstallationsIsRenewedAtTheInstallationsCost) {
  const std::string dear = kvmod::HashPassword("Richtig-7");
  AddUser(2, "Meier", dear);
  const kvtest::ProgramRun run = Run(Name("Meier") + Ok("Richtig-7") + Dumps({"v_usernummer"}) + "quit\n", {"Richtig-7"});
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "var v_usernummer = 2\n");
  const std::string stored = UserRow(2).password;
  EXPECT_EQ(stored.rfind("$argon2id$v=19$m=8,t=1,p=1$", 0), 0u) << stored;
  EXPECT_TRUE(kvmod::VerifyPassword(stored, "Richtig-7", kvtest::kTestPasswordCost).ok);
}

// Closing the form ends the run before the workstation is touched.
TEST_P(Login, ClosingTheLoginFormChangesNoFile) {
  AddUser(2, "Meier", kvtest::TestPasswordHash("Richtig-7"));
  Write("windows/TOVPFAD.INI", "[korvane TOV]\r\nSERVER=X:\\\r\n[TOV-SYSTEME]\r\nalt;X:\\\r\n");
  Write("DATEN/Brief.DOC", "Vorlage");
  const kvtest::ProgramRun run = Run(Name("Meier") + "raise zugangsmodell Close\n", {});
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(Read("windows/TOVPFAD.INI"), "[korvane TOV]\r\nSERVER=X:\\\r\n[TOV-SYSTEME]\r\nalt;X:\\\r\n");
  EXPECT_FALSE(fs::exists(root + "/DATEN/AK-BILD"));
  EXPECT_FALSE(fs::exists(root + "/LOKAL/Brief.DOC"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, Login, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

// The workstation after a login, alike on both drivers: SQLite only.
class LoginWorkstation : public Login {
protected:
  kvtest::ProgramRun LogIn() {
    AddUser(2, "Meier", kvtest::TestPasswordHash("Richtig-7"));
    return Run(Name("Meier") + Ok("Richtig-7") + "quit\n", {"Richtig-7"});
  }
};

TEST_P(LoginWorkstation, MissingTemplatesAreCopiedPicturesMadeAndTheListRebuiltInCapitals) {
  WriteSettings("MANDANT=Musterfirma\r\n");
  Write("DATEN/Brief.DOC", "Brief geteilt");
  Write("DATEN/FAX.DOC", "Fax geteilt");
  Write("LOKAL/FAX.DOC", "Fax lokal");
  fs::create_directories(root + "/DATEN/KU-BILD");
  Write("windows/TOVPFAD.INI", "[korvane TOV]\r\nSERVER=X:\\\r\n[TOV-Systeme]\r\nmusterfirma;X:\\ALT\\\r\n"
                               "Musterfirma2;y:\\zwei\\\r\n\r\n[weiteres]\r\nmusterfirma;Z:\\\r\n");
  const kvtest::ProgramRun run = LogIn();
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(Read("LOKAL/Brief.DOC"), "Brief geteilt");
  EXPECT_EQ(Read("LOKAL/FAX.DOC"), "Fax lokal");
  for (const char* name : {"AK-BILD", "KU-BILD", "KO-BILD"}) EXPECT_TRUE(fs::is_directory(root + "/DATEN/" + name)) << name;
  EXPECT_EQ(Read("windows/TOVPFAD.INI"),
            "[korvane TOV]\r\nSERVER=C:\\DATEN\\\r\nLOKAL=C:\\LOKAL\\\r\n\r\n[TOV-SYSTEME]\r\nMUSTERFIRMA;C:\\DATEN\\\r\n"
            "MUSTERFIRMA2;Y:\\ZWEI\\\r\n\r\n[WEITERES]\r\nMUSTERFIRMA;C:\\DATEN\\\r\n");
}

TEST_P(LoginWorkstation, TheSameSharedAndLocalDirectoryCopiesNoTemplateAndABinaryListIsRebuilt) {
  WriteSettings("", "C:\\DATEN");
  // The version marker lies in the local directory, here the shared one.
  Write("DATEN/VERSION.CHK", std::string(kTovTitle) + "\r\n");
  Write("DATEN/Brief.DOC", "Brief geteilt");
  const char bytes[] = "\x00\x01\xff\r\n[TOV-SYSTEME]\r\n\x80\x81;\r\nab\x00" "cd;x\r\n";
  Write("windows/TOVPFAD.INI", std::string(bytes, sizeof bytes - 1));
  const kvtest::ProgramRun run = LogIn();
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_FALSE(fs::exists(root + "/DATEN/FAX.DOC"));
  const std::string list = Read("windows/TOVPFAD.INI");
  EXPECT_EQ(list.rfind("[korvane TOV]\r\nSERVER=C:\\DATEN\\\r\nLOKAL=C:\\DATEN\\\r\n\r\n[TOV-SYSTEME]\r\n", 0), 0u) << list;
  EXPECT_EQ(list.substr(list.size() - 22), "\r\nTOVDATEN;C:\\DATEN\\\r\n") << list;
}

TEST_P(LoginWorkstation, AHugeListKeepsEveryLine) {
  std::string huge = "[TOV-SYSTEME]\r\n";
  for (int i = 0; i < 5000; ++i) huge += "INST" + std::to_string(i) + ";C:\\" + std::string(40, 'D') + "\\\r\n";
  Write("windows/TOVPFAD.INI", huge);
  const kvtest::ProgramRun run = LogIn();
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const std::string list = Read("windows/TOVPFAD.INI");
  EXPECT_EQ(list, "[korvane TOV]\r\nSERVER=C:\\DATEN\\\r\nLOKAL=C:\\LOKAL\\\r\n\r\n" + huge + "TOVDATEN;C:\\DATEN\\\r\n");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, LoginWorkstation, ::testing::Values("sqlite"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
