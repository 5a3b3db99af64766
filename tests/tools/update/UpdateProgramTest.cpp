// tovupddb through the test driver on a fresh SQLite alias and a fresh Firebird database:
// tables made with their keys and indexes, tables altered without losing a row, and the
// descriptions, settings and tables it leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "UpdateFixture.h"
#include "db/DbError.h"
#include "db/Driver.h"
#include "db/TableCursor.h"
#include "install/Install.h"

namespace {

using updatetest::Described;
using updatetest::Messages;
using Lines = std::vector<std::string>;

using UpdateProgram = updatetest::UpdateFixture;

bool HasMessage(const kvtest::ProgramRun& run, const std::string& text) {
  for (const std::string& line : Messages(run.output))
    if (line.find(text) != std::string::npos) return true;
  return false;
}

Lines FieldNames(const db::TableDef& def) {
  Lines names;
  for (const db::FieldDef& f : def.fields) names.push_back(kvlib::structure::Upper(f.name));
  return names;
}

Lines DescribedNames(const Described& d) {
  Lines names;
  for (const std::string& line : d.lines) names.push_back(kvlib::structure::LineName(line));
  return names;
}

TEST_P(UpdateProgram, FreshDatabaseGetsEveryTableWithItsKeyAndIndexesAndASecondRunChangesNothing) {
  const std::vector<Described> all = updatetest::WalkDescriptions();
  AddRows(all);
  const kvtest::ProgramRun run = Update();
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_TRUE(HasMessage(run, updatetest::kClosing)) << run.output;
  for (const Described& d : all) {
    SCOPED_TRACE(d.table);
    ASSERT_TRUE(Exists(d.table));
    const db::TableDef def = Describe(d.table);
    EXPECT_EQ(FieldNames(def), DescribedNames(d));
    const db::IndexDef* primary = def.PrimaryIndex();
    ASSERT_NE(primary, nullptr);
    const Lines keys = kvlib::structure::KeyNames(d.lines, d.keyCount);
    Lines primaryFields;
    for (const std::string& f : primary->fields) primaryFields.push_back(kvlib::structure::Upper(f));
    EXPECT_EQ(primaryFields, keys);
    for (const std::string& key : keys) {
      const db::IndexDef* index = def.FindIndex(key);
      ASSERT_NE(index, nullptr) << key;
      EXPECT_EQ(index->unique, kvlib::structure::UniqueKeyField(key)) << key;
    }
  }
  const kvtest::ProgramRun again = Update();
  EXPECT_EQ(again.status, 0) << again.errors;
  EXPECT_EQ(Messages(again.output), Lines{}) << again.output;
}

INSTANTIATE_TEST_SUITE_P(Drivers, UpdateProgram, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace

namespace {

// KU_DATEI as the test makes it: the key, a kept field and a surplus one, with `rows` rows.
void MakeCustomers(db::Database& database, int rows) {
  db::TableDef def;
  def.name = "KU_DATEI";
  def.fields = {{"KU_D_NUMMER", db::ftInteger}, {"KU_D_NAME", db::ftString, 30}, {"KU_D_ALT", db::ftString, 8}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"KU_D_NUMMER"};
  def.indexes = {primary};
  database.CreateTable(def);
  database.StartTransaction(db::Isolation::ReadCommitted);
  const auto insert = database.PrepareSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_NAME, KU_D_ALT) VALUES (?, ?, ?)");
  for (int i = 1; i <= rows; ++i) {
    insert->Reset();
    insert->Bind(1, db::Value::Int(i));
    insert->Bind(2, db::Value::Text("Kunde " + std::to_string(i)));
    insert->Bind(3, db::Value::Text("alt"));
    while (insert->Step()) {
    }
  }
  database.Commit();
}

const char* kCustomerDescription =
    "KU_D_NUMMER Integer\r\nku_d_name varchar(30)\r\nKU_D_Ort varchar(30)\r\nKU_D_DATUM Date\r\n";

}  // namespace

TEST_P(UpdateProgram, TwoColumnsAddedAndASurplusOneDroppedKeepEveryRow) {
  MakeCustomers(Db(), 1000);
  AddRow("KUNDEN_DATEI", 1, kCustomerDescription, kCustomerDescription);
  const kvtest::ProgramRun run = Update();
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(HasMessage(run, updatetest::kClosing)) << run.output;
  EXPECT_EQ(FieldNames(Describe("KU_DATEI")), (Lines{"KU_D_NUMMER", "KU_D_NAME", "KU_D_ORT", "KU_D_DATUM"}));
  db::TableCursor cursor(*session, "TESTDB", "KU_DATEI");
  cursor.Open();
  int rows = 0;
  for (cursor.First(); !cursor.Eof(); cursor.Next()) {
    ++rows;
    const int nr = static_cast<int>(cursor.FieldByName("KU_D_NUMMER").AsInt());
    EXPECT_EQ(cursor.FieldByName("KU_D_NAME").AsText(), "Kunde " + std::to_string(nr));
    EXPECT_TRUE(cursor.FieldByName("KU_D_ORT").IsNull());
  }
  EXPECT_EQ(rows, 1000);
}

// The password column of an older PROTAB takes the salted hash's length; its value stays.
TEST_P(UpdateProgram, AShorterTextColumnIsWidenedToItsDescriptionAndKeepsItsValue) {
  db::TableDef def;
  def.name = "PROTAB";
  def.fields = {{"PROTAB_NUMMER", db::ftInteger}, {"PROTAB_USERPASSWORT", db::ftString, 10}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"PROTAB_NUMMER"};
  def.indexes = {primary};
  Db().CreateTable(def);
  Db().ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_USERPASSWORT) VALUES (3, 'geheim')");
  const std::string description = "PROTAB_NUMMER Integer\r\nPROTAB_USERPASSWORT varchar(128)\r\n";
  AddRow("PROTAB_DATEI", 1, description, description);
  const kvtest::ProgramRun run = Update();
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(HasMessage(run, updatetest::kClosing)) << run.output;
  const db::TableDef after = Describe("PROTAB");
  ASSERT_EQ(after.fields.size(), 2u);
  EXPECT_EQ(after.fields[1].type, db::ftString);
  EXPECT_EQ(after.fields[1].size, 128);
  db::TableCursor cursor(*session, "TESTDB", "PROTAB");
  cursor.Open();
  cursor.First();
  EXPECT_EQ(cursor.FieldByName("PROTAB_USERPASSWORT").AsText(), "geheim");
  const std::string longer(128, 'x');
  Db().ExecSql("UPDATE PROTAB SET PROTAB_USERPASSWORT = ? WHERE PROTAB_NUMMER = 3", {db::Value::Text(longer)});
  cursor.Close();
  cursor.Open();
  cursor.First();
  EXPECT_EQ(cursor.FieldByName("PROTAB_USERPASSWORT").AsText(), longer);
  // Widening only: the engine refuses to shorten, and the field stays as it is.
  EXPECT_THROW(Db().ExecSql("Alter Table PROTAB alter PROTAB_USERPASSWORT type varchar(20)"), db::DbError);
  EXPECT_THROW(Db().ExecSql("Alter Table PROTAB alter column PROTAB_NUMMER type varchar(20)"), db::DbError);
  EXPECT_EQ(Describe("PROTAB").fields[1].size, 128);
  if (Firebird()) {
    const auto collation = Db().PrepareStatement(
        "SELECT C.RDB$COLLATION_NAME FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
        "RF.RDB$FIELD_SOURCE JOIN RDB$COLLATIONS C ON C.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, "
        "F.RDB$COLLATION_ID) AND C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID WHERE RF.RDB$RELATION_NAME = "
        "'PROTAB' AND RF.RDB$FIELD_NAME = 'PROTAB_USERPASSWORT'");
    ASSERT_TRUE(collation->Step());
    EXPECT_EQ(kvlib::structure::Upper(collation->Column(0).AsText()).substr(0, 8), "PXW_INTL");
  }
}

namespace {

class UpdateEdges : public updatetest::UpdateFixture {
protected:
  // A table of the test with the given fields (the first the primary key) and one row.
  void MakeTable(const std::string& table, const std::vector<db::FieldDef>& fields) {
    db::TableDef def;
    def.name = table;
    def.fields = fields;
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {fields.front().name};
    def.indexes = {primary};
    Db().CreateTable(def);
    Db().ExecSql("INSERT INTO " + table + " (" + fields.front().name + ") VALUES (1)");
  }
};

// One walk meets every case on a table of its own; each case names the message it must give
// (empty: none) and the fields its table must have afterwards (empty: no table).
TEST_P(UpdateEdges, DescriptionsTheWalkMustNotUseLeaveTheirTablesAlone) {
  const db::FieldDef nr{"NR", db::ftInteger}, name{"NAME", db::ftString, 20}, alt{"ALT", db::ftString, 5};
  const std::string twoLines = "NR Integer\r\nNAME varchar(20)\r\n";
  struct Case {
    const char* dataFile;
    const char* table;
    bool tableBefore;
    const char* rowName;  // nullptr: no row
    std::string description;
    const char* message;
    Lines fieldsAfter;
  };
  const Case cases[] = {
      {"ROVAZAD_DATEI", "FA_DATEI", true, nullptr, "", "Auftragskartei) (Tabelle FA_DATEI) fehlt der Eintrag",
       {"NR", "NAME", "ALT"}},
      {"ROVAZADPOS_DATEI", "FA_POS", true, "ROVAZADPOS_DATEIX", twoLines, "(Tabelle FA_POS) fehlt der Eintrag",
       {"NR", "NAME", "ALT"}},
      {"BESTELL_DATEI", "BE_DATEI", true, "BESTELL_DATEI", "", "(Tabelle BE_DATEI) in Database.db ist leer",
       {"NR", "NAME", "ALT"}},
      {"BESTELLPOS_DATEI", "BE_POS", true, "BESTELLPOS_DATEI", "NR Integer\r\nNAME Money\r\n",
       "(Tabelle BE_POS) in Database.db enth\xE4lt die ung\xFCltige Zeile \"NAME Money\"", {"NR", "NAME", "ALT"}},
      {"LIEFERANTEN_DATEI", "LI_DATEI", true, "LIEFERANTEN_DATEI", "NR Integer\r\nNAME\r\n",
       "ung\xFCltige Zeile \"NAME\"", {"NR", "NAME", "ALT"}},
      {"KUNDEN_DATEI", "KU_DATEI", true, "KUNDEN_DATEI", "nr Integer\r\nname varchar(40)\r\nAlt Date\r\n", "",
       {"NR", "NAME", "ALT"}},
      {"ANFRAGE_DATEI", "AN_DATEI", false, nullptr, "", "(Tabelle AN_DATEI) fehlt der Eintrag", {}},
      {"LAGER_DATEI", "LA_DATEI", false, "LAGER_DATEI", twoLines, "", {"NR", "NAME"}},
  };
  for (const Case& c : cases) {
    if (c.tableBefore) MakeTable(c.table, {nr, name, alt});
    if (c.rowName) AddRow(c.rowName, 0, c.description, c.description);
  }
  // A field outside the type map, and a table another workstation holds.
  MakeTable("SE_DATEI", {nr, {"BILD", db::ftBytes, 10}});
  AddRow("SERIEN_DATEI", 1, twoLines, twoLines);
  MakeTable("PROTAB", {nr, alt});
  AddRow("PROTAB_DATEI", 1, twoLines, twoLines);
  const std::unique_ptr<db::Session> other = NewSession();
  db::TableCursor held(*other, "TESTDB", "PROTAB");
  held.SetExclusive(true);
  held.Open();

  const kvtest::ProgramRun run = Update();
  EXPECT_EQ(run.status, 0) << run.errors;
  held.Close();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    if (*c.message) {
      EXPECT_TRUE(HasMessage(run, c.message)) << run.output;
    }
    if (c.fieldsAfter.empty()) {
      EXPECT_FALSE(Exists(c.table));
      continue;
    }
    EXPECT_EQ(FieldNames(Describe(c.table)), c.fieldsAfter);
  }
  EXPECT_TRUE(HasMessage(run, "Die Tabelle SE_DATEI (Interessentenkartei) hat das Feld BILD eines unbekannten Typs."))
      << run.output;
  EXPECT_EQ(FieldNames(Describe("SE_DATEI")), (Lines{"NR", "BILD"}));
  EXPECT_TRUE(HasMessage(run, "Die Tabelle PROTAB (Programmkartei) kann nicht ge\xF6" "ffnet werden")) << run.output;
  EXPECT_EQ(FieldNames(Describe("PROTAB")), (Lines{"NR", "ALT"}));
  EXPECT_EQ(CountRows("PROTAB"), 1);
  // Key count 0: the primary key still names the first field, and no index follows.
  const db::TableDef lager = Describe("LA_DATEI");
  ASSERT_NE(lager.PrimaryIndex(), nullptr);
  EXPECT_EQ(lager.PrimaryIndex()->fields, Lines{"NR"});
  EXPECT_EQ(lager.FindIndex("NR"), nullptr);
  EXPECT_TRUE(HasMessage(run, updatetest::kClosing));
}

// A column name is an ASCII letter, then letters, digits and "_", 31 characters at most, as
// Firebird takes it; a description with any other name leaves its table as it was, or
// unmade, and says which table.
TEST_P(UpdateEdges, ColumnNamesOfOtherCharactersOrLongerThan31LeaveTheirTablesAlone) {
  const db::FieldDef nr{"NR", db::ftInteger}, name{"NAME", db::ftString, 20};
  const std::string longest(31, 'L'), tooLong(32, 'L');
  struct Case {
    const char* dataFile;
    const char* table;
    bool tableBefore;
    std::string badLine;  // empty: the description is sound
    Lines fieldsAfter;    // empty: no table
  };
  const Case cases[] = {
      {"ROVAZAD_DATEI", "FA_DATEI", true, "NEU\x01X Integer", {"NR", "NAME"}},
      {"ROVAZADPOS_DATEI", "FA_POS", true, "NEU\tX Integer", {"NR", "NAME"}},
      {"BESTELL_DATEI", "BE_DATEI", true, " NEU Integer", {"NR", "NAME"}},
      {"BESTELLPOS_DATEI", "BE_POS", true, tooLong + " Integer", {"NR", "NAME"}},
      {"LIEFERANTEN_DATEI", "LI_DATEI", true, "1NEU Integer", {"NR", "NAME"}},
      {"KUNDEN_DATEI", "KU_DATEI", true, "_NEU Integer", {"NR", "NAME"}},
      {"SERIEN_DATEI", "SE_DATEI", true, "NEU\xC4 Integer", {"NR", "NAME"}},
      {"ANFRAGE_DATEI", "AN_DATEI", false, "NEU\x7F Integer", {}},
      {"ANFRAGEPOS_DATEI", "AN_POS", true, "", {"NR", "NAME", longest}},
      {"LAGER_DATEI", "LA_DATEI", false, "", {"NR", "NAME", longest}},
  };
  for (const Case& c : cases) {
    if (c.tableBefore) MakeTable(c.table, {nr, name});
    const std::string description =
        "NR Integer\r\nNAME varchar(20)\r\n" + (c.badLine.empty() ? longest + " Integer" : c.badLine) + "\r\n";
    AddRow(c.dataFile, 1, description, description);
  }
  const kvtest::ProgramRun run = Update();
  EXPECT_EQ(run.status, 0) << run.errors;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    if (!c.badLine.empty()) {
      EXPECT_TRUE(HasMessage(run, "(Tabelle " + std::string(c.table) + ") in Database.db enth\xE4lt die ung\xFCltige Zeile \"" +
                                      c.badLine + "\"."))
          << run.output;
    }
    if (c.fieldsAfter.empty()) {
      EXPECT_FALSE(Exists(c.table));
      continue;
    }
    EXPECT_EQ(FieldNames(Describe(c.table)), c.fieldsAfter);
  }
}

// A row whose name another row's name begins with: the search by key finds it as one of
// several, yet its own description is the one the table gets, whichever table came before.
TEST_P(UpdateEdges, EachTableTakesTheDescriptionOfItsOwnRowWhateverRowsFollowIt) {
  const db::FieldDef nr{"NR", db::ftInteger};
  struct Case {
    const char* dataFile;
    const char* table;
    Lines rows;  // each row's name; the row of that name gets the column OWN, the others OTHER1, OTHER2...
    Lines fieldsAfter;
  };
  const Case cases[] = {
      {"KONZEPT_DATEI", "KO_DATEI", {"KONZEPT_DATEI", "KONZEPT_DATEI_ALT"}, {"NR", "KO_OWN"}},
      {"RABATT_DATEI", "RB_DATEI", {"RABATT_DATEI"}, {"NR", "RB_OWN"}},
      {"FIBU_DATEI", "FI_DATEI", {"fibu_dateien", "FIBU_DATEI", "FIBU_DATEIX"}, {"NR", "FI_OWN"}},
      {"EINGANG_DATEI", "ER_DATEI", {"EINGANG_DATEI"}, {"NR", "ER_OWN"}},
      {"GUTSCHRIFT_DATEI", "GU_DATEI", {"GUTSCHRIFT_DATEI", "Gutschrift_Datei2"}, {"NR", "GU_OWN"}},
  };
  for (const Case& c : cases) {
    MakeTable(c.table, {nr});
    const std::string prefix = std::string(c.table).substr(0, 2);
    int other = 0;
    for (const std::string& row : c.rows) {
      const std::string column = prefix + (row == c.dataFile ? "_OWN" : "_OTHER" + std::to_string(++other));
      const std::string description = "NR Integer\r\n" + column + " varchar(10)\r\n";
      AddRow(row, 1, description, description);
    }
  }
  const kvtest::ProgramRun run = Update();
  EXPECT_EQ(run.status, 0) << run.errors;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(FieldNames(Describe(c.table)), c.fieldsAfter);
  }
}

TEST_P(UpdateEdges, ADatabaseKindOfNeitherSortStopsBeforeTheFirstTable) {
  AddRow("LAGER_DATEI", 1, "NR Integer\r\n", "NR Integer\r\n");
  WriteIni("DATABASE=ORACLE\r\n");
  const kvtest::ProgramRun run = Update();
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(Messages(run.output),
            Lines{"message Information: Die Datenbankart \"ORACLE\" der TOV.INI ist weder NOSQL noch SQL. Es wird "
                  "keine Datei gepr\xFC" "ft. -> OK"});
  EXPECT_FALSE(Exists("LA_DATEI"));
}

// The installation's C:\TOVDATEN\TOV.INI (C: a directory of the run-time's settings) and
// the working directory's: the working directory's, when there is one, stands for the other
// whole, so a key only the installation's names is not read. The key here is the database
// kind: one of neither sort stops the update before its first table.
TEST_P(UpdateEdges, TheWorkingDirectorysTovIniReplacesTheInstallationsWhole) {
  struct Case {
    const char* name;
    const char* shared;  // nullptr: no C:\TOVDATEN\TOV.INI
    const char* local;   // nullptr: none in the working directory
    bool stops;
  };
  const Case cases[] = {
      {"installation's only", "DATABASE=ORACLE\r\n", nullptr, true},
      {"installation's only, a sound kind", "", nullptr, false},
      {"working directory's only", nullptr, "DATABASE=ORACLE\r\n", true},
      {"both, only the working directory's names it", "", "DATABASE=ORACLE\r\n", true},
      {"both, only the installation's names it", "DATABASE=ORACLE\r\n", "", false},
  };
  std::ofstream(dir + "/kvwin32.cfg") << "[DRIVES]\nC=laufwerk-c\n";
  std::filesystem::create_directories(dir + "/laufwerk-c/tovdaten");
  const std::string sharedIni = dir + "/laufwerk-c/tovdaten/tov.ini";
  AddRow("LAGER_DATEI", 1, "NR Integer\r\n", "NR Integer\r\n");
  const Lines stopped{"message Information: Die Datenbankart \"ORACLE\" der TOV.INI ist weder NOSQL noch SQL. Es "
                      "wird keine Datei gepr\xFC" "ft. -> OK"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(sharedIni);
    std::filesystem::remove(workDir + "/TOV.INI");
    if (c.shared) WriteIniAt(sharedIni, c.shared);
    if (c.local) WriteIni(c.local);
    if (Exists("LA_DATEI")) Db().DropTable("LA_DATEI");
    const kvtest::ProgramRun run = Update();
    EXPECT_EQ(run.status, 0) << run.errors << run.output;
    if (c.stops) {
      EXPECT_EQ(Messages(run.output), stopped) << run.output;
      EXPECT_FALSE(Exists("LA_DATEI"));
    } else {
      EXPECT_FALSE(HasMessage(run, "ORACLE")) << run.output;
      EXPECT_TRUE(Exists("LA_DATEI")) << run.output;
    }
  }
}

// Bytes of every value, NUL and line ends among them, before the lines that count.
TEST_P(UpdateEdges, ATovIniOfAnyBytesIsReadLineByLine) {
  AddRow("LAGER_DATEI", 1, "NR Integer\r\n", "NR Integer\r\n");
  std::string junk;
  for (int i = 0; i < 256; ++i) junk += static_cast<char>(i);
  junk += "\r\nMANDANT=\xFF\x01\r\nALIASSHARE=\r\nDATABASE=";
  WriteIni(junk + "\r\nALIASSHARE=testdb\r\nDATABASE=" + Kind() + "\r\n");
  const kvtest::ProgramRun run = Update();
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << run.errors;
  EXPECT_TRUE(Exists("LA_DATEI")) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Sqlite, UpdateEdges, ::testing::Values(std::string("sqlite")), datatest::DriverName);

using UpdateDictionary = updatetest::UpdateFixture;

// The delivered rows on both drivers: the installation step, then the update makes every
// walked table of the dictionary with its key and indexes, every table the dictionary defines
// opens, and a second update finds nothing to do.
TEST_P(UpdateDictionary, TheInstallationStepAndTheUpdateMakeTheDictionarysTables) {
  std::ifstream in(KV_DATABASE_ROWS, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::vector<kv::install::TableEntry> entries = kv::install::ReadTableEntries(text.str());
  Db().DropTable("Database");
  kv::install::Install(*session, entries, {"TESTDB", "TESTDB", "TESTDB"});
  const kvtest::ProgramRun run = Update();
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(Messages(run.output), Lines{"message Information: " + std::string(updatetest::kClosing) + " -> OK"})
      << run.output;
  int walked = 0;
  for (const kv::install::TableEntry& entry : entries) {
    if (!entry.row) continue;
    ++walked;
    SCOPED_TRACE(entry.table);
    ASSERT_TRUE(Exists(entry.table));
    const db::TableDef def = Describe(entry.table);
    Lines names;
    for (const std::string& line : entry.lines) names.push_back(kvlib::structure::LineName(line));
    EXPECT_EQ(FieldNames(def), names);
    for (const std::string& key : kvlib::structure::KeyNames(entry.lines, entry.keyCount)) {
      const db::IndexDef* index = def.FindIndex(key);
      ASSERT_NE(index, nullptr) << key;
      EXPECT_EQ(index->unique, kvlib::structure::UniqueKeyField(key)) << key;
    }
  }
  EXPECT_EQ(walked, 24);
  // Those of the installation step too: all 28, each with as many fields as its entry.
  int opened = 0;
  for (const kv::install::TableEntry& entry : entries) {
    SCOPED_TRACE(entry.table);
    db::TableCursor cursor(*session, "TESTDB", kvlib::structure::TableWithoutExtension(entry.table));
    ASSERT_NO_THROW(cursor.Open());
    EXPECT_EQ(cursor.Def().fields.size(), entry.lines.size());
    ++opened;
  }
  EXPECT_EQ(opened, 28);
  const kvtest::ProgramRun again = Update();
  EXPECT_EQ(again.status, 0) << again.errors;
  EXPECT_EQ(Messages(again.output), Lines{}) << again.output;
}

// An older RB_DATEI whose key held 30 characters: the update widens the key to the
// dictionary's 33 and keeps the rows, so the bill-of-materials row of two numbers of 15
// characters each is stored and read back whole.
TEST_P(UpdateDictionary, TheDiscountKeyIsWidenedForTwoNumbersOfFifteenCharacters) {
  std::ifstream in(KV_DATABASE_ROWS, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::vector<kv::install::TableEntry> entries = kv::install::ReadTableEntries(text.str());
  Db().DropTable("Database");
  db::TableDef old;
  old.name = "RB_DATEI";
  old.fields = {{"RB_SCHLUESSEL", db::ftString, 30}, {"RB_WARENGRUPPE", db::ftString, 15},
                {"RB_ARTIKELNUMMER", db::ftString, 15}, {"RB_RABATTTYP", db::ftString, 2}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"RB_SCHLUESSEL"};
  old.indexes = {primary};
  Db().CreateTable(old);
  Db().ExecSql("INSERT INTO RB_DATEI (RB_SCHLUESSEL, RB_WARENGRUPPE, RB_ARTIKELNUMMER, RB_RABATTTYP) VALUES "
               "('>4711.A-12<', '4711', 'A-12', 'AS')");
  kv::install::Install(*session, entries, {"TESTDB", "TESTDB", "TESTDB"});
  const kvtest::ProgramRun run = Update();
  EXPECT_EQ(run.status, 0) << run.errors;
  const db::TableDef after = Describe("RB_DATEI");
  ASSERT_FALSE(after.fields.empty());
  EXPECT_EQ(kvlib::structure::Upper(after.fields[0].name), "RB_SCHLUESSEL");
  EXPECT_EQ(after.fields[0].size, 33);
  const std::string article(15, 'A'), component(15, 'B');
  const std::string key = ">" + article + "." + component + "<";
  ASSERT_EQ(key.size(), 33u);
  Db().ExecSql("INSERT INTO RB_DATEI (RB_SCHLUESSEL, RB_WARENGRUPPE, RB_ARTIKELNUMMER, RB_RABATTTYP) VALUES (?, ?, ?, 'AS')",
               {db::Value::Text(key), db::Value::Text(article), db::Value::Text(component)});
  db::TableCursor cursor(*session, "TESTDB", "RB_DATEI");
  cursor.Open();
  Lines keys;
  for (cursor.First(); !cursor.Eof(); cursor.Next()) keys.push_back(cursor.FieldByName("RB_SCHLUESSEL").AsText());
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (Lines{">4711.A-12<", key}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, UpdateDictionary, ::testing::ValuesIn(datatest::DriverNames()),
                         datatest::DriverName);

}  // namespace
