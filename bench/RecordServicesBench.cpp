// The record services on an SQLite alias and on Firebird: KVRead " " by key on 1,000 and
// 100,000 rows, "N" stepping over 10,000, KVWrite updating and appending; a master's move
// with a detail of three rows a record following it; the DataSetGlobal fan-out. The Firebird half needs the server of scripts/firebird start, KV_FIREBIRD_HOST and
// KV_FIREBIRD_DBDIR (scripts/firebird tempdir), and root to read the SYSDBA password; without
// them it is skipped with the reason.
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "data/RecordServices.h"
#include "data/VariableServices.h"
#include "db/Session.h"

#include "EngineSetup.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct Setup : kvbench::EngineSetup {
  Setup(int rows, const std::string& driver) : EngineSetup(driver, "rec_bench_" + std::to_string(rows)), rows(rows) {
    db::Database& database = session->OpenDatabase("BENCH");
    db::TableDef def;
    def.name = "KUNDEN";
    def.fields = {{"NR", db::ftInteger}, {"NAME", db::ftString, 30}, {"UMSATZ", db::ftFloat}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"NR"};
    def.indexes = {primary};
    database.CreateTable(def);
    database.StartTransaction(db::Isolation::ReadCommitted);
    for (int i = 1; i <= rows; ++i)
      database.ExecSql("INSERT INTO KUNDEN VALUES (?, ?, ?)", {db::Value::Int(i), db::Value::Text("Kunde " + std::to_string(i)), db::Value::Float(i)});
    database.Commit();
    auto* defs = new vcl::TComponent(root.get());
    defs->SetName("Definitionen");
    auto* sys = new vcl::TComponent(root.get());
    sys->SetName("SystemForm");
    Attach();
    file = new kv::TDatenDatei(defs);
    file->SetName("Kunden_Datei");
    file->SetDatabaseName("BENCH");
    file->SetTableName("KUNDEN");
    buffer = new kv::TSatz(defs);
    buffer->SetName("KundenSatz");
    buffer->SetFieldDescLines({"NR;Zahl;0;", "NAME;alpha;30;", "UMSATZ;num;0;"});
    auto* memory = new kv::TSpeicher(sys);
    memory->SetName("SystemMemory");
    memory->SetFieldDescLines({"gefunden;Wahrheit;0;", "eindeutig;Wahrheit;0;", "mehrdeutig;Wahrheit;0;", "EingabeEnde;Wahrheit;0;"});
  }
  int rows;
  kv::TDatenDatei* file = nullptr;
  kv::TSatz* buffer = nullptr;
};

const char* const kDrivers[] = {"sqlite", "firebird"};

// One filled table per size and driver for the whole run: filling 100,000 rows over the
// server takes longer than the measurements. Freed by main, while the run-time's own
// objects still exist.
std::map<std::pair<int, int>, std::unique_ptr<Setup>>& SharedSetups() {
  static std::map<std::pair<int, int>, std::unique_ptr<Setup>> setups;
  return setups;
}

Setup* Shared(benchmark::State& state, int rows) {
  auto& setups = SharedSetups();
  static std::map<std::pair<int, int>, std::string> failures;
  const int driver = static_cast<int>(state.range(1));
  const auto key = std::make_pair(rows, driver);
  if (!setups.count(key) && !failures.count(key)) {
    try {
      setups[key] = std::make_unique<Setup>(rows, kDrivers[driver]);
    } catch (const std::exception& e) {
      failures[key] = e.what();
    }
  }
  state.SetLabel(kDrivers[driver]);
  if (failures.count(key)) {
    state.SkipWithError(failures[key].c_str());
    return nullptr;
  }
  Setup* s = setups[key].get();
  // Several setups live side by side; the one measured owns the session and the forms.
  s->Attach();
  return s;
}

void BM_KVReadByKey(benchmark::State& state) {
  Setup* s = Shared(state, static_cast<int>(state.range(0)));
  if (!s) return;
  int key = 1;
  for (auto _ : state) {
    s->buffer->DataSet().Field(0).SetValue(db::Value::Int(key));
    kv::KVRead(*s->file, *s->buffer, " ");
    key = key * 7919 % s->rows + 1;
  }
}
BENCHMARK(BM_KVReadByKey)->ArgsProduct({{1000, 100000}, {0, 1}});

void BM_KVReadNext(benchmark::State& state) {
  Setup* s = Shared(state, static_cast<int>(state.range(0)));
  if (!s) return;
  s->buffer->DataSet().Field(0).SetValue(db::Value::Int(1));
  kv::KVRead(*s->file, *s->buffer, " ");
  for (auto _ : state) kv::KVRead(*s->file, *s->buffer, "N");  // after the last round to the first
}
BENCHMARK(BM_KVReadNext)->ArgsProduct({{10000}, {0, 1}});

// A master's step to its next record: the detail reads the three rows of the new record.
void BM_MasterDetailMove(benchmark::State& state) {
  Setup* s = Shared(state, static_cast<int>(state.range(0)));
  if (!s) return;
  static kv::TDatenDatei* details[2] = {};
  kv::TDatenDatei*& detail = details[state.range(1)];
  if (!detail) {
    db::Database& database = s->session->OpenDatabase("BENCH");
    db::TableDef def;
    def.name = "POSTEN";
    def.fields = {{"NR", db::ftInteger}, {"POS", db::ftInteger}, {"TEXT", db::ftString, 30}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"NR", "POS"};
    def.indexes = {primary};
    database.CreateTable(def);
    database.StartTransaction(db::Isolation::ReadCommitted);
    for (int nr = 1; nr <= s->rows; ++nr)
      for (int pos = 1; pos <= 3; ++pos)
        database.ExecSql("INSERT INTO POSTEN VALUES (?, ?, ?)", {db::Value::Int(nr), db::Value::Int(pos), db::Value::Text("Posten")});
    database.Commit();
    detail = new kv::TDatenDatei(s->root->FindComponent("Definitionen"));
    detail->SetName("Posten_Datei");
    detail->SetDatabaseName("BENCH");
    detail->SetTableName("POSTEN");
    detail->SetMasterFields("NR");
    detail->SetMasterSource("Kunden_Datei");
  }
  s->file->SetActive(true);
  detail->SetActive(true);
  s->file->SetOrder("first");
  for (auto _ : state) {
    s->file->SetOrder("next");
    if (s->file->EoF()) s->file->SetOrder("first");
  }
}
BENCHMARK(BM_MasterDetailMove)->ArgsProduct({{1000}, {0, 1}});

void BM_KVWriteUpdate(benchmark::State& state) {
  Setup* s = Shared(state, static_cast<int>(state.range(0)));
  if (!s) return;
  int key = 1;
  for (auto _ : state) {
    s->buffer->DataSet().Field(0).SetValue(db::Value::Int(key));
    s->buffer->DataSet().Field(1).SetText("Neu");
    kv::KVWrite(*s->file, *s->buffer, " ");
    key = key % s->rows + 1;
  }
}
BENCHMARK(BM_KVWriteUpdate)->ArgsProduct({{1000}, {0, 1}});

void BM_KVWriteAppend(benchmark::State& state) {
  Setup* s = Shared(state, static_cast<int>(state.range(0)));
  if (!s) return;
  static int next[2] = {1000, 1000};  // the shared table keeps what earlier runs appended
  int& key = next[state.range(1)];
  for (auto _ : state) {
    s->buffer->DataSet().Field(0).SetValue(db::Value::Int(++key));
    kv::KVWrite(*s->file, *s->buffer, " ");
  }
}
BENCHMARK(BM_KVWriteAppend)->ArgsProduct({{1000}, {0, 1}});

// A record copy into every field of the same name: the DataSetGlobal fan-out.
void BM_DataSetGlobalFanOut(benchmark::State& state) {
  Setup s(10, "sqlite");
  auto* defs = s.root->FindComponent("Definitionen");
  for (int i = 0; i < 27; ++i) {
    auto* b = new kv::TSatz(defs);
    b->SetName("Kopie" + std::to_string(i));
    b->SetFieldDescLines({"NR;Zahl;0;", "NAME;alpha;30;", "UMSATZ;num;0;"});
  }
  s.file->SetActive(true);
  kv::SetDataSetGlobal(true);
  for (auto _ : state) s.buffer->ReadRecordFrom(s.file->Records(), false);
}
BENCHMARK(BM_DataSetGlobalFanOut);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  SharedSetups().clear();
  benchmark::Shutdown();
  return 0;
}
