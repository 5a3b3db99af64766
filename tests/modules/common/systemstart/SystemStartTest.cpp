// The system start as the first program of a run does it: the test program "systemstart"
// (kvsystemstart) copied into a scratch installation as "tov", beside its kvdb.cfg and
// tovlogin.cfg, with the shared directory C:\DATEN and the local one C:\LOKAL, run by the test
// driver once on SQLite and once on the Firebird test server (whose login comes only from
// the installation's login file). The test reads PROTAB back through a session of its own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/QueryCursor.h"
#include "install/Install.h"
#include "platform/db/TestAlias.h"
#include "support/ProgramRun.h"
#include "support/ScratchInstallation.h"

namespace {

namespace fs = std::filesystem;

using kvtest::InstalledFileText;

const char* const kOpenedComponents[] = {
    "kunden_datei",  "lieferanten_datei", "protab_datei",    "artikel_datei",   "rovazad_datei", "rovazadpos_datei",
    "bestell_datei", "bestellpos_datei",  "druckfeld_datei", "statistik_datei", "lager_datei",   "serien_datei",
    "anfrage_datei", "anfragepos_datei",  "rabatt_datei",    "fibu_datei",      "partner_datei"};

class SystemStart : public kvtest::ScratchInstallation {
protected:
  void SetUp() override {
    if (!SetUpInstallation("kvstart-", KV_SYSTEMSTART, KV_DATABASE_ROWS)) return;
    // As an installation has it: the programs the program chains to in the shared directory.
    fs::copy_file(KV_SYSTEMSTART_JET, root + "/DATEN/systemstart.jet");
    fs::copy_file(KV_HAUPTMEN_JET, root + "/DATEN/hauptmen.jet");
    WriteLogin("DEFAULT_USER=2\n");
  }
  std::vector<std::string> ProtabTexts() {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql("SELECT PROTAB_NUMMER, PROTAB_TEXT8, PROTAB_TEXT10 FROM PROTAB ORDER BY PROTAB_NUMMER");
    cursor.Open();
    std::vector<std::string> rows;
    for (; !cursor.Eof(); cursor.Next())
      rows.push_back(std::to_string(cursor.Field(0).AsInt()) + "|" + cursor.Field(1).AsText() + "|" +
                     cursor.Field(2).AsText());
    return rows;
  }
};

// The transcript writes a backslash doubled.
std::string Transcript(std::string text) {
  for (std::size_t at = 0; (at = text.find('\\', at)) != std::string::npos; at += 2) text.insert(at, 1, '\\');
  return text;
}

std::string Dumps(std::initializer_list<const char*> names) {
  std::string script;
  for (const char* name : names) script += std::string("dump var ") + name + "\n";
  return script;
}

TEST_P(SystemStart, AStartWithoutAChainReadsTheSettingsOpensEveryFileAndMakesTheDefaultUserCurrent) {
  AddProtab(2, "PROTAB_USERNAME, PROTAB_USERTELEFON, PROTAB_USERTELEFAX, PROTAB_USERZEICHEN, PROTAB_USERHIRACHIE",
            {db::Value::Text("Erika Muster"), db::Value::Text("0711 1"), db::Value::Text("0711 2"), db::Value::Text("EM"),
             db::Value::Int(3)});
  AddProtab(5, "PROTAB_ZAHL40, PROTAB_TEXT8", {db::Value::Float(0), db::Value::Text("")});
  AddProtab(6, "PROTAB_ZAHL11, PROTAB_TEXT10", {db::Value::Float(1.5), db::Value::Text("")});
  AddProtab(20, "PROTAB_TEXT10", {db::Value::Text("  info@muster.de  ")});
  Write("TOV.INI", Settings("ALIASKUNDE=TovKunde\r\nALIASARTIKEL=TOVARTIKEL\r\nALIASLAGER=TOVLAGER\r\n"
                            "ALIASLIEFERANT=TOVLIEFER\r\nUSERNAME=  Muster GmbH  \r\nFAXDEVICE=Fax 1\r\n"));
  // Pass 2: the local file overrides keys of both passes, but not those of pass 1 only.
  Write("LOKAL/TOV.INI", "FAXDEVICE=Fax Lokal\r\nUSERNAME=Lokal\r\nDATABASE=GAR-NICHTS\r\n");
  Write("LOKAL/TOV-LTZ.INI",
        "Kunde=  10001 Meier  \r\nARTIKEL=A-7\r\nROVAZAD=F-1\r\nANGEBOT=AN-2\r\nKONZEPT=K-3\r\nLIEFERANT=L-4\r\n"
        "BESTELLUNG=B-5\r\nINTERESSENT=I-6\r\nEINGANGSRECHNUNG=E-7\r\nFA-SPEICHERUNG=S-8\r\n");
  Write("LOKAL/TOVDATEI.INI", "kunden_datei=ku_datei\r\nRabatt_Datei:rb_datei\r\nRabatt_Datei=GIBTSNICHT\r\n");

  std::string script = Dumps({"v_programmverzeichniss", "v_alias", "v_aliaslokal", "v_winwordpfad", "v_database",
                              "v_kunde", "v_faxdevice", "v_alias_s_name", "v_alias_l_name", "v_alias_metafile",
                              "v_alias_kunde", "v_landeswaehrung", "v_dokumentext", "v_sprache", "v_poszeichen",
                              "v_ausgabe", "v_aufklebergrafik_jn", "v_hintergrund", "v_lf_emailadresse",
                              "v_eurofaktor", "v_dateiablage", "v_linkerrand", "v_mfg", "v_usernummer",
                              "v_usernummerorg", "v_username", "v_usertelefon", "v_usertelefax", "v_userzeichen",
                              "protab_userhirachie", "v_jet", "v_loginpasswort"});
  for (const char* file : kOpenedComponents) script += std::string("dump prop ") + file + " active\n";
  script +=
      "dump prop plz_datei active\ndump prop sql_datei active\ndump prop kunden_datei tablename\n"
      "dump prop kunden_datei databasename\ndump prop partner_datei databasename\ndump prop rabatt_datei tablename\n"
      "dump prop druckfeld_datei databasename\ndump prop plz_datei databasename\n"
      "dump prop gl_na_fenster___tv_ltz_kunde caption\ndump prop gl_na_fenster___tv_ltz_fa_speicherung caption\n"
      "dump prop gl_na_fenster visible\ndump prop gl_na_fenster___gl_na_text caption\ndump var v_zahltext\ndump prop hauptmenue___gauge1 maxvalue\ndump prop hauptmenue___gauge1 progress\n"
      "dump prop hauptmenue___gauge1 visible\ndump prop hauptmenue___hauptmenue_text1 caption\n"
      "dump prop hauptmenue___hauptmenue_text1 font_color\n";
  const kvtest::ProgramRun run = RunInstalled(script);
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  std::string expected = std::string("var v_programmverzeichniss = C:\\\nvar v_alias = C:\\DATEN\\\n") +
                         "var v_aliaslokal = C:\\LOKAL\\\nvar v_winwordpfad = C:\\OFFICE\\WINWORD.EXE\n" +
                         "var v_database = " + (Sql() ? "SQL-INTERBASE" : "NOSQL-PARADOX") + "\n" +
                         "var v_kunde = Muster GmbH\nvar v_faxdevice = Fax Lokal\nvar v_alias_s_name = TOVDATEN\n"
                         "var v_alias_l_name = TOVLOKAL\nvar v_alias_metafile = TOVDATEN\nvar v_alias_kunde = TOVKUNDE\n"
                         "var v_landeswaehrung = DM\nvar v_dokumentext = DOC\nvar v_sprache = DEUTSCH\n"
                         "var v_poszeichen = Z\nvar v_ausgabe = Vorschau\nvar v_aufklebergrafik_jn = Wahr\n"
                         "var v_hintergrund = Wahr\nvar v_lf_emailadresse = info@muster.de\nvar v_eurofaktor = 1,5\n"
                         "var v_dateiablage = C:\\DATEN\\Ablage\\\nvar v_linkerrand = 10\n"
                         "var v_mfg = Mit freundlichen Grüßen\nvar v_usernummer = 2\nvar v_usernummerorg = 2\n"
                         "var v_username = Erika Muster\nvar v_usertelefon = 0711 1\nvar v_usertelefax = 0711 2\n"
                         "var v_userzeichen = EM\nvar protab_userhirachie = 3\nvar v_jet = .JET DEFINITIONEN\n"
                         "var v_loginpasswort = \n";
  for (const char* file : kOpenedComponents) expected += std::string("prop ") + file + " active = True\n";
  expected +=
      "prop plz_datei active = False\nprop sql_datei active = False\nprop kunden_datei tablename = KU_DATEI\n"
      "prop kunden_datei databasename = TOVKUNDE\nprop partner_datei databasename = TOVKUNDE\n"
      "prop rabatt_datei tablename = RB_DATEI\nprop druckfeld_datei databasename = TOVLOKAL\n"
      "prop plz_datei databasename = TOVDATEN\nprop gl_na_fenster___tv_ltz_kunde caption = 10001 Meier\n"
      "prop gl_na_fenster___tv_ltz_fa_speicherung caption = S-8\n";
  // An SQL installation's gl_opendatabase leaves its notice shown and tells the first sheet
  // that the work files were reset.
  expected += Sql() ? "prop gl_na_fenster visible = True\nprop gl_na_fenster___gl_na_text caption =  Datenbankanmeldung.... \n"
                      "var v_zahltext = DATABASECLEAR\n"
                    : "prop gl_na_fenster visible = False\nprop gl_na_fenster___gl_na_text caption =  Öffne Datenbanken, bitte "
                      "warten.... \nvar v_zahltext = PartnER_DATEI\n";
  expected +=
      "prop hauptmenue___gauge1 maxvalue = 18\nprop hauptmenue___gauge1 progress = 18\n"
      "prop hauptmenue___gauge1 visible = False\nprop hauptmenue___hauptmenue_text1 caption = System TO-V Warenwirtschaft\n"
      "prop hauptmenue___hauptmenue_text1 font_color = clLime\n";
  EXPECT_EQ(run.output, Transcript(expected));
  // Rows 5 and 6 took the defaults of their empty texts; row 20 is only read.
  EXPECT_EQ(ProtabTexts(), (std::vector<std::string>{"2||", "5|Mit freundlichen Grüßen|", "6||C:\\DATEN\\Ablage\\",
                                                     "20||  info@muster.de  "}));
}

TEST_P(SystemStart, MissingRowsGiveTheDefaultsAndNoRowIsWritten) {
  WriteLogin("DEFAULT_USER=4\n");  // no row 4: nobody is current
  Write("TOV.INI", Settings());
  const kvtest::ProgramRun run = RunInstalled(Dumps({"v_lf_emailadresse", "v_eurofaktor", "v_dateiablage", "v_linkerrand",
                                            "v_mfg", "v_usernummer", "v_usernummerorg", "v_username"}));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            Transcript("var v_lf_emailadresse = \nvar v_eurofaktor = 1\nvar v_dateiablage = C:\\DATEN\\Ablage\\\n"
                       "var v_linkerrand = 10\nvar v_mfg = Mit freundlichen Grüßen\nvar v_usernummer = 0\n"
                       "var v_usernummerorg = 0\nvar v_username = \n"));
  EXPECT_EQ(ProtabTexts(), std::vector<std::string>{});
}

TEST_P(SystemStart, AFailedOpenWithoutAChainIsNamedWithTheEngineTextAndEndsTheStart) {
  Write("TOV.INI", Settings());
  Write("LOKAL/TOVDATEI.INI", "Fibu_Datei=GIBTSNICHT\r\nSerien_Datei=FEHLT_AUCH\r\n");
  const kvtest::ProgramRun run = RunInstalled("");
  EXPECT_NE(run.output.find("message "), std::string::npos) << run.output;
  const std::string message = run.output.substr(0, run.output.find('\n'));
  EXPECT_NE(message.find("Datendateien nicht geöffnet werden:\\nSerien_Datei: "), std::string::npos) << message;
  EXPECT_NE(message.find("FEHLT_AUCH"), std::string::npos) << message;
  EXPECT_NE(message.find("\\nFibu_Datei: "), std::string::npos) << message;
  EXPECT_NE(message.find("GIBTSNICHT"), std::string::npos) << message;
  EXPECT_NE(run.output.find("error: Der Systemstart wurde abgebrochen."), std::string::npos) << run.output;
  // The start ended there: no default user, no message loop.
  EXPECT_EQ(run.output.find("var "), std::string::npos);
}

// A chain to the main menu's stand-in and back: HAUPTMEN pushes itself and chains with the
// forms a main menu keeps; the program reached by the chain finds everything set and does not
// start the system again.
TEST_P(SystemStart, TheMainMenuStandInPushesItselfAndKeepsItsForms) {
  Write("TOV.INI", Settings());
  const kvtest::ProgramRun run = RunInstalled(
      "set var v_alpha5 systemstart\nclick hauptmenue___b_weiter\ndump var v_woher1\ndump var v_woher2\ndump var v_jet\n"
      "dump var v_jetaufruf\ndump prop hauptmenue___hauptmenue_text1 caption\nset var v_hintergrund Falsch\n"
      "click hauptmenue___b_weiter\ndump var v_woher1\ndump var v_jet\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "var v_woher1 = HAUPTMEN\nvar v_woher2 = \nvar v_jet = .JET DEFINITIONEN GL_NA_Fenster GL_Hintergrund\n"
            "var v_jetaufruf = Falsch\nprop hauptmenue___hauptmenue_text1 caption = \n"
            "var v_woher1 = HAUPTMEN\nvar v_jet = .JET DEFINITIONEN GL_NA_Fenster\n");
}

// No login is built in: without the installation's login file the server refuses, and the
// start names the alias and every file with the engine's text before it ends.
class SystemStartServer : public SystemStart {};

TEST_P(SystemStartServer, WithoutTheInstallationsLoginTheServerRefusesAndTheStartSaysSo) {
  WriteLogin("DEFAULT_USER=2\n", false);
  Write("TOV.INI", Settings());
  const kvtest::ProgramRun run = RunInstalled("");
  const std::string message = run.output.substr(0, run.output.find('\n'));
  EXPECT_EQ(message.rfind("message Information: Beim Systemstart konnten Datenbanken nicht angemeldet", 0), 0u) << message;
  EXPECT_NE(message.find("\\nAnmeldung TOVDATEN: "), std::string::npos) << message;
  for (const char* file : {"\\nKunden_Datei: ", "\\nPROTAB_Datei: ", "\\nPartnER_DATEI: "})
    EXPECT_NE(message.find(file), std::string::npos) << file << " in " << message;
  EXPECT_NE(run.output.find("error: Der Systemstart wurde abgebrochen."), std::string::npos) << run.output;
}

// The cases of TOV.INI, each read by a chained restart of the running program from its own
// directory C:\FALL<n>\ (the exchange import's way to name the directory of TOV.INI), so
// that one run goes over them all. Each case first sets back the variables it looks at; "{L}"
// in its TOV.INI names its own local directory C:\FALL<n>L, which holds its local TOV.INI.
const char kDirectoryMessage[] =
    "message Information: Es fehlen Verzeichniss-Daten zum korrekten Programmablauf. Bitte gehen Sie SOFORT über die "
    "Hilfsprogramme in die System-Tabelle und ändern die Verzeichniss-Daten entsprechend den Erfordernissen. -> OK\n";
// With its trailing blank.
const char kDatabaseMessage[] =
    "message Information: Die DATABASE-Einstellung in Ihrer TOV.INI ist falsch, erlaubt sind als Eintragsanfang nur: "
    "'SQL-' oder 'NOSQL-' wie z.B. <NOSQL-PARADOX> oder <SQL-INTERBASE>.  -> OK\n";

struct IniCase {
  std::string tovIni;
  std::string localIni;
  std::vector<const char*> dumps;
  std::string expected;  // the dumps and messages of the case, backslashes single
  bool directory = false;  // TOV.INI is a directory of that name
};

// Every name below root, with its size and time of change, but the databases of the local
// directory.
std::vector<std::string> FilesBelow(const std::string& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string line = entry.path().string();
    if (line.rfind(root + "/LOKAL/", 0) == 0) continue;
    if (entry.is_regular_file())
      line += " " + std::to_string(entry.file_size()) + " " +
              std::to_string(entry.last_write_time().time_since_epoch().count());
    files.push_back(line);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The settings are read alike on both drivers: SQLite only.
class SystemStartSettings : public SystemStart {
protected:
  std::string Kind() const { return Sql() ? "SQL-INTERBASE" : "NOSQL-PARADOX"; }
  // The first start has no TOV.INI in the program directory: pass 1 goes over the call line.
  void RunCases(const std::vector<IniCase>& cases) {
    const std::string kind = Kind();
    std::string script = Dumps({"v_programmverzeichniss", "v_aufrufparameter1", "v_aufrufparameter2", "v_database",
                                "v_dokumentext"}) + "dump prop system screenwidth\n";
    std::string expected = std::string(kDirectoryMessage) + "var v_programmverzeichniss = C:\\\nvar v_aufrufparameter1 = DATABASE=" +
                           kind + "\nvar v_aufrufparameter2 = DOKUMENT_EXT=TXT1234567890\nvar v_database = " + kind +
                           "\nvar v_dokumentext = TXT1234567\nprop system screenwidth = 800\n";
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const IniCase& c = cases[i];
      const std::string dirName = "FALL" + std::to_string(i);
      fs::create_directories(root + "/" + dirName);
      if (c.directory) fs::create_directories(root + "/" + dirName + "/TOV.INI");
      else if (!c.tovIni.empty() || c.localIni.empty()) {
        std::string text = c.tovIni;
        if (const auto at = text.find("{L}"); at != std::string::npos) text.replace(at, 3, "C:\\" + dirName + "L");
        Write(dirName + "/TOV.INI", text);
      }
      if (!c.localIni.empty()) {
        fs::create_directories(root + "/" + dirName + "L");
        Write(dirName + "L/TOV.INI", c.localIni);
      }
      script += "set var v_alpha3 Fall " + std::to_string(i) + "\ndump var v_alpha3\n";
      script += "set var v_hauptprogramm ZOR-IMPORT\nset var v_universal_alpha C:\\" + dirName + "\\\n";
      script += "set var v_alias C:\\DATEN\\\nset var v_aliaslokal C:\\LEER\\\nset var v_winwordpfad C:\\WORD.EXE\n";
      for (const char* name : {"v_database", "v_dokumentext", "v_mandant", "v_landeswaehrung", "v_faxdevice"})
        script += std::string("set var ") + name + " \n";
      script += "click hauptmenue___b_neustart\n";
      for (const char* name : c.dumps) script += std::string("dump var ") + name + "\n";
      expected += "var v_alpha3 = Fall " + std::to_string(i) + "\n" + c.expected;
    }
    const std::vector<std::string> before = FilesBelow(root);
    const kvtest::ProgramRun run = RunInstalled(script, {"database=" + kind, "dokument_ext=txt1234567890"});
    ASSERT_EQ(run.status, 0) << run.errors << run.output;
    EXPECT_EQ(run.output, Transcript(expected));
    EXPECT_EQ(FilesBelow(root), before);  // nothing written
  }
};

TEST_P(SystemStartSettings, LinesMatchByTheirUpperCasedBeginningAndAreCutAsTheKeySays) {
  const std::string kind = Kind();
  const std::vector<IniCase> cases = {
      {"database=" + kind + "\n", "", {"v_database"}, "var v_database = " + kind + "\n"},
      {" database=SQLX\nMANDANT= Erster  \n", "", {"v_database", "v_mandant"},
       "var v_database = NOSQL-PARADOX\nvar v_mandant = Erster\n"},
      {"DATABASE=SQLX\n", "", {"v_database"}, "var v_database = SQLX\n"},
      {"DATABASE=ORACLE\n", "", {"v_database"}, std::string(kDatabaseMessage) + "var v_database = SQL-INTERBASE\n"},
      {"DOKUMENT_EXT=ABCDEFGHIJKL\n", "", {"v_dokumentext"}, "var v_dokumentext = ABCDEFGHIJ\n"},
      {"WAEHRUNG=DM\nwaehrung=  Euro  \n", "", {"v_landeswaehrung"}, "var v_landeswaehrung = Euro\n"},
      {"LOCAL_DIR={L}\nFAXDEVICE=eins\nMANDANT=eins\n", "FAXDEVICE=zwei\nMANDANT=zwei\n",
       {"v_aliaslokal", "v_faxdevice", "v_mandant"}, "var v_aliaslokal = C:\\FALL6L\\\nvar v_faxdevice = zwei\nvar v_mandant = eins\n"},
      {"ZOOM=falsch\nHINTERGRUND=nein\nAUFKLEBERGRAFIK=FALSCH\nCALLERIDAUSWERTUNG=true\nMAILON_SYSTEM=ja\n", "",
       {"v_zoom", "v_hintergrund", "v_aufklebergrafik_jn", "v_callerid_jn", "v_mailon_jn"},
       "var v_zoom = Falsch\nvar v_hintergrund = Wahr\nvar v_aufklebergrafik_jn = Falsch\nvar v_callerid_jn = Wahr\n"
       "var v_mailon_jn = Falsch\n"},
  };
  RunCases(cases);
}

TEST_P(SystemStartSettings, SwitchesDirectoriesAndBadFilesNeverCrashAndWriteNothing) {
  const std::string kind = Kind();
  const std::string x200(200, 'x');
  const std::vector<IniCase> cases = {
      // no ZOOM= line: on, but off on a screen 800 wide, which the offscreen one is
      {"", "", {"v_zoom", "v_hintergrund", "v_aufklebergrafik_jn"},
       "var v_zoom = Falsch\nvar v_hintergrund = Wahr\nvar v_aufklebergrafik_jn = Wahr\n"},
      {"LOCAL_DIR=\n", "", {"v_aliaslokal"}, std::string(kDirectoryMessage) + "var v_aliaslokal = \\\n"},
      {"WINWORD_DIR=C:\\WORD2.EXE\r\nMANDANT=Ohne Ende", "", {"v_winwordpfad", "v_mandant"},
       "var v_winwordpfad = C:\\WORD2.EXE\nvar v_mandant = Ohne Ende\n"},
      {"MANDANT=" + x200 + "\nWAEHRUNG=" + x200 + "\n", "", {"v_mandant", "v_landeswaehrung"},
       "var v_mandant = " + std::string(60, 'x') + "\nvar v_landeswaehrung = " + std::string(30, 'x') + "\n"},
      {std::string("MANDANT=ab\0cd\nWAEHRUNG=CHF\n", 27), "", {"v_mandant", "v_landeswaehrung"},
       "var v_mandant = ab\nvar v_landeswaehrung = CHF\n"},
      {"", "", {"v_mandant", "v_landeswaehrung"}, "var v_mandant = \nvar v_landeswaehrung = DM\n"},
      // a directory is no file: pass 1 goes over the call line's items left in the list
      {"", "", {"v_database", "v_dokumentext"}, "var v_database = " + kind + "\nvar v_dokumentext = TXT1234567\n", true},
  };
  RunCases(cases);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SystemStart, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Firebird, SystemStartServer, ::testing::Values("firebird"),
                         [](const auto& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Sqlite, SystemStartSettings, ::testing::Values("sqlite"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
