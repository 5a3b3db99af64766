// "Te&sten" of the SQL query builder on 10,000 rows against the engine's raw open of the same
// statement plus the fetch of the rows the grid shows: the grid's first page must come
// without the rest of the result being read. SQLite, and Firebird when the test server is
// reachable (BenchAlias.h); else that half is skipped with the reason.
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/Query.h"
#include "db/QueryCursor.h"
#include "db/Session.h"
#include "design/MakeSqlForm.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"

#include "EngineSetup.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kSqlBenchRows = 10000;
constexpr int kSqlBenchShownRows = 12;  // about what the result page's grid shows
const char* const kSqlBenchStatement = "SELECT NR, NAME, UMSATZ FROM KUNDEN";

struct SqlBuilderBenchSetup : kvbench::EngineSetup {
  explicit SqlBuilderBenchSetup(const std::string& driver) : EngineSetup(driver, "sqlbuilder_bench") {
    db::Database& database = session->OpenDatabase("BENCH");
    db::TableDef def;
    def.name = "KUNDEN";
    def.fields = {{"NR", db::ftInteger}, {"NAME", db::ftString, 30}, {"UMSATZ", db::ftFloat}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"NR"};
    def.indexes = {primary};
    database.CreateTable(def);
    if (alias.OnServer()) {
      alias.ExecuteOnServer("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(kSqlBenchRows) +
                            ") DO BEGIN INSERT INTO KUNDEN (NR, NAME, UMSATZ) VALUES (:I, 'Kunde ' || :I, :I);"
                            " I = I + 1; END END");
    } else {
      database.StartTransaction(db::Isolation::ReadCommitted);
      for (int i = 1; i <= kSqlBenchRows; ++i)
        database.ExecSql("INSERT INTO KUNDEN VALUES (?, ?, ?)",
                         {db::Value::Int(i), db::Value::Text("Kunde " + std::to_string(i)), db::Value::Float(i)});
      database.Commit();
    }
    Attach();
  }
};

void BM_RawOpenAndFirstRows(benchmark::State& state, const std::string& driver) {
  vcl::Application().Initialize();
  const auto setup = kvbench::SetUpOrSkip<SqlBuilderBenchSetup>(state, driver);
  if (!setup) return;
  db::QueryCursor cursor(*setup->session, "BENCH");
  for (auto _ : state) {
    cursor.Close();
    cursor.SetSql(kSqlBenchStatement);
    cursor.Open();
    for (int i = 0; i < kSqlBenchShownRows; ++i) benchmark::DoNotOptimize(cursor.RowAt(i));
  }
  if (cursor.AllRead()) state.SkipWithError("the raw open read the whole result");
}

void BM_TestenFirstRows(benchmark::State& state, const std::string& driver) {
  vcl::Application().Initialize();
  const auto setup = kvbench::SetUpOrSkip<SqlBuilderBenchSetup>(state, driver);
  if (!setup) return;
  kv::TMakeSQLForm form(setup->root.get());
  form.SelectAlias("BENCH");
  form.SQL()->Lines()->SetText(kSqlBenchStatement);
  for (auto _ : state) {
    form.TestClick();
    benchmark::DoNotOptimize(vcl::ShownGridRows(*form.DBGrid1()));
  }
  if (form.Query()->Query()->AllRead()) state.SkipWithError("Te&sten read the whole result");
}

BENCHMARK_CAPTURE(BM_RawOpenAndFirstRows, sqlite, std::string("sqlite"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TestenFirstRows, sqlite, std::string("sqlite"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RawOpenAndFirstRows, firebird, std::string("firebird"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TestenFirstRows, firebird, std::string("firebird"))->Unit(benchmark::kMicrosecond);

}  // namespace
