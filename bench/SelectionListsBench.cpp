// The shared library's selection statement and turnover table against the raw work of the
// engine, in the same iteration (PairedPhases.h):
// - the selection dialog's statement of six rows over 10,000 customers, assembled by the
//   condition rules and read to its end, against the same conditions written by hand;
// - the turnover table of 20,000 documents for 1,000 customers: the documents read in the
//   customer's order, summed by the turnover rules and one statistics row written per
//   customer, against the raw select of the documents plus the same inserts.
// SQLite, and Firebird when the test server is reachable (BenchAlias.h).
#include "db/QueryCursor.h"
#include "db/Session.h"
#include "library/lists/TurnoverRules.h"
#include "library/search/ConditionRules.h"

#include "EngineSetup.h"
#include "PairedPhases.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The 20,000 documents spread evenly over the first 1,000 customers, which makes 20 documents for
// each of them.
constexpr int kCustomers = 10000;
constexpr int kDocuments = 20000;
constexpr int kDocumentCustomers = 1000;

// Sets the name and the fields only, so these tables are made without any index definition. The
// field list is taken by value and moved into the definition.
db::TableDef Table(const char* name, std::vector<db::FieldDef> fields) {
  db::TableDef def;
  def.name = name;
  def.fields = std::move(fields);
  return def;
}

// Fills the tables with values computed from the row number, so that each run and each driver
// works on the same rows. PR_STATI stays empty here; the turnover benchmark writes it.
struct SelectionListsSetup : kvbench::EngineSetup {
  explicit SelectionListsSetup(const std::string& driver) : EngineSetup(driver, "selection_lists_bench") {
    db::Database& database = session->OpenDatabase("BENCH");
    database.CreateTable(Table("KU_DATEI", {{"KU_D_NUMMER", db::ftInteger},
                                            {"KU_D_NAME", db::ftString, 35},
                                            {"KU_D_ORT", db::ftString, 35},
                                            {"KU_D_PLZ", db::ftString, 10},
                                            {"KU_D_RABATT", db::ftFloat},
                                            {"KU_D_INFO", db::ftString, 20}}));
    database.CreateTable(Table("FA_DATEI", {{"FA_D_NUMMER", db::ftInteger},
                                            {"FA_D_KUNDENNUMMER", db::ftInteger},
                                            {"FA_D_FORMULARNR", db::ftInteger},
                                            {"FA_D_NAME", db::ftString, 35},
                                            {"FA_D_ORT", db::ftString, 35},
                                            {"FA_D_SUMME", db::ftFloat},
                                            {"FA_D_SKONTOABZUG", db::ftFloat},
                                            {"FA_D_EKSUMME", db::ftFloat}}));
    database.CreateTable(Table("PR_STATI", {{"ST_D_INDEXZAHL", db::ftInteger},
                                            {"ST_D_NUM1", db::ftFloat},
                                            {"ST_D_NUM2", db::ftFloat},
                                            {"ST_D_NUM3", db::ftFloat},
                                            {"ST_D_ZAHL1", db::ftInteger},
                                            {"ST_D_ALPHA2", db::ftString, 50},
                                            {"ST_D_ALPHA5", db::ftString, 50}}));
    database.StartTransaction(db::Isolation::ReadCommitted);
    // The remainders decide what the selection finds: every third customer is in Bonn and the
    // others in Celle, the discount runs from 0 to 19, and even numbers carry "A". The postal
    // codes run from 10001 to 20000, so the selection's range on them excludes nobody.
    for (int i = 1; i <= kCustomers; ++i)
      database.ExecSql("INSERT INTO KU_DATEI VALUES (?, ?, ?, ?, ?, ?)",
                       {db::Value::Int(i), db::Value::Text("Kunde " + std::to_string(i)),
                        db::Value::Text(i % 3 == 0 ? "Bonn" : "Celle"), db::Value::Text(std::to_string(10000 + i % 90000)),
                        db::Value::Float(i % 20), db::Value::Text(i % 2 == 0 ? "A" : "B")});
    // Document 1000 goes to customer 1, document 1001 to customer 2, and so on round. As 1,000 is
    // a multiple of 4, the documents of one customer all share the same remainder by 4: customers
    // 1, 5, 9 and so on have cost 0 in all their documents, the others 60 in each.
    for (int i = 1; i <= kDocuments; ++i)
      database.ExecSql("INSERT INTO FA_DATEI VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       {db::Value::Int(i), db::Value::Int(1 + i % kDocumentCustomers), db::Value::Int(i / kDocumentCustomers % 20),
                        db::Value::Text("Kunde"), db::Value::Text("Ort"), db::Value::Float(100 + i % 50),
                        db::Value::Float(i % 3), db::Value::Float(i % 4 == 0 ? 0 : 60)});
    database.Commit();
    Attach();
  }
};

// The cursor is used again and again, so it is closed before it gets the next statement. The
// record count serves both to compare two statements and as a result the compiler cannot drop.
std::int64_t ReadAll(db::QueryCursor& cursor, const std::string& sql) {
  cursor.Close();
  cursor.SetSql(sql);
  cursor.Open();
  return cursor.RecordCount();
}

// Each line ends with a line break, the last one too; no lines give an empty text.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Six rows as a user fills them: ranges on numbers and texts, begins with, contains, equal.
std::string AssembledSelection() {
  using kvlib::search::SelectionRow;
  // These rows must say the same as kRawSelection below, or the benchmark stops at its check of
  // the counts.
  kvlib::search::Selection selection;
  selection.table = "KU_DATEI";
  // With the flag set, a row uses both values as a range. Without it only the first value counts,
  // and the number before it picks the comparison: 0 equal, 1 begins with, 2 contains. Decimals
  // are written with a comma here, so "1,5" stands against 1.5 in the raw statement.
  const SelectionRow rows[] = {
      {"KU_D_NUMMER", "Zahl", true, 1, "100", "9000"},  {"KU_D_NAME", "alpha", false, 1, "Kunde", ""},
      {"KU_D_ORT", "alpha", false, 0, "Celle", ""},     {"KU_D_RABATT", "num", true, 1, "1,5", "18,5"},
      {"KU_D_PLZ", "alpha", true, 1, "10000", "99999"}, {"KU_D_INFO", "alpha", false, 2, "A", ""}};
  for (const SelectionRow& row : rows) selection.conditions.push_back(kvlib::search::RowCondition(row));
  selection.sortField = "KU_D_NAME";
  return Joined(kvlib::search::SelectionLines(selection));
}

// Customer 122 is found: the number is in range, 122 % 3 is 2 and so the town is Celle, the
// discount is 2, and the even number gives "A". Customer 121 fails on "B", and customer 123 on
// Bonn.
const char* const kRawSelection =
    "SELECT * FROM KU_DATEI WHERE (KU_D_NUMMER >= 100 AND KU_D_NUMMER <= 9000) AND (KU_D_NAME LIKE 'Kunde%') AND "
    "(KU_D_ORT = 'Celle') AND (KU_D_RABATT >= 1.5 AND KU_D_RABATT <= 18.5) AND (KU_D_PLZ >= '10000' AND "
    "KU_D_PLZ <= '99999') AND (KU_D_INFO LIKE '%A%') ORDER BY KU_D_NAME";

// Both phases share one cursor and read the same result, so the ratio shows what assembling the
// statement and its different wording cost.
void BM_SelectionStatement(benchmark::State& state, const std::string& driver) {
  const auto setup = kvbench::SetUpOrSkip<SelectionListsSetup>(state, driver);
  if (!setup) return;
  db::QueryCursor cursor(*setup->session, "BENCH");
  // Compares the number of rows, not their contents, before anything is timed.
  if (ReadAll(cursor, AssembledSelection()) != ReadAll(cursor, kRawSelection))
    return state.SkipWithError("the assembled statement finds other rows than the raw one");
  kvbench::PairedPhases phases(state);
  phases.AddRatio("selection_over_raw", "selection", "raw");
  for (auto _ : state) {
    // The statement is assembled anew inside the timed phase, so the work of the condition rules
    // is part of the measurement.
    phases.Timed("selection", [&] { benchmark::DoNotOptimize(ReadAll(cursor, AssembledSelection())); });
    phases.Timed("raw", [&] { benchmark::DoNotOptimize(ReadAll(cursor, kRawSelection)); });
  }
}

// The turnover phase reads these columns by position, 0 to 6, so their order must not change
// alone. The sorting brings the documents of one customer together.
const char* const kDocumentSelect =
    "SELECT FA_D_KUNDENNUMMER, FA_D_FORMULARNR, FA_D_NAME, FA_D_ORT, FA_D_SUMME, FA_D_SKONTOABZUG, FA_D_EKSUMME "
    "FROM FA_DATEI ORDER BY FA_D_KUNDENNUMMER";
// The seven placeholders are filled by position in WriteRows.
const char* const kStatisticsInsert =
    "INSERT INTO PR_STATI (ST_D_INDEXZAHL, ST_D_NUM1, ST_D_NUM2, ST_D_NUM3, ST_D_ZAHL1, ST_D_ALPHA2, ST_D_ALPHA5) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)";

// Empties the table first, so that it holds the rows of one run only and does not grow with the
// iterations. It opens no transaction itself; both callers put one around it, which keeps the
// delete and the inserts together.
void WriteRows(db::Database& database, const std::vector<kvlib::lists::TurnoverRow>& rows) {
  database.ExecSql("DELETE FROM PR_STATI");
  for (const kvlib::lists::TurnoverRow& row : rows)
    database.ExecSql(kStatisticsInsert, {db::Value::Int(row.customer), db::Value::Float(row.SortKey()),
                                         db::Value::Float(row.turnover), db::Value::Float(row.cost),
                                         db::Value::Int(row.documents), db::Value::Text(row.fallbackName),
                                         db::Value::Text(row.noCost ? "!!" : "")});
}

// Both phases run the same select and write through the same WriteRows. What differs is collecting
// the documents and summing them.
void BM_TurnoverTable(benchmark::State& state, const std::string& driver) {
  const auto setup = kvbench::SetUpOrSkip<SelectionListsSetup>(state, driver);
  if (!setup) return;
  db::Database& database = setup->session->OpenDatabase("BENCH");
  db::QueryCursor cursor(*setup->session, "BENCH");
  // The raw side writes rows of the same number, prepared beforehand.
  std::vector<kvlib::lists::TurnoverRow> prepared(kDocumentCustomers);
  // Customers 1 to 1000, the same numbers the documents use. The fields not set here keep the
  // defaults of the row type.
  for (int i = 0; i < kDocumentCustomers; ++i) {
    prepared[static_cast<std::size_t>(i)].customer = i + 1;
    prepared[static_cast<std::size_t>(i)].fallbackName = "Kunde,   Ort";
  }
  kvbench::PairedPhases phases(state);
  phases.AddRatio("turnover_over_raw", "turnover", "raw");
  for (auto _ : state) {
    phases.Timed("turnover", [&] {
      // The list is built anew in each iteration, so its growth counts as part of the turnover
      // work.
      std::vector<kvlib::lists::TurnoverDocument> documents;
      cursor.Close();
      cursor.SetSql(kDocumentSelect);
      // The values go into the document in the order of the select's columns.
      for (cursor.Open(); !cursor.Eof(); cursor.Next())
        documents.push_back({cursor.Field(0).AsInt(), static_cast<int>(cursor.Field(1).AsInt()), cursor.Field(2).AsText(),
                             cursor.Field(3).AsText(), cursor.Field(4).AsFloat(), cursor.Field(5).AsFloat(),
                             cursor.Field(6).AsFloat()});
      // 20,000 documents come down to 1,000 rows, one for each customer.
      const std::vector<kvlib::lists::TurnoverRow> rows = kvlib::lists::TurnoverRows(documents);
      // The ratio only means something if both sides insert equally many rows.
      if (rows.size() != prepared.size()) state.SkipWithError("the turnover table has another number of rows");
      database.StartTransaction(db::Isolation::ReadCommitted);
      WriteRows(database, rows);
      database.Commit();
    });
    phases.Timed("raw", [&] {
      cursor.Close();
      cursor.SetSql(kDocumentSelect);
      // Runs through all the documents but takes only the amount, without keeping any of them.
      for (cursor.Open(); !cursor.Eof(); cursor.Next()) benchmark::DoNotOptimize(cursor.Field(4).AsFloat());
      database.StartTransaction(db::Isolation::ReadCommitted);
      WriteRows(database, prepared);
      database.Commit();
    });
  }
}

}  // namespace

// Each benchmark is registered once per driver; the set-up gets the driver's name, and a benchmark
// returns early when it yields none.
BENCHMARK_CAPTURE(BM_SelectionStatement, sqlite, std::string("sqlite"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SelectionStatement, firebird, std::string("firebird"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TurnoverTable, sqlite, std::string("sqlite"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TurnoverTable, firebird, std::string("firebird"))->Unit(benchmark::kMillisecond);
