// The installation step before the first database update: the table rows written from the
// data dictionary at build time, and their loading into a fresh database on each driver.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/QueryCursor.h"
#include "install/Install.h"
#include "platform/db/TestAlias.h"

namespace {

using kv::install::Install;
using kv::install::InstallError;
using kv::install::ReadTableEntries;
using kv::install::TableEntry;

// Reads in binary mode so that line ends reach the comparison unchanged. A file that can't be
// opened yields an empty string, not an error.
std::string InstallFileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<TableEntry> DeliveredEntries() { return ReadTableEntries(InstallFileText(KV_DATABASE_ROWS)); }

// The result refers into the caller's vector, which must outlive it. An unknown name throws,
// ending the test rather than handing back some other entry.
const TableEntry& EntryOf(const std::vector<TableEntry>& entries, const std::string& dataFile) {
  for (const TableEntry& entry : entries)
    if (entry.dataFile == dataFile) return entry;
  throw std::runtime_error("no entry " + dataFile);
}

TEST(DatabaseRows, GeneratedFromTheDictionaryEqualTheCheckedInFile) {
  const std::string generated = InstallFileText(KV_DATABASE_ROWS);
  // Two unreadable files would both read as empty and compare equal, so the generated text is
  // first required to have content.
  ASSERT_FALSE(generated.empty());
  EXPECT_EQ(generated, InstallFileText(KV_DATABASE_EXPECTED));
}

TEST(DatabaseRows, HoldTheWalkedFilesAsRowsAndTheOthersAsTables) {
  const std::vector<TableEntry> entries = DeliveredEntries();
  int rows = 0;
  // Counts the entries marked as rows: 24 of the 28, which leaves 4 as tables only. The
  // installation test below finds the same 24 in the Database table.
  for (const TableEntry& entry : entries) rows += entry.row ? 1 : 0;
  EXPECT_EQ(rows, 24);
  EXPECT_EQ(entries.size(), 28u);
  struct Case {
    const char* dataFile;
    int keys;
    std::size_t fields;
    const char* first;
    const char* table;
    const char* alias;
  };
  // Table names are expected exactly as described, including lower case as in "plz" and an
  // extension as in "PR_STATI.db". Each field line is a name, a blank and a type.
  const Case cases[] = {
      {"ROVAZAD_DATEI", 3, 104, "FA_D_NUMMER Integer", "FA_DATEI", "TOVDATEN"},
      {"PROTAB_DATEI", 2, 97, "PROTAB_NUMMER Integer", "PROTAB", "TOVDATEN"},
      {"KUNDEN_DATEI", 2, 89, "KU_D_NUMMER Integer", "KU_DATEI", "TOVDATEN"},
      {"PLZ_DATEI", 2, 5, "PLZ_POSTLEITZAHL varchar(10)", "plz", "TOVDATEN"},
      {"STATISTIK_DATEI", 3, 16, "ST_D_INDEXZAHL Integer", "PR_STATI.db", "TOVLOKAL"},
      {"DATABASE_DATEI", 1, 5, "DB_D_DATEINAME varchar(25)", "Database.db", "TOVDATEN"},
      {"KUNDENLOGO_DATEI", 1, 4, "KU_D_LOGONUMMER Integer", "KU_LOGO", "TOVDATEN"},
  };
  for (const Case& c : cases) {
    const TableEntry& entry = EntryOf(entries, c.dataFile);
    EXPECT_EQ(entry.keyCount, c.keys) << c.dataFile;
    EXPECT_EQ(entry.lines.size(), c.fields) << c.dataFile;
    EXPECT_EQ(entry.lines.front(), c.first) << c.dataFile;
    EXPECT_EQ(entry.table, c.table) << c.dataFile;
    EXPECT_EQ(entry.alias, c.alias) << c.dataFile;
  }
  const TableEntry& protab = EntryOf(entries, "PROTAB_DATEI");
  // The whole line is searched for, so a changed length fails as well as a missing field.
  EXPECT_NE(std::find(protab.lines.begin(), protab.lines.end(), "PROTAB_USERPASSWORT varchar(128)"), protab.lines.end());
}

TEST(DatabaseRows, MalformedEntriesAreRefusedNamingTheLineOrTable) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"Zeile X_DATEI drei X_DATEI TOVDATEN\nX_A Integer\n", "Tabellenbeschreibung Zeile 1"},
      {"# Kopf\nReihe X_DATEI 1 X_DATEI TOVDATEN\n", "Tabellenbeschreibung Zeile 2"},
      {"Tabelle X_DATEI 1 X_DATEI TOVDATEN\nX_A Quatsch\n", "Tabelle X_DATEI: Feldbeschreibung \"X_A Quatsch\""},
      {"Tabelle X_DATEI 1 X_DATEI TOVDATEN\nX_A\n", "Tabelle X_DATEI: Feldbeschreibung \"X_A\""},
      {"Tabelle X_DATEI 1 X_DATEI TOVDATEN\n Integer\n", "Tabelle X_DATEI: Feldbeschreibung \" Integer\""},
  };
  for (const Case& c : cases) {
    try {
      // Reading and converting share one try block, so a case passes whichever of the two steps
      // refuses it. The definition itself is not needed.
      for (const TableEntry& entry : ReadTableEntries(c.text)) (void)kv::install::TableDefOf(entry);
      // Reached only when neither step threw.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const InstallError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Runs each test against a database of its own for the driver named by the parameter. The alias is
// set up first, since the session opens the database through it.
class InstallOnEachDriver : public ::testing::TestWithParam<std::string>, protected dbtest::TestAlias {
protected:
  void SetUp() override {
    SetUpAlias(GetParam(), "kvinstall-");
    // Alias setup may skip the test or fail; the session then stays null, which TearDown can still
    // reset.
    if (IsSkipped() || HasFatalFailure()) return;
    session = NewSession();
  }
  void TearDown() override {
    // The session goes before the alias it works on is taken down.
    session.reset();
    TearDownAlias();
  }
  db::Database& Db() { return session->OpenDatabase("TESTDB"); }
  // Returns each record as one string with its fields joined by "|". Null becomes empty, and a
  // value without text is read as an integer, giving for example "PROTAB_DATEI|2".
  std::vector<std::string> Rows(const std::string& sql) {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql(sql);
    cursor.Open();
    std::vector<std::string> rows;
    for (; !cursor.Eof(); cursor.Next()) {
      std::string row;
      for (int i = 0; i < cursor.FieldCount(); ++i)
        row += (i ? "|" : "") + (cursor.Field(i).IsNull() ? std::string() : cursor.Field(i).AsText().empty()
                                                                               ? std::to_string(cursor.Field(i).AsInt())
                                                                               : cursor.Field(i).AsText());
      rows.push_back(row);
    }
    return rows;
  }

  // All three aliases lead to the one test database, so tables described for TOVDATEN and for
  // TOVLOKAL both end up there.
  const kv::install::Aliases aliases{"TESTDB", "TESTDB", "TESTDB"};
  std::unique_ptr<db::Session> session;
};

TEST_P(InstallOnEachDriver, CreatesTheLeftOutTablesWithKeysAndLoadsTheRowsOnce) {
  const std::vector<TableEntry> entries = DeliveredEntries();
  // Install returns the tables it created as alias:table, in order and without extension:
  // "PR_STATI.db" is reported as "TESTDB:PR_STATI".
  const std::vector<std::string> created = Install(*session, entries, aliases);
  EXPECT_EQ(created, (std::vector<std::string>{"TESTDB:PR_STATI", "TESTDB:PR_Feld", "TESTDB:Database", "TESTDB:AK_LOGO",
                                               "TESTDB:KO_LOGO", "TESTDB:KU_LOGO"}));
  struct Keys {
    const char* table;
    std::vector<std::string> primary;
  };
  const Keys keys[] = {{"PR_STATI", {"ST_D_INDEXZAHL", "ST_D_ALPHA1", "ST_D_NUM1"}},
                       {"PR_Feld", {"PR_FELDINDEX", "PR_ALPHAINDEX"}},
                       {"Database", {"DB_D_DATEINAME"}},
                       {"KU_LOGO", {"KU_D_LOGONUMMER"}}};
  for (const Keys& k : keys) {
    const db::TableDef def = Db().DescribeTable(k.table);
    // Must stop the test here, because the pointer is dereferenced just below.
    ASSERT_NE(def.PrimaryIndex(), nullptr) << k.table;
    std::vector<std::string> primary;
    for (const std::string& field : def.PrimaryIndex()->fields) primary.push_back(field);
    EXPECT_EQ(primary, k.primary) << k.table;
    // Beyond the joint primary key, each key field must also be found as an index under its own
    // name.
    for (const std::string& field : k.primary) EXPECT_NE(def.FindIndex(field), nullptr) << k.table << " " << field;
  }
  // The sorting fixes the order, so the same query can be compared row for row after the second
  // run.
  const std::vector<std::string> rows =
      Rows("SELECT DB_D_DATEINAME, DB_D_KEYANZAHL FROM Database ORDER BY DB_D_DATEINAME");
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_NE(std::find(rows.begin(), rows.end(), "ANFRAGE_DATEI|1"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "PROTAB_DATEI|2"), rows.end());
  const std::vector<std::string> protab =
      Rows("SELECT DB_D_STRUKTUR_SQL FROM Database WHERE DB_D_DATEINAME = 'PROTAB_DATEI'");
  ASSERT_EQ(protab.size(), 1u);
  // The structure is stored as field lines joined by CR LF. The 46 characters are 21 for the first
  // line, 2 for the line end and 23 for the next field's name.
  EXPECT_EQ(protab[0].substr(0, 46), "PROTAB_NUMMER Integer\r\nPROTAB_USERBENUTZERNAME");

  // A second run keeps every table and leaves the same rows.
  EXPECT_TRUE(Install(*session, entries, aliases).empty());
  EXPECT_EQ(Rows("SELECT DB_D_DATEINAME, DB_D_KEYANZAHL FROM Database ORDER BY DB_D_DATEINAME"), rows);
}

TEST_P(InstallOnEachDriver, ABadDescriptionChangesNothing) {
  std::vector<TableEntry> entries = DeliveredEntries();
  // Spoiling the last entry leaves 27 good ones before it, so the empty table list afterwards
  // shows that none of those was left behind either.
  entries.back().lines.push_back("KU_D_NEU Quatsch");
  EXPECT_THROW(Install(*session, entries, aliases), InstallError);
  EXPECT_TRUE(Db().TableNames().empty());
}

// Each test runs once per driver, and the driver's name becomes the suffix of the test name, so a
// new value must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, InstallOnEachDriver, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return info.param; });

}  // namespace
