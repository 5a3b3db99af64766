// The PROTAB calls of the shared library as a program makes them: the test program "protab"
// (kvprotab) on the common data dictionary, run by the test driver on alias TOVDATEN, once on
// SQLite and once on the Firebird test server, for both database kinds of v_database. The
// test reads the table back through a session of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdlib.h>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/QueryCursor.h"
#include "install/Install.h"
#include "jet/FormOutline.h"
#include "platform/db/TestAlias.h"
#include "support/ProgramRun.h"

namespace {

std::string ProtabFileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Kind {
  const char* driver;
  const char* database;  // v_database
};

class ProtabCalls : public ::testing::TestWithParam<Kind>, protected dbtest::TestAlias {
protected:
  void SetUp() override {
    SetUpAlias(GetParam().driver, "kvprotab-");
    if (IsSkipped() || HasFatalFailure()) return;
    session = NewSession();
    for (const auto& entry : kv::install::ReadTableEntries(ProtabFileText(KV_DATABASE_ROWS)))
      if (entry.dataFile == "PROTAB_DATEI") Db().CreateTable(kv::install::TableDefOf(entry));
    // The program's alias TOVDATEN is this test's database.
    const db::AliasDef& alias = *config.FindAlias("TESTDB");
    std::string text = "[TOVDATEN]\nDRIVER=" + alias.driver + "\n";
    for (const auto& [key, value] : alias.params) text += key + "=" + value + "\n";
    configFile = dir + "/kvdb.cfg";
    std::ofstream(configFile, std::ios::binary) << text;
  }
  void TearDown() override {
    session.reset();
    TearDownAlias();
  }

  db::Database& Db() { return session->OpenDatabase("TESTDB"); }

  void AddRow(int n, int counter, const std::string& area, const std::string& switches = "") {
    Db().ExecSql(
        "INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_BEREICHSKENNUNG, PROTAB_EINSTELLUNGEN, "
        "PROTAB_BANKNAME, PROTAB_USERNAME) VALUES (?, ?, ?, ?, ?, ?)",
        {db::Value::Int(n), db::Value::Int(counter), db::Value::Text(area), db::Value::Text(switches),
         db::Value::Text("Bank " + area), db::Value::Text("User " + area)});
  }

  // "n|counter|area|switches|bank|user" of every row, by number.
  std::vector<std::string> Rows() {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql(
        "SELECT PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_BEREICHSKENNUNG, PROTAB_EINSTELLUNGEN, PROTAB_BANKNAME, "
        "PROTAB_USERNAME FROM PROTAB ORDER BY PROTAB_NUMMER");
    cursor.Open();
    std::vector<std::string> rows;
    for (; !cursor.Eof(); cursor.Next())
      rows.push_back(std::to_string(cursor.Field(0).AsInt()) + "|" + std::to_string(cursor.Field(1).AsInt()) + "|" +
                     cursor.Field(2).AsText() + "|" + cursor.Field(3).AsText() + "|" + cursor.Field(4).AsText() + "|" +
                     cursor.Field(5).AsText());
    return rows;
  }

  kvtest::ProgramRun Run(const std::string& script, int timeoutSeconds = kvtest::RunOptions{}.timeoutSeconds) {
    kvtest::RunOptions options;
    options.timeoutSeconds = timeoutSeconds;
    options.environment = {{"KV_ENGINE_CONFIG", configFile}};
    if (!ServerPassword().empty()) {
      options.environment.emplace_back("KV_TEST_USER", config.FindAlias("TESTDB")->Param("USER NAME"));
      options.environment.emplace_back("KV_TEST_PASSWORD", ServerPassword());
    }
    return kvtest::RunProgram(KV_PROTAB, std::string("set var v_database ") + GetParam().database + "\n" + script,
                              options);
  }

  std::unique_ptr<db::Session> session;
  std::string configFile;
};

// The number does not depend on the database kind: once per driver. Its thousand commits
// go to a directory in memory where there is one, not to the disk's flushes.
class ProtabNumbers : public ProtabCalls {
protected:
  void SetUp() override {
    if (std::filesystem::is_directory("/dev/shm")) {
      const char* tmp = std::getenv("TMPDIR");
      m_tmp = tmp != nullptr ? tmp : "";
      m_tmpSet = tmp != nullptr;
      setenv("TMPDIR", "/dev/shm", 1);
    }
    ProtabCalls::SetUp();
  }
  void TearDown() override {
    ProtabCalls::TearDown();
    if (m_tmpSet) setenv("TMPDIR", m_tmp.c_str(), 1);
    else unsetenv("TMPDIR");
  }

private:
  std::string m_tmp;
  bool m_tmpSet = false;
};

TEST_P(ProtabNumbers, TwoProgramsTakingNumbersAtOnceNeverShareOne) {
  AddRow(3, 100, "Auftrag");
  // Every number is a commit and the loser of a conflict waits or tries again: five hundred
  // each keep both programs drawing side by side for most of the run, conflicts included.
  const int each = 500;
  const std::string script = "set var v_zahl1 3\nset var v_zahl2 " + std::to_string(each) +
                             "\nclick protab_main___b_nummern\ndump var v_fenstermemo\n";
  // Each program waits out the other's locks: on a loaded machine that takes minutes.
  const int timeoutSeconds = 900;
  auto first = std::async(std::launch::async, [&] { return Run(script, timeoutSeconds); });
  auto second = std::async(std::launch::async, [&] { return Run(script, timeoutSeconds); });
  std::multiset<int> numbers;
  for (auto* run : {&first, &second}) {
    const kvtest::ProgramRun result = run->get();
    ASSERT_EQ(result.status, 0) << result.errors << result.output;
    const std::string prefix = "var v_fenstermemo = ";
    ASSERT_EQ(result.output.substr(0, prefix.size()), prefix);
    std::string list = result.output.substr(prefix.size());
    for (std::size_t at = 0; (at = list.find("\\n", at)) != std::string::npos;) list.replace(at, 2, " ");
    std::istringstream in(list);
    int count = 0;
    for (int number; in >> number; ++count) numbers.insert(number);
    EXPECT_EQ(count, each);
  }
  const std::size_t all = 2 * static_cast<std::size_t>(each);
  EXPECT_EQ(numbers.size(), all);
  EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), all);  // all distinct
  EXPECT_EQ(*numbers.begin(), 100);
  EXPECT_EQ(*numbers.rbegin(), 99 + 2 * each);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"3|" + std::to_string(100 + 2 * each) + "|Auftrag||Bank Auftrag|User Auftrag"}));
}

TEST_P(ProtabCalls, RowCallsFindOnlyTheirRowAndWriteOnlyThere) {
  AddRow(1, 7, "Kunden");
  AddRow(3, 100, "Auftrag", "NNJ");
  AddRow(5, 0, "System");
  struct Step {
    const char* steps;
    const char* dumps;
    const char* expected;
  };
  const Step steps[] = {
      // Row 3 read; protab_nummer back at 1, the rest of the buffer from row 3.
      {"set var protab_nummer 1\nset var v_zahl1 3\nclick protab_main___b_lesen\n",
       "dump var v_wahl\ndump var protab_nummer\ndump var PROTAB_BEREICHSKENNUNG\n",
       "var v_wahl = Wahr\nvar protab_nummer = 1\nvar PROTAB_BEREICHSKENNUNG = Auftrag\n"},
      // Row 3 read as the program's own: protab_nummer stays 3.
      {"set var protab_nummer 1\nset var PROTAB_BEREICHSKENNUNG x\nset var v_zahl1 3\nclick protab_main___b_eigen\n",
       "dump var v_wahl\ndump var protab_nummer\ndump var PROTAB_BEREICHSKENNUNG\n",
       "var v_wahl = Wahr\nvar protab_nummer = 3\nvar PROTAB_BEREICHSKENNUNG = Auftrag\n"},
      {"set var PROTAB_BEREICHSKENNUNG y\nset var v_zahl1 4\nclick protab_main___b_eigen\n",
       "dump var v_wahl\ndump var PROTAB_BEREICHSKENNUNG\n", "var v_wahl = Falsch\nvar PROTAB_BEREICHSKENNUNG = y\n"},
      {"set var PROTAB_BEREICHSKENNUNG Auftrag\n", "", ""},
      // Row 4 is missing: its neighbours are not taken for it.
      {"set var v_zahl1 4\nclick protab_main___b_lesen\n", "dump var v_wahl\ndump var PROTAB_BEREICHSKENNUNG\n",
       "var v_wahl = Falsch\nvar PROTAB_BEREICHSKENNUNG = Auftrag\n"},
      {"set var v_zahl1 4\nclick protab_main___b_schreiben\n", "dump var v_wahl\n", "var v_wahl = Falsch\n"},
      {"set var v_zahl1 4\nclick protab_main___b_nummer\n", "dump var v_alpha1\n",
       "var v_alpha1 = PROTAB: Zeile 4 fehlt, keine Nummer vergeben\n"},
      // Switches: "NNJ" has position 3 on; row 5's empty field is all off and stored as 150 "N".
      {"set var v_zahl1 3\nset var v_zahl2 3\nclick protab_main___b_schalter\n", "dump var v_wahl\n",
       "var v_wahl = Wahr\n"},
      {"set var v_zahl1 3\nset var v_zahl2 2\nclick protab_main___b_schalter\n", "dump var v_wahl\n",
       "var v_wahl = Falsch\n"},
      {"set var v_zahl1 5\nset var v_zahl2 1\nclick protab_main___b_schalter\n", "dump var v_wahl\n",
       "var v_wahl = Falsch\n"},
      // Row 3 read (counter 100), a number taken meanwhile (counter 101), the row written
      // back with another area text: the counter stays 101.
      {"set var v_zahl1 3\nclick protab_main___b_lesen\nclick protab_main___b_nummer\n"
       "set var PROTAB_BEREICHSKENNUNG Auftr\xe4ge\nclick protab_main___b_schreiben\n",
       "dump var v_zahl3\ndump var v_wahl\n", "var v_zahl3 = 100\nvar v_wahl = Wahr\n"},
      // Row 1 is customers' area, user 1 and bank 1: the user's name changes, the rest stays.
      {"set var v_zahl1 1\nclick protab_main___b_lesen\nset var PROTAB_USERNAME Meier\n"
       "click protab_main___b_schreiben\n",
       "dump var v_wahl\n", "var v_wahl = Wahr\n"},
  };
  std::string script, expected;
  for (const Step& s : steps) {
    script += std::string(s.steps) + s.dumps;
    expected += s.expected;
  }
  const kvtest::ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|7|Kunden||Bank Kunden|Meier", "3|101|Auftr\xe4ge|NNJ|Bank Auftrag|User Auftrag",
                                              "5|0|System|" + std::string(150, 'N') + "|Bank System|User System"}));
}

// A settings dialog writes the fields it shows: the buffer's other changes, and the counter
// another program moved meanwhile, stay out of the row.
TEST_P(ProtabCalls, NamedFieldsAreWrittenAndTheRowsOtherFieldsStay) {
  AddRow(1, 7, "Kunden", "NNN");
  const kvtest::ProgramRun run = Run(
      "set var v_zahl1 1\nclick protab_main___b_lesen\nset var PROTAB_USERNAME Meier\n"
      "set var PROTAB_BANKNAME Andere Bank\nset var PROTAB_BEREICHSKENNUNG Fremd\nset var PROTAB_EINSTELLUNGEN JNJ\n"
      "click protab_main___b_nummer\nset var protab_nummer 3\n"
      "set var v_alpha2 PROTAB_USERNAME;PROTAB_EINSTELLUNGEN\nclick protab_main___b_felder\ndump var v_wahl\n"
      "dump var protab_nummer\nset var v_zahl1 4\nclick protab_main___b_felder\ndump var v_wahl\n"
      "dump rows TOVDATEN PROTAB\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string answers = "var v_wahl = Wahr\nvar protab_nummer = 3\nvar v_wahl = Falsch\nrows TOVDATEN PROTAB\n";
  ASSERT_EQ(run.output.substr(0, answers.size()), answers) << run.output;
  // The dumped row: the two fields written, the rest as stored.
  const std::string dump = run.output.substr(answers.size());
  const std::size_t header = dump.find('\n');
  ASSERT_NE(header, std::string::npos);
  std::vector<std::string> names, values;
  const auto split = [](const std::string& line, std::vector<std::string>& out) {
    for (std::size_t start = 0;;) {
      const std::size_t bar = line.find('|', start);
      out.push_back(line.substr(start, bar - start));
      if (bar == std::string::npos) return;
      start = bar + 1;
    }
  };
  split(dump.substr(0, header), names);
  split(dump.substr(header + 1, dump.find('\n', header + 1) - header - 1), values);
  ASSERT_EQ(names.size(), values.size()) << dump;
  std::map<std::string, std::string> row;
  for (std::size_t i = 0; i < names.size(); ++i) row[names[i]] = values[i];
  EXPECT_EQ(row["PROTAB_USERNAME"], "Meier");
  EXPECT_EQ(row["PROTAB_EINSTELLUNGEN"], "JNJ");
  EXPECT_EQ(row["PROTAB_BANKNAME"], "Bank Kunden");
  EXPECT_EQ(row["PROTAB_BEREICHSKENNUNG"], "Kunden");
  EXPECT_EQ(row["PROTAB_HAUPTZAEHLER"], "8");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|8|Kunden|JNJ|Bank Kunden|Meier"}));
}

TEST_P(ProtabNumbers, ANumberIsTheCounterAndTheRowGoesUpByOne) {
  AddRow(9, 41, "Angebot");
  const kvtest::ProgramRun run = Run(
      "set var v_zahl1 9\nclick protab_main___b_nummer\ndump var v_zahl3\nclick protab_main___b_nummer\n"
      "dump var v_zahl3\ndump var v_alpha1\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "var v_zahl3 = 41\nvar v_zahl3 = 42\nvar v_alpha1 = \n");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"9|43|Angebot||Bank Angebot|User Angebot"}));
}

// Row 1 as the first login makes it has no counter: its first number is 1 (it was -1). A
// counter at the top of the number field is refused with a message, not wrapped round.
TEST_P(ProtabNumbers, ACounterNeverSetHandsOutOneAndOneAtTheTopIsRefused) {
  Db().ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_USERNAME) VALUES (1, 'Erster')");
  AddRow(9, 2147483647, "Angebot");
  const kvtest::ProgramRun run = Run(
      "set var v_zahl1 1\nclick protab_main___b_nummer\ndump var v_zahl3\nclick protab_main___b_nummer\n"
      "dump var v_zahl3\ndump var v_alpha1\nset var v_zahl1 9\nclick protab_main___b_nummer\ndump var v_alpha1\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string numbers = "var v_zahl3 = 1\nvar v_zahl3 = 2\nvar v_alpha1 = \n";
  ASSERT_EQ(run.output.substr(0, numbers.size()), numbers) << run.output;
  EXPECT_NE(run.output.find("var v_alpha1 = PROTAB: Z\xe4hler der Zeile 9 nicht erh\xe4ltlich"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find(db::kNumberOutOfRange), std::string::npos) << run.output;
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|3||||Erster", "9|2147483647|Angebot||Bank Angebot|User Angebot"}));
}

// Another workstation holding row 9 (its update not yet committed) for a few seconds: the
// program's tries wait it out and hand out the counter that workstation left, not an error;
// inside the caller's transaction as NextNumber's do, and the transaction they leave commits
// that counter plus one.
TEST_P(ProtabNumbers, ANumberWaitsForAWorkstationHoldingTheRow) {
  const char* const takes[] = {"click protab_main___b_nummer\n", "set var v_wahl 1\nclick protab_main___b_nummer_tx\n"};
  for (const char* take : takes) {
    SCOPED_TRACE(take);
    Db().ExecSql("DELETE FROM PROTAB");
    AddRow(9, 41, "Angebot");
    db::Database& db = Db();
    db.StartTransaction(db::Isolation::ReadCommitted);
    db.ExecSql("UPDATE PROTAB SET PROTAB_HAUPTZAEHLER = 50 WHERE PROTAB_NUMMER = 9");
    auto run = std::async(std::launch::async, [&] {
      return Run(std::string("set var v_zahl1 9\n") + take + "dump var v_zahl3\ndump var v_alpha1\n");
    });
    // Long enough for the program to start and meet the held row.
    run.wait_for(std::chrono::seconds(3));
    db.Commit();
    const kvtest::ProgramRun result = run.get();
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, "var v_zahl3 = 50\nvar v_alpha1 = \n");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"9|51|Angebot||Bank Angebot|User Angebot"}));
  }
}

// A number taken inside the caller's transaction stands or falls with it: committed the row
// goes up by one, rolled back the same number is there again for the next.
TEST_P(ProtabNumbers, ANumberInTheCallersTransactionStandsOrFallsWithIt) {
  struct Case {
    const char* commit;
    const char* row;
  };
  const Case cases[] = {{"1", "9|42|Angebot||Bank Angebot|User Angebot"},
                        {"0", "9|41|Angebot||Bank Angebot|User Angebot"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commit);
    Db().ExecSql("DELETE FROM PROTAB");
    AddRow(9, 41, "Angebot");
    const kvtest::ProgramRun run = Run(std::string("set var v_zahl1 9\nset var v_wahl ") + c.commit +
                                       "\nclick protab_main___b_nummer_tx\ndump var v_zahl3\ndump var v_alpha1\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "var v_zahl3 = 41\nvar v_alpha1 = \n");
    EXPECT_EQ(Rows(), (std::vector<std::string>{c.row}));
  }
}

// The fixed column memos of the dictionary written into their data files' visible fields over
// the tables the dictionary's rows make: each data file then shows the memo's columns, in its
// order; a line naming a field the table lacks would have dropped the list for all fields.
class ColumnMemos : public ProtabCalls {
protected:
  void SetUp() override {
    ProtabCalls::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const auto& entry : kv::install::ReadTableEntries(ProtabFileText(KV_DATABASE_ROWS)))
      if (kTables.contains(entry.dataFile)) Db().CreateTable(kv::install::TableDefOf(entry));
  }
  const std::set<std::string> kTables = {"KUNDEN_DATEI",  "LIEFERANTEN_DATEI", "SERIEN_DATEI",
                                         "ARTIKEL_DATEI", "ANFRAGE_DATEI",     "BESTELL_DATEI"};
};

std::vector<std::string> MemoLines(const std::string& name) {
  static const kv::jet::OutlineComponent form =
      kv::jet::ReadFormOutline(ProtabFileText(KV_COMMON_DEFINITIONS));
  for (const kv::jet::OutlineComponent& c : form.children) {
    if (c.name != name) continue;
    const kv::jet::OutlineValue* lines = kv::jet::FindValue(c, "Lines.Strings");
    return lines != nullptr ? lines->items : std::vector<std::string>();
  }
  return {};
}

TEST_P(ColumnMemos, EachDataFileShowsTheColumnsOfItsMemo) {
  struct Case {
    const char* memo;
    const char* dataFile;
    std::size_t columns;
  };
  const Case cases[] = {
      {"KU_MSBF_Suchen", "Kunden_Datei", 8},        {"LI_MSBF_Suchen", "Lieferanten_Datei", 7},
      {"LI_MSBF_Termine", "Lieferanten_Datei", 4},  {"LI_MSBF_Alle", "Lieferanten_Datei", 85},
      {"SE_MSBF_Suchen", "Serien_Datei", 6},        {"AK_MSBF_suchen", "Artikel_Datei", 6},
      {"AN_MSBF_SUCHEN", "Anfrage_Datei", 14},      {"AN_MSBF_KW", "Anfrage_Datei", 8},
      {"BE_MSBF_SUCHEN", "Bestell_Datei", 13},      {"BE_MSBF_KW", "Bestell_Datei", 7},
      {"PR_MSBF_Userliste", "PROTAB_Datei", 3},     {"PR_MSBF_Vertreter", "PROTAB_Datei", 16},
      {"PR_MSBF_Bank", "PROTAB_Datei", 6},
  };
  std::string script;
  for (const Case& c : cases)
    script += std::string("set var v_komponentenname ") + c.memo + "\nset var v_datendatei " + c.dataFile +
              "\nclick protab_main___b_spalten\ndump prop " + c.dataFile + " visiblefields\n";
  const kvtest::ProgramRun run = Run(script);
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  std::istringstream dumps(run.output);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memo);
    std::vector<std::string> expected;
    for (const std::string& line : MemoLines(c.memo))
      if (!line.empty()) expected.push_back(line);
    ASSERT_EQ(expected.size(), c.columns);
    std::string dump;
    ASSERT_TRUE(std::getline(dumps, dump));
    const std::string prefix = std::string("prop ") + c.dataFile + " visiblefields = ";
    ASSERT_EQ(dump.substr(0, prefix.size()), prefix);
    std::vector<std::string> shown;
    std::string rest = dump.substr(prefix.size());
    for (std::size_t at; !rest.empty(); rest.erase(0, at == std::string::npos ? rest.size() : at + 4)) {
      at = rest.find("\\r\\n");
      const std::string line = rest.substr(0, at);
      if (!line.empty()) shown.push_back(line);
    }
    EXPECT_EQ(shown, expected) << dump;
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, ColumnMemos,
                         ::testing::Values(Kind{"sqlite", "NOSQL-PARADOX"}, Kind{"firebird", "NOSQL-PARADOX"}),
                         [](const auto& info) { return std::string(info.param.driver); });

// The dictionary as a running program has it: one name space of fields and variables, whatever
// the case a module writes them in.
class DictionaryInAProgram : public ProtabCalls {};

TEST_P(DictionaryInAProgram, NamesAreFoundWhateverTheirCase) {
  const kvtest::ProgramRun run = Run(
      "set var fa_d_nummer 7\ndump var FA_D_NUMMER\nset var V_ALIAS_METAFILE Meta\ndump var v_alias_metafile\n"
      "set var Protab_Einstellungen JN\ndump var PROTAB_EINSTELLUNGEN\ndump var gefunden\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "var FA_D_NUMMER = 7\nvar v_alias_metafile = Meta\nvar PROTAB_EINSTELLUNGEN = JN\nvar gefunden = Falsch\n");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, DictionaryInAProgram, ::testing::Values(Kind{"sqlite", "NOSQL-PARADOX"}),
                         [](const auto&) { return std::string("sqlite"); });

INSTANTIATE_TEST_SUITE_P(Drivers, ProtabNumbers,
                         ::testing::Values(Kind{"sqlite", "SQL-INTERBASE"}, Kind{"firebird", "SQL-INTERBASE"}),
                         [](const auto& info) { return std::string(info.param.driver); });

INSTANTIATE_TEST_SUITE_P(Kinds, ProtabCalls,
                         ::testing::Values(Kind{"sqlite", "NOSQL-PARADOX"}, Kind{"sqlite", "SQL-INTERBASE"},
                                           Kind{"firebird", "NOSQL-PARADOX"}, Kind{"firebird", "SQL-INTERBASE"}),
                         [](const auto& info) {
                           return std::string(info.param.driver) + "_" + (info.param.database[0] == 'N' ? "NOSQL" : "SQL");
                         });

}  // namespace
