// The per-row calls a module's loop makes on a data file, through the table's entries as a
// module calls them: a field read (the "field" name set, then "fieldvalue" or "fieldtext"
// read) and the step to the next row (Order "Nächster"). The data file stands on an SQLite
// query of kRows rows; the walk starts again with "Erster" at its end, outside the timing.
// The Wide cases the same on a table of kWideColumns columns shaped like the application's
// invoice file: reads of fields far along the record, through a query and a keyed table, the
// steps on both, a whole row's 28 fields read in turn, and the writes of a whole record from a
// buffer (KVWrite by key and appending).
// Run: build-rel/bin/bench_property_calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineSetup.h"
#include "core/KeywordList.h"
#include "core/PropertyServices.h"
#include "core/ServiceTable.h"
#include "data/DataFile.h"
#include "data/RecordBuffer.h"
#include "data/RecordServices.h"
#include "data/VariableServices.h"
#include "db/Session.h"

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

void PlugServices() {
  static const bool plugged = [] {
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    kv::PlugPropertyServices();
    return true;
  }();
  (void)plugged;
}

RowsSetup& Setup() {
  static RowsSetup* setup = [] {
    PlugServices();
    return new RowsSetup;  // kept to the end: the engine's statics may go first
  }();
  setup->Attach();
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


constexpr int kWideRows = 4000;  // more than a measured run's steps
constexpr int kWideColumns = 104;

// Column i after the key: text, number and whole number in turn, its name as long as the
// application's are.
std::string WideName(int i) { return "WI_D_ZUSATZFELD" + std::to_string(i); }
db::TFieldType WideType(int i) { return i % 3 == 0 ? db::ftString : i % 3 == 1 ? db::ftFloat : db::ftInteger; }
db::Value WideValue(int row, int i) {
  switch (WideType(i)) {
    case db::ftString: return db::Value::Text("Text " + std::to_string(row) + "/" + std::to_string(i));
    case db::ftFloat: return db::Value::Float(row * 0.5 + i);
    default: return db::Value::Int(row + i);
  }
}

struct WideSetup : kvbench::EngineSetup {
  WideSetup() : EngineSetup("sqlite", "property_calls_wide_bench") {
    db::Database& database = session->OpenDatabase("BENCH");
    db::TableDef def;
    def.name = "WIDE";
    def.fields = {{"W_NR", db::ftInteger}};
    std::vector<std::string> lines = {"W_NR;Zahl;0;"};
    for (int i = 1; i < kWideColumns; ++i) {
      def.fields.push_back({WideName(i), WideType(i), WideType(i) == db::ftString ? 30 : 0});
      lines.push_back(WideName(i) + (WideType(i) == db::ftString ? ";alpha;30;" : WideType(i) == db::ftFloat ? ";num;0;" : ";Zahl;0;"));
    }
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"W_NR"};
    def.indexes = {primary};
    database.CreateTable(def);
    std::string insert = "INSERT INTO WIDE VALUES (?";
    for (int i = 1; i < kWideColumns; ++i) insert += ", ?";
    insert += ")";
    database.StartTransaction(db::Isolation::ReadCommitted);
    for (int row = 1; row <= kWideRows; ++row) {
      std::vector<db::Value> values = {db::Value::Int(row)};
      for (int i = 1; i < kWideColumns; ++i) values.push_back(WideValue(row, i));
      database.ExecSql(insert, values);
    }
    database.Commit();
    auto* defs = new vcl::TComponent(root.get());
    defs->SetName("Definitionen");
    auto* sys = new vcl::TComponent(root.get());
    sys->SetName("SystemForm");
    Attach();
    query = new kv::TDatenDatei(defs);
    query->SetName("Wide_Abfrage");
    query->SetDatabaseName("BENCH");
    query->SetSQLSelect("SELECT * FROM WIDE ORDER BY W_NR");
    table = new kv::TDatenDatei(defs);
    table->SetName("Wide_Datei");
    table->SetDatabaseName("BENCH");
    table->SetTableName("WIDE");
    table->SetActive(true);
    buffer = new kv::TSatz(defs);
    buffer->SetName("WideSatz");
    buffer->SetFieldDescLines(lines);
    auto* memory = new kv::TSpeicher(sys);
    memory->SetName("SystemMemory");
    memory->SetFieldDescLines({"gefunden;Wahrheit;0;", "eindeutig;Wahrheit;0;", "mehrdeutig;Wahrheit;0;", "EingabeEnde;Wahrheit;0;"});
    queryHandle = reinterpret_cast<kv4::Component*>(query);
    tableHandle = reinterpret_cast<kv4::Component*>(table);
    Entries().SetProperty("order", queryHandle, "Erster");
    Entries().SetProperty("order", tableHandle, "Erster");
  }
  static const kv4::ServiceTable& Entries() { return kv::ServiceEntries(); }
  static void Step(benchmark::State& state, kv4::Component* handle) {
    Entries().SetProperty("order", handle, "N\xE4" "chster");
    if (!Entries().GetBoolProperty("eof", handle)) return;
    state.PauseTiming();
    Entries().SetProperty("order", handle, "Erster");
    state.ResumeTiming();
  }
  kv::TDatenDatei* query = nullptr;
  kv::TDatenDatei* table = nullptr;
  kv::TSatz* buffer = nullptr;
  kv4::Component* queryHandle = nullptr;
  kv4::Component* tableHandle = nullptr;
};

WideSetup& Wide() {
  static WideSetup* setup = [] {
    PlugServices();
    return new WideSetup;  // kept to the end, as the other
  }();
  setup->Attach();
  return *setup;
}

// Reads of the fields a loop takes from far along the record, in turn.
const char* const kFarFields[] = {"WI_D_ZUSATZFELD91", "WI_D_ZUSATZFELD94", "WI_D_ZUSATZFELD97",
                                  "WI_D_ZUSATZFELD100"};  // numbers
const char* const kFarTexts[] = {"WI_D_ZUSATZFELD90", "WI_D_ZUSATZFELD93", "WI_D_ZUSATZFELD96",
                                 "WI_D_ZUSATZFELD99"};  // texts

void BM_WideFieldValueRead(benchmark::State& state) {
  WideSetup& s = Wide();
  kv4::Component* handle = state.range(0) ? s.tableHandle : s.queryHandle;
  std::size_t i = 0;
  for (auto _ : state) {
    s.Entries().SetProperty("field", handle, kFarFields[i++ % 4]);
    benchmark::DoNotOptimize(s.Entries().GetFloatProperty("fieldvalue", handle));
  }
}
BENCHMARK(BM_WideFieldValueRead)->ArgName("table")->Arg(0)->Arg(1);

void BM_WideFieldTextRead(benchmark::State& state) {
  WideSetup& s = Wide();
  kv4::Component* handle = state.range(0) ? s.tableHandle : s.queryHandle;
  std::size_t i = 0;
  for (auto _ : state) {
    s.Entries().SetProperty("field", handle, kFarTexts[i++ % 4]);
    benchmark::DoNotOptimize(s.Entries().GetProperty("fieldtext", handle));
  }
}
BENCHMARK(BM_WideFieldTextRead)->ArgName("table")->Arg(0)->Arg(1);

// A step and the reads of four fields of each row, as a loop over the file makes them.
void BM_WideStepAndRead(benchmark::State& state) {
  WideSetup& s = Wide();
  kv4::Component* handle = state.range(0) ? s.tableHandle : s.queryHandle;
  for (auto _ : state) {
    WideSetup::Step(state, handle);
    for (const char* field : kFarFields) {
      s.Entries().SetProperty("field", handle, field);
      benchmark::DoNotOptimize(s.Entries().GetFloatProperty("fieldvalue", handle));
    }
  }
}
BENCHMARK(BM_WideStepAndRead)->ArgName("table")->Arg(0)->Arg(1);

// A step and a read of each of the first 28 fields after the key, numbers by value and texts
// as texts, as a loop that takes a whole row does: more names in turn than the few a walk of
// four fields sets.
void BM_WideRowRead(benchmark::State& state) {
  WideSetup& s = Wide();
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (int i = 1; i <= 28; ++i) all.push_back(WideName(i));
    return all;
  }();
  for (auto _ : state) {
    WideSetup::Step(state, s.queryHandle);
    for (std::size_t i = 0; i < names.size(); ++i) {
      s.Entries().SetProperty("field", s.queryHandle, names[i].c_str());
      if (WideType(static_cast<int>(i) + 1) == db::ftString)
        benchmark::DoNotOptimize(s.Entries().GetProperty("fieldtext", s.queryHandle));
      else
        benchmark::DoNotOptimize(s.Entries().GetFloatProperty("fieldvalue", s.queryHandle));
    }
  }
}
BENCHMARK(BM_WideRowRead);

void BM_WideOrderNext(benchmark::State& state) {
  WideSetup& s = Wide();
  kv4::Component* handle = state.range(0) ? s.tableHandle : s.queryHandle;
  for (auto _ : state) WideSetup::Step(state, handle);
}
BENCHMARK(BM_WideOrderNext)->ArgName("table")->Arg(0)->Arg(1);

// A whole record read by key into the buffer (untimed), two fields changed and written back.
void BM_WideRecordWrite(benchmark::State& state) {
  WideSetup& s = Wide();
  kv::TMemDataSet& record = s.buffer->DataSet();
  int key = 1;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    record.Field(0).SetValue(db::Value::Int(key));
    kv::KVRead(*s.table, *s.buffer, " ");
    state.ResumeTiming();
    record.Field(1).SetValue(db::Value::Float(++round));
    record.Field(3).SetText("Neu " + std::to_string(round));
    kv::KVWrite(*s.table, *s.buffer, " ");
    key = key % kWideRows + 1;
  }
}
BENCHMARK(BM_WideRecordWrite);

// A new record from the buffer under a key not stored yet (KVWrite appending).
void BM_WideRecordAppend(benchmark::State& state) {
  WideSetup& s = Wide();
  kv::TMemDataSet& record = s.buffer->DataSet();
  static int key = kWideRows;  // the table keeps what earlier runs appended
  for (auto _ : state) {
    record.Field(0).SetValue(db::Value::Int(++key));
    kv::KVWrite(*s.table, *s.buffer, "");
  }
}
BENCHMARK(BM_WideRecordAppend);

}  // namespace
