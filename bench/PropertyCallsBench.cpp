// The per-row calls a module's loop makes on a data file, through the table's entries as a
// module calls them: a field read (the "field" name set, then "fieldvalue" or "fieldtext"
// read) and the step to the next row (Order "Nächster"). The data file stands on an SQLite
// query of kRows rows; the walk starts again with "Erster" at its end, outside the timing.
// Run: build-rel/bin/bench_property_calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "EngineSetup.h"
#include "core/KeywordList.h"
#include "core/PropertyServices.h"
#include "core/ServiceTable.h"
#include "data/DataFile.h"

namespace {

constexpr int kRows = 20000;

struct RowsSetup : kvbench::EngineSetup {
  RowsSetup() : EngineSetup("sqlite", "property_calls_bench") {
    db::Database& database = session->OpenDatabase("BENCH");
    database.ExecSql("CREATE TABLE POS (NR INTEGER NOT NULL PRIMARY KEY, PREIS DOUBLE PRECISION, NAME VARCHAR(30))");
    database.StartTransaction(db::Isolation::ReadCommitted);
    for (int i = 1; i <= kRows; ++i)
      database.ExecSql("INSERT INTO POS VALUES (?, ?, ?)", {db::Value::Int(i), db::Value::Float(i * 0.25),
                                                            db::Value::Text("Artikel " + std::to_string(i))});
    database.Commit();
    auto* defs = new vcl::TComponent(root.get());
    defs->SetName("Definitionen");
    Attach();
    file = new kv::TDatenDatei(defs);
    file->SetName("SQL_Datei");
    file->SetDatabaseName("BENCH");
    file->SetSQLSelect("SELECT * FROM POS ORDER BY NR");
    handle = reinterpret_cast<kv4::Component*>(file);
    Entries().SetProperty("order", handle, "Erster");
  }
  static const kv4::ServiceTable& Entries() { return kv::ServiceEntries(); }
  // The next row, or the first again at the end (untimed: a reopen is no per-row cost).
  void Step(benchmark::State& state) {
    Entries().SetProperty("order", handle, "N\xE4" "chster");
    if (!Entries().GetBoolProperty("eof", handle)) return;
    state.PauseTiming();
    Entries().SetProperty("order", handle, "Erster");
    state.ResumeTiming();
  }
  kv::TDatenDatei* file = nullptr;
  kv4::Component* handle = nullptr;
};

RowsSetup& Setup() {
  static RowsSetup* setup = [] {
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    kv::PlugPropertyServices();
    return new RowsSetup;  // kept to the end: the engine's statics may go first
  }();
  return *setup;
}

void BM_FieldValueRead(benchmark::State& state) {
  RowsSetup& s = Setup();
  for (auto _ : state) {
    s.Entries().SetProperty("field", s.handle, "PREIS");
    benchmark::DoNotOptimize(s.Entries().GetFloatProperty("fieldvalue", s.handle));
  }
}
BENCHMARK(BM_FieldValueRead);

void BM_FieldTextRead(benchmark::State& state) {
  RowsSetup& s = Setup();
  for (auto _ : state) {
    s.Entries().SetProperty("field", s.handle, "NAME");
    benchmark::DoNotOptimize(s.Entries().GetProperty("fieldtext", s.handle));
  }
}
BENCHMARK(BM_FieldTextRead);

// The step with the end test a loop makes before each row.
void BM_OrderNext(benchmark::State& state) {
  RowsSetup& s = Setup();
  for (auto _ : state) s.Step(state);
}
BENCHMARK(BM_OrderNext);

}  // namespace
