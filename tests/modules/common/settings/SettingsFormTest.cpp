// The settings form GL_Systemtabelle as the main menu calls it, on SQLite and on the Firebird
// test server: the test program "einstellungen" (kveinstellungen) copied into a scratch
// installation as "tov" beside its kvdb.cfg and tovlogin.cfg, with the shared directory
// C:\DATEN (which holds the program and the main menu's stand-in HAUPTMEN) and the local one
// C:\LOKAL. The test reads PROTAB back through a session of its own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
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
#include "support/TableTemplates.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CR LF line ends and the single-byte umlauts, which the tests compare byte
// for byte. A file that cannot be opened gives an empty string and no error, so a missing file
// shows up as a failed comparison in the caller.
std::string SettingsFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The tables of the data files the system start opens.
const std::set<std::string> kSettingsTables = {
    "KUNDEN_DATEI",  "LIEFERANTEN_DATEI", "PROTAB_DATEI",    "ARTIKEL_DATEI",   "ROVAZAD_DATEI", "ROVAZADPOS_DATEI",
    "BESTELL_DATEI", "BESTELLPOS_DATEI",  "DRUCKFELD_DATEI", "STATISTIK_DATEI", "LAGER_DATEI",   "SERIEN_DATEI",
    "ANFRAGE_DATEI", "ANFRAGEPOS_DATEI",  "RABATT_DATEI",    "FIBU_DATEI",      "PARTNER_DATEI"};

// Eight lines parted by CR LF. The form is expected to show the first as se_d_name and the last as
// se_d_email, and a save that changes the name has to put the other seven back unchanged and in
// this order.
const char* const kOldAddress = "Alte Firma\r\nEinkauf\r\nHauptstr. 1\r\n12345\r\nStadt\r\n0123\r\n0124\r\nalt@firma.de";

// The tables, made once for every test (support/TableTemplates.h).
void CreateSettingsTables(db::Session& session) {
  // An entry is taken when its data file name matches the set exactly, in upper case. Entries of
  // TOVLOKAL go to the local database and the others to the one under test, so the same split has
  // to hold in the configuration that SetUp writes.
  for (const auto& entry : kv::install::ReadTableEntries(SettingsFileText(KV_DATABASE_ROWS)))
    if (kSettingsTables.count(entry.dataFile) != 0)
      session.OpenDatabase(entry.alias == "TOVLOKAL" ? "LOCALDB" : "TESTDB").CreateTable(kv::install::TableDefOf(entry));
}

// The parameter is the driver name, and the test bodies are the same for both. A test usually adds
// row 5, runs the program with a script, then compares three things: the transcript, the PROTAB
// rows read by the fixture's own session, and the bytes of the local TOV.INI.
class SettingsForm : public ::testing::TestWithParam<const char*>, protected kvtest::TemplateAlias {
protected:
  // The steps build on one another: the alias and its tables first, then the directory tree, the
  // session, the configuration files and finally the PROTAB rows. Row 5 is left out here, because
  // one test needs an installation without it.
  void SetUp() override {
    SetUpAliasWithTables(GetParam(), "kveinst-", "settings", KV_DATABASE_ROWS, CreateSettingsTables, false);
    // A skip or a fatal failure inside the helper returns from the helper alone, so without this
    // check the code would go on with a directory and an alias that may not exist.
    if (IsSkipped() || HasFatalFailure()) return;
    root = dir + "/inst";
    fs::create_directories(root + "/DATEN");
    fs::create_directories(root + "/LOKAL");
    fs::copy_file(KV_EINSTELLUNGEN, root + "/tov");
    fs::copy_file(KV_EINSTELLUNGEN_JET, root + "/DATEN/einstellungen.jet");
    fs::copy_file(KV_HAUPTMEN_JET, root + "/DATEN/hauptmen.jet");

    // The local tables must be in place before the alias on this directory is opened. Copying them
    // gives each test its own set, so what a program run writes there does not reach the template.
    kvtest::CopyFiles(tablesTemplate + "/local", root + "/LOKAL");
    config.AddAlias(kvtest::SqliteAlias("LOCALDB", root + "/LOKAL"));
    session = NewSession();
    session->OpenDatabase("LOCALDB");
    session->OpenDatabase("TESTDB");

    // The program gets the test database under two names, TOVDATEN and TOVKUNDE, with the same
    // driver and parameters. That lets a test switch the customer alias to TOVKUNDE and still find
    // the tables without a second database.
    const db::AliasDef& shared = *config.FindAlias("TESTDB");
    std::string text;
    for (const char* name : {"TOVDATEN", "TOVKUNDE"}) {
      text += std::string("[") + name + "]\nDRIVER=" + shared.driver + "\n";
      for (const auto& [key, value] : shared.params) text += key + "=" + value + "\n";
    }
    // The local alias stays on SQLite even when the shared one is on Firebird.
    text += "[TOVLOKAL]\nDRIVER=sqlite\nPATH=" + root + "/LOKAL\n";
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the program starts. The other files are written in the same way.
    std::ofstream(root + "/kvdb.cfg", std::ios::binary) << text;
    // User 2 is the row inserted below with the name Chef and level 1; the message about missing
    // rights names this number and name, so the three belong together.
    std::string login = "DEFAULT_USER=2\n";
    if (!ServerPassword().empty())
      login += "SQL_USER=" + shared.Param("USER NAME") + "\nSQL_PASSWORD=" + ServerPassword() + "\n";
    std::ofstream(root + "/tovlogin.cfg", std::ios::binary) << login;
    // The file may hold the server's password, so only the owner may read and write it.
    chmod((root + "/tovlogin.cfg").c_str(), 0600);

    // This TOV.INI of the program directory has no WAEHRUNG and no SPRACHE. A save writes both to
    // the local file, and the tests that save expect the message in kProgramOnly about exactly
    // these two.
    Write("TOV.INI", std::string("[korvane TOV]\r\nSHARE_DIR=C:\\DATEN\r\nLOCAL_DIR=C:\\LOKAL\r\n") +
                         "WINWORD_DIR=C:\\OFFICE\\WINWORD.EXE\r\nDATABASE=" + Database() + "\r\n");
    // The key in mixed case and the value in lower case are useful twice. After a save the file is
    // expected to read WEB_BROWSER=/USR/BIN/BROWSER, while after a cancelled, failed or refused
    // action these very bytes must still be there.
    Write("LOKAL/TOV.INI", "Web_Browser=/usr/bin/browser\r\nNUR_FAX_SIGN=WAHR\r\n");
    Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_USERHIRACHIE, PROTAB_USERNAME) VALUES (2, 1, 'Chef')");
    // Row 6 holds the file-store path that OK writes.
    Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_TEXT10) VALUES (6, ?)", {db::Value::Text("C:\\DATEN\\Ablage\\")});
    // Row 7 is a neighbour that a save must leave alone; its text shows an update that reaches too
    // many rows.
    Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_TEXT1) VALUES (7, 'Nachbar')");
  }
  void TearDown() override {
    // The session uses the alias, so it has to be gone before the alias is torn down.
    session.reset();
    TearDownAlias();
  }

  // The value goes into the program's TOV.INI and comes back in the expected local one, so both
  // must use this method. A driver other than "firebird" counts as NOSQL-PARADOX.
  std::string Database() const { return std::string(GetParam()) == "firebird" ? "SQL-INTERBASE" : "NOSQL-PARADOX"; }
  // Values are bound to the question marks, so backslashes, apostrophes and line breaks need no
  // escaping in the statement.
  void Sql(const std::string& statement, const std::vector<db::Value>& values = {}) {
    session->OpenDatabase("TESTDB").ExecSql(statement, values);
  }
  void AddRowFive() {
    // The switches start as an empty text and not as 150 letters, so a save also has to fill them
    // up to full length.
    Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_MEMO1, PROTAB_EINSTELLUNGEN) VALUES (5, ?, '')",
        {db::Value::Text(kOldAddress)});
  }
  void Write(const std::string& relative, const std::string& bytes) {
    std::ofstream(root + "/" + relative, std::ios::binary | std::ios::trunc) << bytes;
  }

  // Number, switches, address and file-store path of every row from 5 on.
  std::vector<std::string> SystemRows() {
    // The rows are read through the test's own session and not through the program, so they show
    // what really reached the database. Empty columns leave nothing between the bars: row 6 reads
    // "6|||C:\DATEN\Ablage\|". The order by number lets the tests address rows by index.
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql(
        "SELECT PROTAB_NUMMER, PROTAB_EINSTELLUNGEN, PROTAB_MEMO1, PROTAB_TEXT10, PROTAB_TEXT1 FROM PROTAB WHERE "
        "PROTAB_NUMMER >= 5 ORDER BY PROTAB_NUMMER");
    cursor.Open();
    std::vector<std::string> rows;
    for (; !cursor.Eof(); cursor.Next())
      rows.push_back(std::to_string(cursor.Field(0).AsInt()) + "|" + cursor.Field(1).AsText() + "|" +
                     cursor.Field(2).AsText() + "|" + cursor.Field(3).AsText() + "|" + cursor.Field(4).AsText());
    return rows;
  }

  // Each call starts the copied program as a new process with the fixture's engine configuration,
  // so variables do not carry over from one run to another; files and tables do. The script is run
  // to its end and the result carries status, output and errors.
  kvtest::ProgramRun Run(const std::string& script) {
    kvtest::RunOptions options;
    options.environment = {{"KV_ENGINE_CONFIG", root + "/kvdb.cfg"}};
    options.workingDir = root;
    return kvtest::RunProgram(root + "/tov", script, options);
  }

  // The expected local TOV.INI of these tests, with the values that differ.
  std::string ExpectedSettings(const std::string& local, const std::string& listen, const std::string& kunde) const {
    // The comparison covers the whole file, so the order of the keys and the empty entries count
    // too. LOCAL_DIR, SHARE_DIR and BMP_DIR stand here without a closing backslash, although the
    // program's variables hold them with one, as the dumps of v_aliaslokal and v_bitmappfad show.
    return "[korvane TOV]\r\nLOCAL_DIR=" + local +
           "\r\nSHARE_DIR=C:\\DATEN\r\nALIASSHARE=TOVDATEN\r\nALIASLOKAL=TOVLOKAL\r\nALIASLIEFERANT=\r\nALIASKUNDE=" +
           kunde +
           "\r\nALIASARTIKEL=\r\nALIASLAGER=\r\nWINWORD_DIR=C:\\OFFICE\\WINWORD.EXE\r\nALIASMETAFILE=TOVDATEN\r\n"
           "DATABASE=" +
           Database() +
           "\r\nLOGINNAME=\r\nLOGINPASSWORT=\r\nBMP_DIR=C:\\BILDER\r\nDOKUMENT_EXT=DOC\r\nMAILON_SYSTEM=FALSCH\r\n"
           "MAILON_ZOR_VERSAND=FALSCH\r\nZORERSTELLUNG=FALSCH\r\nCALLERIDAUSWERTUNG=FALSCH\r\nAUFKLEBERGRAFIK=WAHR\r\n"
           "ZOOM=FALSCH\r\nHINTERGRUND=FALSCH\r\nFAXDEVICE=\r\nEMAILDEVICE=\r\nFAXVORSPANN=\r\nFAXNACHSPANN=\r\n"
           "NUR_FAX_SIGN=WAHR\r\nWEB_BROWSER=/USR/BIN/BROWSER\r\nLPT_BRIEFBOGEN=\r\nLPT_LISTEN=" +
           listen +
           "\r\nLPT_AUFKLEBER=\r\nLPT_FAXBOGEN=\r\nLPT_BILDER=\r\nLPT_ETIKETTEN=\r\nLPT_AUSZEICHNUNG=\r\n"
           "PAKET_QUER=FALSCH\r\nSPRACHE=DEUTSCH\r\nWAEHRUNG=DM\r\nMANDANT=\r\nUSERNAME=\r\n";
  }

  std::unique_ptr<db::Session> session;
  std::string root;
};

// Before the form: switches a test should not depend on, a caller's v_alpha1, a picture
// directory typed without its closing backslash.
const char* const kBefore =
    "set var v_zoom Falsch\nset var v_hintergrund Falsch\nset var v_alpha1 Aufrufer\nset var v_bitmappfad C:\\BILDER\n"
    "set var v_loginpasswort geheim\n";

// One line of the transcript: the kind of message, its text in cp1252 and, after the arrow, the
// button that answered it. It is expected once in each test whose OK succeeds, after the dumps
// made before that click.
const char* const kProgramOnly =
    "message Information: Die Eintr\xE4ge WAEHRUNG, SPRACHE der lokalen TOV.INI weichen von der TOV.INI des "
    "Programmverzeichnisses ab: der Systemstart liest sie nur dort, sie wirken erst, wenn sie auch dort "
    "ge\xE4ndert werden. -> OK\n";

// The transcript writes a backslash doubled.
std::string Doubled(std::string text) {
  // The second backslash is inserted in front of the one found, and the search goes on two
  // characters later, behind the pair. For C:\A the find stops at 2, the text becomes C:\\A and
  // the next search starts at 4. A step of one would find the same pair again and never end.
  for (std::size_t at = 0; (at = text.find('\\', at)) != std::string::npos; at += 2) text.insert(at, 1, '\\');
  return text;
}

// The rows of a "dump rows" transcript of PROTAB: a value by the row's number and a field name.
class TableDump {
public:
  // The text must begin at the "rows" line, so the caller cuts off what comes before it. The
  // second line gives the column names, and reading stops at the first "var" or "prop" line, where
  // the output of a later command would begin.
  explicit TableDump(const std::string& transcript) {
    std::istringstream in(transcript);
    std::string line;
    std::getline(in, line);  // "rows <database> <table>"
    std::getline(in, line);
    m_names = Fields(line);
    while (std::getline(in, line) && !line.starts_with("var ") && !line.starts_with("prop ")) m_rows.push_back(Fields(line));
  }
  // The row is found by comparing PROTAB_NUMMER as text, and the first match counts. A missing row
  // and an unknown column both give "(fehlt)", so a typing error in a name shows up as a failed
  // comparison and not as an index past the end.
  std::string Value(const std::string& number, const std::string& name) const {
    const std::size_t key = Column("PROTAB_NUMMER");
    const std::size_t column = Column(name);
    for (const std::vector<std::string>& row : m_rows)
      if (key < row.size() && column < row.size() && row[key] == number) return row[column];
    return "(fehlt)";
  }

private:
  std::size_t Column(const std::string& name) const {
    for (std::size_t column = 0; column < m_names.size(); ++column)
      if (m_names[column] == name) return column;
    // The size stands for "not found"; the length check in Value then rejects it for rows as long
    // as the header.
    return m_names.size();
  }
  // The transcript indents the names and rows by two blanks.
  static std::vector<std::string> Fields(std::string line) {
    // Two blanks at most are removed, so further blanks that belong to the first value stay.
    if (line.starts_with("  ")) line.erase(0, 2);
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Empty fields are kept, so the positions match the header: "a||b" gives a, an empty text and
    // b. The values must hold no bar themselves, since one would shift the columns behind it.
    for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
      fields.push_back(line.substr(start, bar - start));
    // The text behind the last bar has no bar to end it and is added here; a line without bars
    // becomes a single field.
    fields.push_back(line.substr(start));
    return fields;
  }
  std::vector<std::string> m_names;
  std::vector<std::vector<std::string>> m_rows;
};

TEST_P(SettingsForm, OkWritesRowFiveTheFileStorePathAndTheLocalSettings) {
  AddRowFive();
  // The first dumps show the state as loaded: the page asked for through e_seite, the fax switch
  // from the local TOV.INI, and v_alpha1 and v_timerflag as they stand while the form is open.
  // Then two switches, the name, a printer and the store path are changed and saved. The last
  // dumps show that the caller's v_alpha1 is back and the address variable is empty.
  const kvtest::ProgramRun run = Run(
      std::string(kBefore) +
      "set text hauptmenue___e_seite Schalter\nclick hauptmenue___b_einstellungen\n"
      "dump prop gl_systemtabelle___syt_register1 ActivePage\ndump prop gl_systemtabelle___protabwahl1 Checked\n"
      "dump var se_d_name\ndump var se_d_email\ndump prop gl_systemtabelle___st_bx_faxsign Checked\ndump var v_alpha1\n"
      "dump var v_timerflag\ndump prop gl_systemtabelle___v_loginpasswort PasswordChar\n"
      "click gl_systemtabelle___protabwahl1\nclick gl_systemtabelle___protabwahl9\n"
      "select gl_systemtabelle___syt_register1 7\nset text gl_systemtabelle___se_d_name Neue Firma GmbH\n"
      "raise gl_systemtabelle___se_d_name Exit\nset text gl_systemtabelle___st_cb_listen Laser\n"
      "set var v_dateiablage C:\\DATEN\\O'Brien\nclick gl_systemtabelle___syt_b_ok\n"
      "dump var v_aliaslokal\ndump var v_bitmappfad\ndump var v_alpha1\ndump var v_druckkanal_listen\n"
      "dump var v_dateiablage\ndump var v_timerflag\ndump var se_d_name\ndump rows TOVDATEN PROTAB\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The table dump comes last in the script, so everything behind this marker belongs to it. The
  // part before is compared as a whole, the table by single values, since PROTAB has many more
  // columns than this test sets.
  const std::size_t dump = run.output.find("rows TOVDATEN PROTAB\n");
  ASSERT_NE(dump, std::string::npos) << run.output;
  const TableDump table(run.output.substr(dump));
  // Switch 1 and switch 9 were clicked, so places 1 and 9 are J and the other 148 are N: nine
  // letters here and 141 behind them make the full length of 150.
  EXPECT_EQ(table.Value("5", "PROTAB_EINSTELLUNGEN"), "JNNNNNNNJ" + std::string(141, 'N')) << run.output.substr(dump);
  const std::string address = "Neue Firma GmbH\\r\\nEinkauf\\r\\nHauptstr. 1\\r\\n";
  // The transcript writes a line break as the characters \r\n, hence the doubled backslashes. The
  // first three lines are enough here; the complete address is compared with real line breaks in
  // the database row below.
  EXPECT_EQ(table.Value("5", "PROTAB_MEMO1").substr(0, address.size()), address);
  EXPECT_EQ(table.Value("6", "PROTAB_TEXT10"), Doubled("C:\\DATEN\\O'Brien\\"));
  EXPECT_EQ(table.Value("7", "PROTAB_TEXT1"), "Nachbar");
  // The message stands between the two groups of dumps because the OK click causes it. The paths
  // dumped after it end in a backslash even where the script set them without one.
  EXPECT_EQ(run.output.substr(0, dump), std::string("prop gl_systemtabelle___syt_register1 ActivePage = Schalter\n"
                                    "prop gl_systemtabelle___protabwahl1 Checked = False\n"
                                    "var se_d_name = Alte Firma\nvar se_d_email = alt@firma.de\n"
                                    "prop gl_systemtabelle___st_bx_faxsign Checked = True\n"
                                    "var v_alpha1 = /USR/BIN/BROWSER\nvar v_timerflag = Falsch\n"
                                    "prop gl_systemtabelle___v_loginpasswort PasswordChar = *\n") +
                            kProgramOnly +
                            Doubled("var v_aliaslokal = C:\\LOKAL\\\nvar v_bitmappfad = C:\\BILDER\\\n") +
                            "var v_alpha1 = Aufrufer\nvar v_druckkanal_listen = Laser\n" +
                            Doubled("var v_dateiablage = C:\\DATEN\\O'Brien\\\n") +
                            "var v_timerflag = Wahr\nvar se_d_name = \n");
  const std::vector<std::string> rows = SystemRows();
  ASSERT_EQ(rows.size(), 3u);
  // The number and its bar take two characters, so the 150 switches fill places 2 to 151 and the
  // bar before the address follows.
  EXPECT_EQ(rows[0].substr(0, 2 + 150), "5|JNNNNNNNJ" + std::string(141, 'N')) << rows[0];
  EXPECT_NE(rows[0].find("|Neue Firma GmbH\r\nEinkauf\r\nHauptstr. 1\r\n12345\r\nStadt\r\n0123\r\n0124\r\nalt@firma.de"),
            std::string::npos)
      << rows[0];
  // The apostrophe in O'Brien arrives as a single one, and the closing backslash was added
  // although the script left it out. The remaining columns of the row stay empty.
  EXPECT_EQ(rows[1], "6|||C:\\DATEN\\O'Brien\\|");
  EXPECT_EQ(rows[2], "7||||Nachbar");
  EXPECT_EQ(SettingsFileText(root + "/LOKAL/TOV.INI"), ExpectedSettings("C:\\LOKAL", "Laser", ""));
}

// Cancel writes nothing; the picture of the form is taken while it shows.
TEST_P(SettingsForm, CancelChangesNothing) {
  AddRowFive();
  const std::string picture = dir + "/systemtabelle.png";
  // The rows are taken after row 5 was added, so the comparison below covers the switches and the
  // address as well as rows 6 and 7.
  const std::vector<std::string> before = SystemRows();
  // A switch and the customer alias are changed before the cancel, so the test would notice values
  // that reach the database or the variables too early. The picture has to be taken before the
  // click that closes the form.
  const kvtest::ProgramRun run =
      Run(std::string(kBefore) +
          "click hauptmenue___b_einstellungen\nselect gl_systemtabelle___syt_register1 9\n"
          "click gl_systemtabelle___protabwahl2\nset text gl_systemtabelle___st_cb_alias_kunden TOVKUNDE\n"
          "select gl_systemtabelle___syt_register1 0\ncapture gl_systemtabelle " + picture +
          "\nclick gl_systemtabelle___syt_b_abbruch\ndump var v_alias_kunde\ndump var v_bitmappfad\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The alias typed into the field is dropped, but v_bitmappfad keeps its closing backslash, so
  // the form also completes the directory when it is cancelled.
  EXPECT_EQ(run.output, "var v_alias_kunde = \n" + Doubled("var v_bitmappfad = C:\\BILDER\\\n"));
  EXPECT_EQ(SystemRows(), before);
  EXPECT_EQ(SettingsFileText(root + "/LOKAL/TOV.INI"), "Web_Browser=/usr/bin/browser\r\nNUR_FAX_SIGN=WAHR\r\n");
  // A PNG file starts with the byte 0x89 followed by the letters PNG. If no picture was written,
  // the text is empty and the check fails.
  EXPECT_TRUE(SettingsFileText(picture).starts_with("\x89PNG"));
}

// Without row 5 the form shows an empty address and cleared switches and says that they are
// not saved; OK writes the path and the file, and no row 5 and no other row.
TEST_P(SettingsForm, WithoutRowFiveTheFormIsEmptyAndSaysSo) {
  // AddRowFive is not called here. se_d_name is filled with "Rest" beforehand to show that the
  // form clears what an earlier use left behind. Switch 1 is clicked after the dump, so there is a
  // change that OK has to leave unsaved.
  const kvtest::ProgramRun run =
      Run(std::string(kBefore) + "set var se_d_name Rest\nclick hauptmenue___b_einstellungen\ndump var se_d_name\n"
          "dump var protab_einstellungen\nselect gl_systemtabelle___syt_register1 9\n"
          "click gl_systemtabelle___protabwahl1\nclick gl_systemtabelle___syt_b_ok\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The missing row is announced when the form opens, before the dumps, and the switches appear as
  // 150 times N. The second message belongs to the OK click.
  EXPECT_EQ(run.output,
            "message Information: Der Satz 5 der System-Tabelle fehlt: die eigene Adresse und die Systemschalter "
            "werden leer gezeigt und nicht gespeichert. -> OK\nvar se_d_name = \nvar protab_einstellungen = " +
                std::string(150, 'N') + "\n" + kProgramOnly);
  // The list starts with row 6, which proves that no row 5 was made. The store path is the one
  // from SetUp, since the script does not change it.
  EXPECT_EQ(SystemRows(), (std::vector<std::string>{"6|||C:\\DATEN\\Ablage\\|", "7||||Nachbar"}));
  EXPECT_EQ(SettingsFileText(root + "/LOKAL/TOV.INI"), ExpectedSettings("C:\\LOKAL", "", ""));
}

// A save that fails shows the error and leaves the form open; the directories keep their
// closing backslash.
TEST_P(SettingsForm, AFailedSaveKeepsTheClosingBackslashes) {
  AddRowFive();
  // The directory is replaced after the form has opened, so loading succeeds and the save is what
  // fails: the local TOV.INI would have to go to a directory that does not exist. The cancel at
  // the end closes the form that the failed save left open.
  const kvtest::ProgramRun run =
      Run(std::string(kBefore) + "click hauptmenue___b_einstellungen\nset var v_aliaslokal C:\\GIBTSNICHT\\\n"
          "click gl_systemtabelle___syt_b_ok\ndump prop gl_systemtabelle Visible\n"
          "dump var v_aliaslokal\ndump var v_alias\ndump var v_bitmappfad\nclick gl_systemtabelle___syt_b_abbruch\n"
          "dump var v_aliaslokal\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_NE(run.output.find("error: "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("GIBTSNICHT"), std::string::npos) << run.output;
  // The error text is checked for its prefix and the directory's name only; from this line on the
  // output has to match exactly. If the line is missing, substr throws and the test fails at this
  // place.
  const std::string after = run.output.substr(run.output.find("prop gl_systemtabelle Visible"));
  // The second v_aliaslokal is dumped after the cancel, which does not bring the old directory
  // back.
  EXPECT_EQ(after, "prop gl_systemtabelle Visible = True\n" +
                       Doubled("var v_aliaslokal = C:\\GIBTSNICHT\\\nvar v_alias = C:\\DATEN\\\n"
                               "var v_bitmappfad = C:\\BILDER\\\nvar v_aliaslokal = C:\\GIBTSNICHT\\\n"));
  // The file in the original local directory must keep its old bytes, so the failed save must not
  // have fallen back to it.
  EXPECT_EQ(SettingsFileText(root + "/LOKAL/TOV.INI"), "Web_Browser=/usr/bin/browser\r\nNUR_FAX_SIGN=WAHR\r\n");
}

// The label dialog edits row 5 through the system record; the other two only show and
// close; a word processor that does not exist is named and kept.
TEST_P(SettingsForm, LabelDialogsAndTheWordProcessorPath) {
  AddRowFive();
  // Pages 3, 4 and 6 hold the three buttons, so the page is selected before each click. C:\tov is
  // the program copied by SetUp and draws no message, while C:\FEHLT\WORD.EXE does. A single
  // message about the path is expected, so the test covers both outcomes.
  const kvtest::ProgramRun run = Run(
      std::string(kBefore) +
      "click hauptmenue___b_einstellungen\nselect gl_systemtabelle___syt_register1 3\n"
      "click gl_systemtabelle___syt_b_ak_etikett_einrichten\ndump prop gl_systemtabelle_ak_etikett Visible\n"
      "set text gl_systemtabelle_ak_etikett___ake_protab_zahl7 12\nraise gl_systemtabelle_ak_etikett___ake_protab_zahl7 Exit\n"
      "click gl_systemtabelle_ak_etikett___gl_systemtabelle_b_ak_etikett\nselect gl_systemtabelle___syt_register1 4\n"
      "click gl_systemtabelle___syt_b_ak_etikett2_einrichten\ndump prop gl_systemtabelle_ak_etikett2 Caption\n"
      "click gl_systemtabelle_ak_etikett2___gl_systemtabelle_b_ak_etikett2\nselect gl_systemtabelle___syt_register1 6\n"
      "click gl_systemtabelle___syt_b_ak_etikett3_einrichten\ndump prop gl_systemtabelle_ak_etikett3 Caption\n"
      "click gl_systemtabelle_ak_etikett3___gl_systemtabelle_b_ak_etikett3\nselect gl_systemtabelle___syt_register1 0\n"
      "set text gl_systemtabelle___v_winwordpfad C:\\tov\nraise gl_systemtabelle___v_winwordpfad Exit\n"
      "set text gl_systemtabelle___v_winwordpfad C:\\FEHLT\\WORD.EXE\nraise gl_systemtabelle___v_winwordpfad Exit\n"
      "dump var v_winwordpfad\nclick gl_systemtabelle___syt_b_ok\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The wrong path is reported when the field is left, yet the variable keeps it; the message does
  // not block the OK that follows.
  EXPECT_EQ(run.output, "prop gl_systemtabelle_ak_etikett Visible = True\n"
                        "prop gl_systemtabelle_ak_etikett2 Caption = Artikeletikett einrichten\n"
                        "prop gl_systemtabelle_ak_etikett3 Caption = Aufkleber einrichten\n"
                        "message Information: Der von Ihnen eingegebene Programmpfad ist falsch und existiert nicht !!! "
                        "-> OK\n" + Doubled("var v_winwordpfad = C:\\FEHLT\\WORD.EXE\n") + kProgramOnly);
  db::QueryCursor cursor(*session, "TESTDB");
  cursor.SetSql("SELECT PROTAB_ZAHL7 FROM PROTAB WHERE PROTAB_NUMMER = 5");
  cursor.Open();
  // Reading a field needs a current row, so a missing row 5 has to stop the test here.
  ASSERT_FALSE(cursor.Eof());
  EXPECT_EQ(cursor.Field(0).AsInt(), 12);
  // The path that was reported as missing is saved all the same. The line breaks on both sides
  // make sure that the whole entry matches and not just a part of a longer one.
  EXPECT_NE(SettingsFileText(root + "/LOKAL/TOV.INI").find("\r\nWINWORD_DIR=C:\\FEHLT\\WORD.EXE\r\n"), std::string::npos);
}

// The article-label and sticker dialogs show row 5's layout numbers and edit them through the
// system record; OK stores what each field was given, the fields left alone keep their values.
TEST_P(SettingsForm, ArticleLabelAndStickerDialogsEditTheirLayoutNumbers) {
  AddRowFive();
  // The preset values serve different checks: column 35 is shown and then overwritten with 3,
  // columns 29 and 37 are shown and left alone, and column 6 is neither dumped nor edited. The
  // last three must come back as 3, 300 and 40.
  Sql("UPDATE PROTAB SET PROTAB_ZAHL35 = 2, PROTAB_ZAHL29 = 3, PROTAB_ZAHL37 = 300, PROTAB_ZAHL6 = 40 "
      "WHERE PROTAB_NUMMER = 5");
  struct Edit {
    const char* dialog;  // 2 or 3
    const char* field;
    const char* typed;
  };
  // The table drives both the script and the final query, so a further field needs one more entry
  // here and nothing else, as long as its control follows the naming that the lambda builds.
  const Edit edits[] = {{"2", "PROTAB_ZAHL35", "3"},   {"2", "PROTAB_TEXT10", "Firma Muster"},
                        {"2", "PROTAB_ZAHL36", "2"},   {"2", "PROTAB_ZAHL16", "5"},
                        {"2", "PROTAB_ZAHL17", "38"},  {"2", "PROTAB_ZAHL23", "4"},
                        {"2", "PROTAB_ZAHL32", "120"}, {"3", "PROTAB_ZAHL5", "25"},
                        {"3", "PROTAB_ZAHL38", "410"}};
  // The field of a row-5 column on dialog 2 or 3, by the finder's path.
  const auto control = [](const std::string& dialog, std::string field) {
    // The paths are in lower case: dialog 2 with PROTAB_ZAHL35 gives
    // gl_systemtabelle_ak_etikett2___ake2_protab_zahl35. The cast is needed because tolower is
    // undefined for negative char values.
    for (char& c : field) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "gl_systemtabelle_ak_etikett" + dialog + "___ake" + dialog + "_" + field;
  };
  std::string script = std::string(kBefore) + "click hauptmenue___b_einstellungen\n";
  for (const char* number : {"2", "3"}) {
    // As a std::string the number is compared by its text; two char pointers would be compared by
    // address.
    const std::string dialog = number;
    // The page of the form's page control that holds the dialog's button.
    script += std::string("select gl_systemtabelle___syt_register1 ") + (dialog == "2" ? "4" : "6") + "\n";
    script += "click gl_systemtabelle___syt_b_ak_etikett" + dialog + "_einrichten\n";
    // These dumps run before the typing, so they show the values that came from the database row
    // and not those of the edits.
    for (const char* shown : dialog == "2" ? std::vector<const char*>{"PROTAB_ZAHL35", "PROTAB_ZAHL29"}
                                           : std::vector<const char*>{"PROTAB_ZAHL37"})
      script += "dump prop " + control(dialog, shown) + " Text\n";
    for (const Edit& edit : edits)
      if (edit.dialog == dialog)
        script += "set text " + control(dialog, edit.field) + " " + edit.typed + "\nraise " +
                  control(dialog, edit.field) + " Exit\n";
    // The dialog's own button closes it before the next page is selected. The form's OK comes
    // once, after both dialogs, so the edits of the first have to survive the second.
    script += "click gl_systemtabelle_ak_etikett" + dialog + "___gl_systemtabelle_b_ak_etikett" + dialog + "\n";
  }
  const kvtest::ProgramRun run = Run(script + "click gl_systemtabelle___syt_b_ok\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "prop gl_systemtabelle_ak_etikett2___ake2_protab_zahl35 Text = 2\n"
                        "prop gl_systemtabelle_ak_etikett2___ake2_protab_zahl29 Text = 3\n"
                        "prop gl_systemtabelle_ak_etikett3___ake3_protab_zahl37 Text = 300\n" +
                            std::string(kProgramOnly));
  std::string columns;
  // The edited columns come first, in the order of the table, so result column i belongs to
  // edits[i]. With nine edits the three untouched columns follow at 9, 10 and 11, which the last
  // checks read as count, count + 1 and count + 2.
  for (const Edit& edit : edits) columns += edit.field + std::string(", ");
  db::QueryCursor cursor(*session, "TESTDB");
  cursor.SetSql("SELECT " + columns + "PROTAB_ZAHL29, PROTAB_ZAHL37, PROTAB_ZAHL6 FROM PROTAB WHERE PROTAB_NUMMER = 5");
  cursor.Open();
  ASSERT_FALSE(cursor.Eof());
  const int count = static_cast<int>(std::size(edits));
  for (int i = 0; i < count; ++i) {
    // PROTAB_TEXT10 is the one text column among the edits; "Firma Muster" has no number in it and
    // would make stoi throw.
    if (std::string(edits[i].field) == "PROTAB_TEXT10")
      EXPECT_EQ(cursor.Field(i).AsText(), edits[i].typed);
    else
      EXPECT_EQ(cursor.Field(i).AsInt(), std::stoi(edits[i].typed)) << edits[i].field;
  }
  EXPECT_EQ(cursor.Field(count).AsInt(), 3);
  EXPECT_EQ(cursor.Field(count + 1).AsInt(), 300);
  EXPECT_EQ(cursor.Field(count + 2).AsInt(), 40);
}

// Only the highest right level opens the form: a lower one gets the right message and nothing
// else happens.
TEST_P(SettingsForm, AUserBelowTheHighestLevelGetsNoForm) {
  AddRowFive();
  // User 2 is the one the program logs in with by default. Raising the number from 1 to 2 lowers
  // the rights, since 1 is the highest level.
  Sql("UPDATE PROTAB SET PROTAB_USERHIRACHIE = 2 WHERE PROTAB_NUMMER = 2");
  // v_timerflag is set to Wahr first because opening the form is expected to turn it to Falsch.
  // That it is still Wahr and v_alpha1 still holds the caller's text shows that the refusal comes
  // before the form touches them.
  const kvtest::ProgramRun run = Run(std::string(kBefore) +
                                     "set var v_timerflag Wahr\nclick hauptmenue___b_einstellungen\n"
                                     "dump var v_druckzaehler\ndump var v_timerflag\ndump var v_alpha1\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "message Information: Der Benutzer Nr. 2 (Chef) hat keine Berechtigung zur Benutzung des gew\xfcnschten "
            "Programmteiles ! -> OK\nvar v_druckzaehler = -1\nvar v_timerflag = Wahr\nvar v_alpha1 = Aufrufer\n");
  EXPECT_EQ(SettingsFileText(root + "/LOKAL/TOV.INI"), "Web_Browser=/usr/bin/browser\r\nNUR_FAX_SIGN=WAHR\r\n");
}

// A changed overriding alias restarts the main menu from an empty stack: HAUPTMEN (the
// stand-in) pushes itself and chains back here, where the new alias holds.
TEST_P(SettingsForm, AnAliasChangeRestartsTheMainMenu) {
  AddRowFive();
  // v_woher1 and v_woher2 are filled with two callers so that the test can see the stack being
  // emptied. After the restart the first holds HAUPTMEN and the second nothing; entries that were
  // merely pushed further would show up in the second. The dumps at the end run after the chain
  // has come back to this program.
  const kvtest::ProgramRun run = Run(
      std::string(kBefore) +
      "set var v_alpha5 einstellungen\nset var v_woher1 KUNDEN\nset var v_woher2 ARTIKEL\n"
      "click hauptmenue___b_einstellungen\nset text gl_systemtabelle___st_cb_alias_kunden TOVKUNDE\n"
      "click gl_systemtabelle___syt_b_ok\ndump var v_woher1\ndump var v_woher2\ndump var v_alias_kunde\n"
      "dump var v_jetaufruf\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The settings are reported before the restart is announced, so the save is complete by then.
  // The new alias holds in the variable after the restart, and the file below must carry it as
  // ALIASKUNDE.
  EXPECT_EQ(run.output, std::string(kProgramOnly) +
                            "message Information: Die Aliase wurden ge\xE4ndert, damit dies wirksam wird mu\xDF nun "
                            "das Programm-System neu gestartet werden... -> OK\n"
                            "var v_woher1 = HAUPTMEN\nvar v_woher2 = \nvar v_alias_kunde = TOVKUNDE\n"
                            "var v_jetaufruf = Falsch\n");
  EXPECT_EQ(SettingsFileText(root + "/LOKAL/TOV.INI"), ExpectedSettings("C:\\LOKAL", "", "TOVKUNDE"));
}

// The parameter doubles as the suffix of the test name, so it must consist of letters, digits or
// underscores and be unique. A further driver also needs a look at Database(), which treats an
// unknown name like sqlite.
INSTANTIATE_TEST_SUITE_P(Drivers, SettingsForm, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
