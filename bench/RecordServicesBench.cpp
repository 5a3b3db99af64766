// The record services on an SQLite alias: KVRead " " by key on 1,000 and 100,000 rows, "N"
// stepping, KVWrite updating and appending.
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "data/RecordServices.h"
#include "data/VariableServices.h"
#include "db/Session.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>

namespace {

struct Setup {
  explicit Setup(int rows) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvrecbench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    db::AliasDef alias;
    alias.name = "BENCH";
    alias.driver = "sqlite";
    alias.params["PATH"] = dir;
    config.AddAlias(alias);
    config.privateDir = dir;
    session = std::make_unique<db::Session>(config);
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
    kv::SetEngineSession(session.get());
    root = std::make_unique<vcl::TComponent>(nullptr);
    auto* defs = new vcl::TComponent(root.get());
    defs->SetName("Definitionen");
    auto* sys = new vcl::TComponent(root.get());
    sys->SetName("SystemForm");
    kv::TheFieldCache().SetRoot(root.get());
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
    this->rows = rows;
  }
  ~Setup() {
    kv::TheFieldCache().SetRoot(nullptr);
    root.reset();
    kv::SetEngineSession(nullptr);
    session.reset();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
  db::EngineConfig config;
  std::unique_ptr<db::Session> session;
  std::unique_ptr<vcl::TComponent> root;
  kv::TDatenDatei* file = nullptr;
  kv::TSatz* buffer = nullptr;
  int rows = 0;
};

void BM_KVReadByKey(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)));
  int key = 1;
  for (auto _ : state) {
    s.buffer->DataSet().Field(0).SetValue(db::Value::Int(key));
    kv::KVRead(*s.file, *s.buffer, " ");
    key = key * 7919 % s.rows + 1;
  }
}
BENCHMARK(BM_KVReadByKey)->Arg(1000)->Arg(100000);

void BM_KVReadNext(benchmark::State& state) {
  Setup s(10000);
  s.buffer->DataSet().Field(0).SetValue(db::Value::Int(1));
  kv::KVRead(*s.file, *s.buffer, " ");
  for (auto _ : state) kv::KVRead(*s.file, *s.buffer, "N");
}
BENCHMARK(BM_KVReadNext);

void BM_KVWriteUpdate(benchmark::State& state) {
  Setup s(1000);
  int key = 1;
  for (auto _ : state) {
    s.buffer->DataSet().Field(0).SetValue(db::Value::Int(key));
    s.buffer->DataSet().Field(1).SetText("Neu");
    kv::KVWrite(*s.file, *s.buffer, " ");
    key = key % 1000 + 1;
  }
}
BENCHMARK(BM_KVWriteUpdate);

void BM_KVWriteAppend(benchmark::State& state) {
  Setup s(1000);
  int key = 1001;
  for (auto _ : state) {
    s.buffer->DataSet().Field(0).SetValue(db::Value::Int(key++));
    kv::KVWrite(*s.file, *s.buffer, " ");
  }
}
BENCHMARK(BM_KVWriteAppend);

// A record copy into every field of the same name: the DataSetGlobal fan-out.
void BM_DataSetGlobalFanOut(benchmark::State& state) {
  Setup s(10);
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
