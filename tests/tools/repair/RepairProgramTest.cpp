// sanierer's start: KV4rep.ini made when missing, the engine configuration it names read
// for the aliases' directories, and the choice of alias and table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <iterator>
#include <string>

#include "db/Driver.h"
#include "db/SqlQuote.h"
#include "runtime/data/DriverProgramFixture.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The run's engine configuration with kvwin32.cfg beside it in the scratch folder, which
// holds the SQLite alias's directory too. C: is the scratch folder (so C:\kvdb.cfg is the
// run's configuration) or a folder of its own; the Windows directory is windows/ in it.
class RepairProgram : public datatest::DriverProgramFixture {
protected:
  void SetUp() override {
    DriverProgramFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    WriteEngineConfig();
    SetDrive(".");
  }

  void SetDrive(const std::string& relative) {
    drive = (fs::path(dir) / relative).lexically_normal();
    fs::create_directories(drive / "windows");
    std::ofstream(fs::path(dir) / "kvwin32.cfg", std::ios::binary)
        << "[DRIVES]\nC=" << relative << "\n[WINDOWS]\nNAME=C:\\WINDOWS\nPATH=" << relative << "/windows\n";
  }

  bool Firebird() const { return GetParam() == "firebird"; }

  kvtest::ProgramRun Run(const std::string& script) {
    Db().Close();
    kvtest::RunOptions options;
    options.environment = {{"KV_ENGINE_CONFIG", configFile}};
    if (!ServerPassword().empty()) {
      options.environment.emplace_back("ISC_USER", config.FindAlias("TESTDB")->Param("USER NAME"));
      options.environment.emplace_back("ISC_PASSWORD", ServerPassword());
    }
    options.workingDir = dir;
    return kvtest::RunProgram(KV_SANIERER, script, options);
  }

  // NR (key), NAME alpha 30 (index "NachName"), BETRAG currency, DATUM date, AKTIV logical,
  // NOTIZ memo; rows 1 to `rows`, a memo on rows 1, 51, 101 ... (each costs the server a
  // round trip more).
  void CreateCustomerTable(const std::string& name, int rows) {
    db::TableDef def;
    def.name = name;
    def.fields = {{"NR", db::ftInteger},   {"NAME", db::ftString, 30}, {"BETRAG", db::ftCurrency},
                  {"DATUM", db::ftDate},   {"AKTIV", db::ftBoolean},   {"NOTIZ", db::ftMemo}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"NR"};
    db::IndexDef byName;
    byName.name = "NachName";
    byName.fields = {"NAME"};
    def.indexes = {primary, byName};
    Db().CreateTable(def);
    const std::string insert = "INSERT INTO " + db::sql::QuoteName(name) + " (NR, NAME, BETRAG, DATUM, AKTIV, NOTIZ) VALUES (?, ?, ?, ?, ?, ?)";
    Db().StartTransaction(db::Isolation::ReadCommitted);
    for (int i = 1; i <= rows; ++i)
      Db().ExecSql(insert, {db::Value::Int(i), db::Value::Text("Kunde \xC4" + std::to_string(i)),
                            db::Value::Float(i * 1.25), db::Value::Float(45000 + i), db::Value::Bool(i % 2 == 0),
                            i % 50 == 1 ? db::Value::Text("Notiz " + std::to_string(i)) : db::Value()});
    Db().Commit();
  }

  // Statements on the test's own connection, past the engine's checks.
  void Raw(const std::string& sql) {
    auto statement = Db().PrepareStatement(sql);
    while (statement->Step()) {
    }
  }
  // Every row in key order, as the driver reads it.
  std::vector<std::vector<db::Value>> Rows(const std::string& table) {
    auto statement = Db().PrepareStatement("SELECT * FROM " + db::sql::QuoteName(table) + " ORDER BY NR");
    std::vector<std::vector<db::Value>> rows;
    while (statement->Step()) {
      rows.emplace_back();
      for (int c = 0; c < statement->ColumnCount(); ++c) rows.back().push_back(statement->Column(c));
    }
    return rows;
  }
  void DamageRows() {
    Raw("PRAGMA ignore_check_constraints = ON");
    Raw("UPDATE KUNDEN SET BETRAG = 'kaputt' WHERE NR = 3");
    Raw("UPDATE KUNDEN SET AKTIV = 'vielleicht' WHERE NR = 6");
    Raw("UPDATE KUNDEN SET NR = 'x9' WHERE NR = 9");
    Raw("UPDATE KUNDEN SET NAME = '" + std::string(40, 'L') + "' WHERE NR = 11");
    Raw("PRAGMA ignore_check_constraints = OFF");
  }

  fs::path drive;
};

TEST_P(RepairProgram, MakesItsSettingsAndFindsTheDirectoryOfTheChosenAlias) {
  const kvtest::ProgramRun run = Run(
      "dump prop repaneu_modell Caption\n"
      "dump prop repaneu_modell___Meldung Caption\n"
      "dump prop repaneu_modell___MenZusatz_Tabelletesten Visible\n"
      "select repaneu_modell___ComBox_ALIASE 0\n"
      "raise repaneu_modell___ComBox_ALIASE Click\n"
      "dump var var_Alias\n"
      "dump var var_pfad\n"
      "raise repaneu_modell___MenDatei_Ende Click\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The SQLite alias's directory is the scratch folder, C:\ (a transcript doubles backslashes).
  const std::string expectedPath = Firebird() ? "" : "C:\\\\";
  EXPECT_EQ(run.output,
            "prop repaneu_modell Caption = Paradox-Dateireparaturprogramm v3.1\n"
            "prop repaneu_modell___Meldung Caption = Bitte w\xE4hlen Sie einen Alias und die entsprechende Datei aus\n"
            "prop repaneu_modell___MenZusatz_Tabelletesten Visible = False\n"
            "var var_Alias = TESTDB\n"
            "var var_pfad = " + expectedPath + "\n");
  EXPECT_EQ(ReadAll(drive / "windows/KV4rep.ini"), "[BDE-Pfad]\r\nC:\\kvdb.cfg\r\n");
  EXPECT_EQ(ReadAll(drive / "cfg.txt"), ReadAll(configFile));
  EXPECT_TRUE(fs::exists(drive / "rep_log.txt"));
}

// KV4rep.ini names a file that is no engine configuration, and C:\kvdb.cfg is missing: the
// reader's message in the status line, and no alias gets a directory.
TEST_P(RepairProgram, AFileThatIsNoEngineConfigurationGivesNoDirectories) {
  SetDrive("c");
  std::ofstream(drive / "windows/KV4rep.ini", std::ios::binary) << "[BDE-Pfad]\r\nC:\\kaputt.cfg\r\n";
  std::ofstream(drive / "kaputt.cfg", std::ios::binary) << std::string("\x01\x02kein\0Text\n", 12);
  const kvtest::ProgramRun run = Run(
      "dump prop repaneu_modell___Meldung Caption\n"
      "select repaneu_modell___ComBox_ALIASE 0\n"
      "raise repaneu_modell___ComBox_ALIASE Click\n"
      "dump var var_pfad\n"
      "raise repaneu_modell___MenDatei_Ende Click\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_NE(run.output.find("prop repaneu_modell___Meldung Caption = Engine-Konfiguration, Zeile 1"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("var var_pfad = \n"), std::string::npos) << run.output;
  EXPECT_EQ(ReadAll(drive / "windows/KV4rep.ini"), "[BDE-Pfad]\r\nC:\\kaputt.cfg\r\n");
  EXPECT_EQ(ReadAll(drive / "cfg.txt"), ReadAll(drive / "kaputt.cfg"));
}

// A KV4rep.ini without its second line (empty, or the section line alone) is written anew
// with the installation's configuration.
TEST_P(RepairProgram, ASettingsFileWithoutItsSecondLineIsWrittenAnew) {
  for (const char* settings : {"", "[BDE-Pfad]\r\n"}) {
    std::ofstream(drive / "windows/KV4rep.ini", std::ios::binary) << settings;
    const kvtest::ProgramRun run = Run("raise repaneu_modell___MenDatei_Ende Click\n");
    ASSERT_EQ(run.status, 0) << run.errors << run.output;
    EXPECT_EQ(ReadAll(drive / "windows/KV4rep.ini"), "[BDE-Pfad]\r\nC:\\kvdb.cfg\r\n") << settings;
  }
}

// The script lines that choose alias TESTDB and the table at that place of the list.
std::string Choose(int table) {
  return "select repaneu_modell___ComBox_ALIASE 0\n"
         "raise repaneu_modell___ComBox_ALIASE Click\n"
         "select repaneu_modell___ComBox_Datei " + std::to_string(table) + "\n"
         "raise repaneu_modell___ComBox_Datei Click\n";
}

// The System's date and time in a transcript or file, which changes from run to run.
std::string Masked(const std::string& text) {
  static const std::regex dateTime(R"(\d\d\.\d\d\.\d\d\d\d \d\d:\d\d:\d\d)");
  return std::regex_replace(text, dateTime, "<Zeit>");
}

// The value of a dumped property or variable ("prop <path> <name> = <value>"), or nothing.
std::string Dumped(const std::string& transcript, const std::string& what, int occurrence = 0) {
  std::size_t at = 0;
  for (int i = 0; i <= occurrence; ++i) {
    at = transcript.find(what + " = ", i == 0 ? 0 : at + 1);
    if (at == std::string::npos) return "<nicht ausgegeben>";
  }
  const std::size_t start = at + what.size() + 3;
  return transcript.substr(start, transcript.find('\n', start) - start);
}

// A transcript's lines "rows TESTDB <table>" and the rows after it, up to the next entry.
std::string RowsDump(const std::string& transcript, const std::string& table, int occurrence = 0) {
  std::size_t at = 0;
  for (int i = 0; i <= occurrence; ++i) {
    at = transcript.find("rows TESTDB " + table + "\n", i == 0 ? 0 : at + 1);
    if (at == std::string::npos) return "<nicht ausgegeben>";
  }
  std::size_t end = transcript.find('\n', at) + 1;
  while (end < transcript.size() && transcript.compare(end, 2, "  ") == 0) end = transcript.find('\n', end) + 1;
  return transcript.substr(at, end - at);
}

constexpr const char* kStarted = "Reparatur wurde gestartet  <Zeit>";
constexpr const char* kFinished = "Reparatur wurde beendet <Zeit> Bitte Testen Sie die Datei und die Keys!";

// A sound table, its name holding a quote, blanks and "$", of more rows than one transaction
// of the copy takes: the repair copies every row, keys
// the new table as the old one and leaves the same rows under the old name; the log form,
// open meanwhile, shows the lines as they come, and the read test after it shows no form.
TEST_P(RepairProgram, ARepairOfASoundTableLeavesTheSameRows) {
  const std::string table = "Kunden \"alt\" $1";
  CreateCustomerTable(table, 230);
  const auto before = Rows(table);
  ASSERT_EQ(before.size(), 230u);
  const kvtest::ProgramRun run = Run(
      Choose(0) +
      "raise repaneu_modell___MenEintrag_LOG Click\n"
      "dump prop LOG_Modell Visible\n"
      "raise repaneu_modell___MenEintrag_Reparaturstarten Click\n"
      "dump prop LOG_Modell___LOG_Memo Lines\n"
      "close LOG_Modell\n"
      "dump prop LOG_Modell Visible\n"
      "dump var var_Key\n"
      "dump var var_Datei\n"
      "dump prop repaneu_modell___Meldung Caption\n"
      "dump prop repaneu_modell___Groesse1_Text Caption\n"
      "dump prop repaneu_modell___Groesse2_text Caption\n"
      "dump prop repaneu_modell___Index_Com Visible\n"
      "dump prop repaneu_modell___Index_Com Items\n"
      "raise repaneu_modell___MenZusatz_Lesetest Click\n"
      "dump prop Lesetest_Modell Visible\n"
      "raise repaneu_modell___MenDatei_Ende Click\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(Rows(table), before);
  EXPECT_EQ(Dumped(run.output, "prop LOG_Modell Visible", 0), "True");
  EXPECT_EQ(Dumped(run.output, "prop LOG_Modell Visible", 1), "False");
  EXPECT_EQ(Masked(Dumped(run.output, "prop LOG_Modell___LOG_Memo Lines")),
            std::string(kStarted) + "\\r\\n" + kFinished + "\\r\\n");
  EXPECT_EQ(Dumped(run.output, "var var_Key"), "1");
  EXPECT_EQ(Dumped(run.output, "var var_Datei"), table);
  EXPECT_EQ(Dumped(run.output, "prop repaneu_modell___Meldung Caption"),
            "DatenDatei wurde repariert! 230 S\xE4tze wurden \xFC" "bernommen! Bitte testen Sie das Lesen der DB!");
  // The size labels read the alias's database file; a server database has none.
  for (const char* label : {"prop repaneu_modell___Groesse1_Text Caption", "prop repaneu_modell___Groesse2_text Caption"}) {
    const std::string caption = Dumped(run.output, label);
    if (Firebird()) {
      EXPECT_EQ(caption, "") << label;
      continue;
    }
    const std::string prefix = "Dateigr\xF6\xDF" "e :  ";
    ASSERT_EQ(caption.substr(0, prefix.size()), prefix) << label;
    EXPECT_GT(std::atoll(caption.c_str() + prefix.size()), 4096) << caption;
  }
  EXPECT_EQ(Dumped(run.output, "prop repaneu_modell___Index_Com Visible"), "True");
  EXPECT_EQ(Dumped(run.output, "prop repaneu_modell___Index_Com Items"), "NR\\r\\n");
  EXPECT_EQ(Dumped(run.output, "prop Lesetest_Modell Visible"), "False");
  EXPECT_EQ(ReadAll(drive / "rep_log.txt"), "");
  const db::TableDef def = Db().DescribeTable(table);
  ASSERT_NE(def.PrimaryIndex(), nullptr);
  EXPECT_EQ(def.PrimaryIndex()->fields, std::vector<std::string>{"NR"});
  EXPECT_FALSE(Db().TableExists("XXXX$$"));
}

// Damaged rows written past the engine (SQLite keeps any value in any column): rows 3, 6 and
// 9 hold values their fields cannot take, row 11 a name longer than its field. The table
// test logs the three unreadable rows; the repair logs them as read errors (and writes
// nothing for them) and row 11 as a write error, asks about the counts, and on "Ja" puts the
// eight good rows in the table's place. The log goes to DR_KV.txt and the printer.
// The damage of the test above answered "Nein": XXXX$$ is dropped and the old table stays as
// it was. A repair before any table is chosen only says so; "Drucken" of the empty log of a
// table just chosen makes an empty DR_KV.txt and still opens the print dialog.
TEST_P(RepairProgram, TheCountQuestionAnsweredNoKeepsTheOldTable) {
  if (Firebird()) GTEST_SKIP() << "the server keeps no value its column cannot take";
  CreateCustomerTable("KUNDEN", 12);
  DamageRows();
  const auto damaged = Rows("KUNDEN");
  kvtest::PrivateCups cups;
  const bool printer = cups.Start();
  std::ofstream(drive / "windows/DR_KV.txt", std::ios::binary) << "alt\r\n";
  const kvtest::ProgramRun run = Run(
      "raise repaneu_modell___MenEintrag_Reparaturstarten Click\n" + Choose(0) +
      "raise repaneu_modell___MenEintrag_LOG Click\n"
      "answer cancel\n"
      "click LOG_Modell___LOG_Druck_Btn\n"
      "close LOG_Modell\n"
      "answer message Nein\n"
      "raise repaneu_modell___MenEintrag_Reparaturstarten Click\n"
      "dump prop repaneu_modell___Meldung Caption\n"
      "dump prop LOG_Modell___LOG_Memo Lines\n"
      "raise repaneu_modell___MenDatei_Ende Click\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_NE(run.output.find("message Warnung: Sie haben keine Datei ausgew\xE4hlt -> OK"), std::string::npos) << run.output;
  EXPECT_EQ(Dumped(run.output, "prop repaneu_modell___Meldung Caption"), "Programm wurde angehalten!");
  EXPECT_EQ(Rows("KUNDEN"), damaged);
  EXPECT_FALSE(Db().TableExists("XXXX$$"));
  EXPECT_EQ(Masked(Dumped(run.output, "prop LOG_Modell___LOG_Memo Lines")).find(kFinished), std::string::npos);
  EXPECT_EQ(ReadAll(drive / "windows/DR_KV.txt"), "");
  if (printer) {
    EXPECT_NE(run.output.find("input Drucken: Roh -> "), std::string::npos) << run.output;
    EXPECT_TRUE(cups.JobDocuments().empty());
  } else {
    EXPECT_NE(run.output.find("Drucken ist nicht m\xF6glich"), std::string::npos) << run.output;
  }
}

// A leftover XXXX$$ may hold the only copy of a table whose rename failed: "Nein" keeps it
// and stops before anything is made, "Ja" drops it and the repair runs.
TEST_P(RepairProgram, ALeftoverTemporaryTableIsAskedAbout) {
  CreateCustomerTable("KUNDEN", 3);
  const auto before = Rows("KUNDEN");
  db::TableDef leftover;
  leftover.name = "XXXX$$";
  leftover.fields = {{"NR", db::ftInteger}};
  Db().CreateTable(leftover);
  Db().ExecSql("INSERT INTO \"XXXX$$\" (NR) VALUES (7)");
  const std::string question = "message Warnung: Die Tabelle XXXX$$ einer fr\xFC" "heren Reparatur ist noch vorhanden.";
  const kvtest::ProgramRun run = Run(
      Choose(0) +
      "answer message Nein\n"
      "raise repaneu_modell___MenEintrag_Reparaturstarten Click\n"
      "dump rows TESTDB XXXX$$\n"
      "dump prop repaneu_modell___MenEintrag_Reparaturstarten Enabled\n"
      "answer message Ja\n"
      "raise repaneu_modell___MenEintrag_Reparaturstarten Click\n"
      "dump prop repaneu_modell___Meldung Caption\n"
      "raise repaneu_modell___MenDatei_Ende Click\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const std::size_t first = run.output.find(question);
  ASSERT_NE(first, std::string::npos) << run.output;
  EXPECT_NE(run.output.find(question, first + 1), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("rows TESTDB XXXX$$\n  NR\n  7\n"), std::string::npos) << run.output;
  EXPECT_EQ(Dumped(run.output, "prop repaneu_modell___MenEintrag_Reparaturstarten Enabled"), "True");
  EXPECT_EQ(Dumped(run.output, "prop repaneu_modell___Meldung Caption"),
            "DatenDatei wurde repariert! 3 S\xE4tze wurden \xFC" "bernommen! Bitte testen Sie das Lesen der DB!");
  EXPECT_EQ(Rows("KUNDEN"), before);
  EXPECT_FALSE(Db().TableExists("XXXX$$"));
}

// A binary field has no column type: the repair of its table is refused, naming the field,
// before anything is made. A view of XXXX$$'s name, which the table list does not show,
// makes the create fail: the message, the log line, and the old table untouched.
TEST_P(RepairProgram, AFieldWithoutColumnTypeAndAFailingCreateStopTheRepair) {
  db::TableDef pictures;
  pictures.name = "BILDER";
  pictures.fields = {{"NR", db::ftInteger}, {"DATEN", db::ftBlob}};
  Db().CreateTable(pictures);
  CreateCustomerTable("KUNDEN", 3);
  const auto before = Rows("KUNDEN");
  Raw(Firebird() ? "CREATE VIEW \"XXXX$$\" (A) AS SELECT 1 FROM RDB$DATABASE" : "CREATE VIEW \"XXXX$$\" AS SELECT 1 AS A");
  Db().Close();
  const kvtest::ProgramRun run = Run(
      Choose(0) +
      "raise repaneu_modell___MenEintrag_Reparaturstarten Click\n"
      "dump var Fehlerindex\n" + Choose(1) +
      "raise repaneu_modell___MenEintrag_Reparaturstarten Click\n"
      "dump var Fehlerindex\n"
      "dump prop LOG_Modell___LOG_Memo Lines\n"
      "dump prop repaneu_modell___MenEintrag_Reparaturstarten Enabled\n"
      "raise repaneu_modell___MenDatei_Ende Click\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_NE(run.output.find("message Warnung: SQL hat einen Fehler entdeckt."), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(" Die Reparatur wird unterbrochen. Bitte verlassen Sie das Programm und starten es erneut ! -> OK"),
            std::string::npos) << run.output;
  EXPECT_NE(run.output.find("message Warnung: Das Feld \"DATEN\" hat den Typ \"unbekannt\", f\xFCr den die Reparatur "
                            "keine Spalte anlegen kann. Die Reparatur wird nicht gestartet. -> OK"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(Dumped(run.output, "var Fehlerindex", 0), "1");
  EXPECT_EQ(Dumped(run.output, "var Fehlerindex", 1), "1");
  const std::string log = Masked(Dumped(run.output, "prop LOG_Modell___LOG_Memo Lines"));
  EXPECT_EQ(log.substr(0, std::string(kStarted).size() + 4), std::string(kStarted) + "\\r\\n") << log;
  EXPECT_NE(log.find("\\r\\nReparatur wurde durch Fehler: "), std::string::npos) << log;
  EXPECT_NE(log.find(" unterbrochen <Zeit>\\r\\n"), std::string::npos) << log;
  EXPECT_EQ(Dumped(run.output, "prop repaneu_modell___MenEintrag_Reparaturstarten Enabled"), "True");
  EXPECT_EQ(Rows("KUNDEN"), before);
}

TEST_P(RepairProgram, DamagedRowsAreLoggedAndTheCountQuestionAnsweredYes) {
  if (Firebird()) GTEST_SKIP() << "the server keeps no value its column cannot take";
  CreateCustomerTable("KUNDEN", 12);
  DamageRows();
  kvtest::PrivateCups cups;
  const bool printer = cups.Start();
  const kvtest::ProgramRun run = Run(
      Choose(0) +
      "raise repaneu_modell___MenZusatz_Lesetest Click\n"
      "dump prop Lesetest_Modell Visible\n"
      "capture Lesetest_Modell " + (drive / "lesetest_modell.png").string() + "\n"
      "close Lesetest_Modell\n"
      "capture Hilfemodell " + (drive / "hilfemodell.png").string() + "\n"
      "raise repaneu_modell___MenZusatz_Tabelletesten Click\n"
      "dump prop LOG_Modell___LOG_Memo Lines\n"
      "answer message Ja\n"
      "raise repaneu_modell___MenEintrag_Reparaturstarten Click\n"
      "dump prop LOG_Modell___LOG_Memo Lines\n"
      "dump rows TESTDB KUNDEN\n"
      "dump prop repaneu_modell___Meldung Caption\n"
      "raise repaneu_modell___MenEintrag_LOG Click\n"
      "answer input \n"
      "click LOG_Modell___LOG_Druck_Btn\n"
      "capture LOG_Modell " + (drive / "log_modell.png").string() + "\n"
      "close LOG_Modell\n"
      "capture repaneu_modell " + (drive / "repaneu_modell.png").string() + "\n"
      "raise repaneu_modell___MenDatei_Ende Click\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(Dumped(run.output, "prop Lesetest_Modell Visible"), "True");
  for (const char* form : {"repaneu_modell", "log_modell", "lesetest_modell", "hilfemodell"})
    EXPECT_GT(fs::exists(drive / (std::string(form) + ".png")) ? fs::file_size(drive / (std::string(form) + ".png")) : 0, 1000u)
        << form;
  EXPECT_EQ(Masked(Dumped(run.output, "prop LOG_Modell___LOG_Memo Lines", 0)),
            "'kaputt' ist kein g\xFCltiger Gleitkommawert im Satz : 3   <Zeit>\\r\\n"
            "'vielleicht' ist kein g\xFCltiger Wahrheitswert im Satz : 6   <Zeit>\\r\\n"
            "'x9' ist kein g\xFCltiger Integerwert im Satz : 12   <Zeit>\\r\\n");
  EXPECT_NE(run.output.find("message Warnung: Bei der Reparatur trat ein Fehler auf. 'Satzzahl stimmt nicht mit der "
                            "Ursprungsdatei \xFC" "berein!' von den 12 S\xE4tzen wurden nur 8 \xFC" "bernommen."),
            std::string::npos)
      << run.output;
  const std::string log = Masked(Dumped(run.output, "prop LOG_Modell___LOG_Memo Lines", 1));
  // The log goes on from the table test's lines: only choosing a table empties it.
  EXPECT_EQ(log, Masked(Dumped(run.output, "prop LOG_Modell___LOG_Memo Lines", 0)) + kStarted + "\\r\\n"
                 "Lesefehler:     - Satz Nr: 3  'kaputt' ist kein g\xFCltiger Gleitkommawert   <Zeit>\\r\\n"
                 "Lesefehler:     - Satz Nr: 6  'vielleicht' ist kein g\xFCltiger Wahrheitswert   <Zeit>\\r\\n"
                 "Lesefehler:     - Satz Nr: 9  'x9' ist kein g\xFCltiger Integerwert   <Zeit>\\r\\n"
                 "Schreibefehler: - Satz Nr: 11  Tabelle \"XXXX$$\": Text l\xE4nger als das Feld   <Zeit>\\r\\n" +
                 kFinished + "\\r\\n")
      << log;
  const std::string rows = RowsDump(run.output, "KUNDEN");
  for (const char* gone : {"\n  3|", "\n  6|", "\n  9|", "\n  11|"}) EXPECT_EQ(rows.find(gone), std::string::npos) << gone;
  for (const char* kept : {"\n  1|", "\n  2|", "\n  10|", "\n  12|"}) EXPECT_NE(rows.find(kept), std::string::npos) << kept;
  EXPECT_EQ(ReadAll(drive / "rep_log.txt"),
            "'kaputt' ist kein g\xFCltiger Gleitkommawert 3\r\n'vielleicht' ist kein g\xFCltiger Wahrheitswert 6\r\n"
            "'x9' ist kein g\xFCltiger Integerwert 9\r\nTabelle \"XXXX$$\": Text l\xE4nger als das Feld 11\r\n");
  // The print file holds the log lines as the form shows them, each ended by CR LF.
  std::string printed = Dumped(run.output, "prop LOG_Modell___LOG_Memo Lines", 1);
  for (std::size_t at; (at = printed.find("\\r\\n")) != std::string::npos;) printed.replace(at, 4, "\r\n");
  EXPECT_EQ(ReadAll(drive / "windows/DR_KV.txt"), printed);
  if (printer) EXPECT_EQ(cups.JobDocuments().size(), 1u);
  else EXPECT_NE(run.output.find("Drucken ist nicht m\xF6glich"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Drivers, RepairProgram, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
