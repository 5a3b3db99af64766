// The opens a program makes at its start: 35 tables of an alias of 100 (20 columns, a
// primary key and a case-insensitive name index, ten rows each), each opened on its first
// row and closed again, as engine cursors (EngineOpen35) and as the run-time's data files
// (DataFileOpen35), against raw statements that read the same first rows in the same run
// (RawOpen35: SQLite prepared, stepped and finalized; Firebird prepared, executed and
// fetched in one read transaction over a connection already made). Each reports its time
// per open over the raw one (x_raw, x_raw_cpu). Both drivers; the Firebird half needs the
// server of scripts/firebird start, KV_FIREBIRD_HOST, KV_FIREBIRD_DBDIR and root to read
// the SYSDBA password, else it is skipped with the reason.
#include "data/DataFile.h"
#include "db/Database.h"
#include "db/TableCursor.h"
#include "db/firebird/Connection.h"
#include "db/firebird/Statement.h"
#include "db/firebird/Transaction.h"

#include "DriverSetups.h"
#include "EngineSetup.h"
#include "RawRatio.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kTables = 100;
constexpr int kOpened = 35;
constexpr int kColumns = 20;
constexpr int kRows = 10;

std::string TableName(int i) { return "DATEI" + std::to_string(100 + i); }

db::TableDef Def(const std::string& name) {
  db::TableDef def;
  def.name = name;
  def.fields.push_back({"NR", db::ftInteger});
  def.fields.push_back({"NAME", db::ftString, 30});
  for (int i = 2; i < kColumns; ++i)
    def.fields.push_back({"F" + std::to_string(i), i % 2 ? db::ftFloat : db::ftString, i % 2 ? 0 : 20});
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"NR"};
  db::IndexDef byName;
  byName.name = "NAME";
  byName.fields = {"NAME"};
  byName.caseInsensitive = true;
  def.indexes = {primary, byName};
  return def;
}

std::string ColumnList() {
  std::string s;
  for (const auto& f : Def("X").fields) s += (s.empty() ? "" : ", ") + f.name;
  return s;
}

// The opened tables lie spread over the alias, as a program's files do.
int Opened(int k) { return k * kTables / kOpened; }

struct Setup : kvbench::EngineSetup {
  explicit Setup(const std::string& driver) : EngineSetup(driver, "table_open") {
    db::Database& d = session->OpenDatabase("BENCH");
    for (int t = 0; t < kTables; ++t) {
      const std::string name = TableName(t);
      d.CreateTable(Def(name));
      d.StartTransaction(db::Isolation::ReadCommitted);
      for (int r = 1; r <= kRows; ++r)
        d.ExecSql("INSERT INTO " + name + " (NR, NAME) VALUES (?, ?)", {db::Value::Int(r), db::Value::Text("Name " + std::to_string(r))});
      d.Commit();
    }
    auto* defs = new vcl::TComponent(root.get());
    defs->SetName("Definitionen");
    Attach();
    for (int k = 0; k < kOpened; ++k) {
      auto* file = new kv::TDatenDatei(defs);
      file->SetName("Datei" + std::to_string(k));
      file->SetDatabaseName("BENCH");
      file->SetTableName(TableName(Opened(k)));
      files.push_back(file);
    }
    if (alias.OnServer()) {
      fb = std::make_unique<db::fb::Connection>(db::fb::Connection::Attach(alias.server));
    } else {
      sqlite3_open_v2((alias.dir + "/kv4.sqlite3").c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    }
  }
  ~Setup() {
    if (raw) sqlite3_close(raw);
    fb.reset();
  }

  std::vector<kv::TDatenDatei*> files;
  sqlite3* raw = nullptr;
  std::unique_ptr<db::fb::Connection> fb;
};

kvbench::DriverSetups<Setup>& Setups() {
  static kvbench::DriverSetups<Setup> setups;
  return setups;
}

Setup* Get(benchmark::State& state) {
  Setup* s = Setups().Get(state);
  if (s) s->Attach();
  return s;
}

void RawSqlite(Setup& s) {
  for (int k = 0; k < kOpened; ++k) {
    const std::string sql = "SELECT rowid, " + ColumnList() + " FROM " + TableName(Opened(k)) + " ORDER BY NR LIMIT 64";
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(s.raw, sql.c_str(), -1, &stmt, nullptr);
    if (sqlite3_step(stmt) == SQLITE_ROW)
      for (int i = 0; i <= kColumns; ++i) benchmark::DoNotOptimize(sqlite3_column_text(stmt, i));
    sqlite3_finalize(stmt);
  }
}

void RawFirebird(Setup& s) {
  db::fb::Transaction tx(*s.fb, {db::fb::Isolation::ReadCommitted, true});
  for (int k = 0; k < kOpened; ++k) {
    db::fb::Statement st(*s.fb, tx, "SELECT FIRST 64 KV$ID, " + ColumnList() + " FROM " + TableName(Opened(k)) + " ORDER BY NR");
    st.Execute(tx);
    if (st.Fetch()) benchmark::DoNotOptimize(st.CurrentRow());
    st.Close();
  }
  tx.Commit();
}

void BM_RawOpen35(benchmark::State& state) {
  Setup* s = Get(state);
  if (!s) return;
  kvbench::Timed timed(state, "open", true, kOpened);
  for (auto _ : state) s->fb ? RawFirebird(*s) : RawSqlite(*s);
}
BENCHMARK(BM_RawOpen35)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_EngineOpen35(benchmark::State& state) {
  Setup* s = Get(state);
  if (!s) return;
  std::vector<std::unique_ptr<db::TableCursor>> cursors;
  for (int k = 0; k < kOpened; ++k) cursors.push_back(std::make_unique<db::TableCursor>(*s->session, "BENCH", TableName(Opened(k))));
  kvbench::Timed timed(state, "open", false, kOpened);
  for (auto _ : state) {
    for (auto& c : cursors) {
      c->Open();
      benchmark::DoNotOptimize(c->Field(0));
      c->Close();
    }
  }
}
BENCHMARK(BM_EngineOpen35)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_DataFileOpen35(benchmark::State& state) {
  Setup* s = Get(state);
  if (!s) return;
  kvbench::Timed timed(state, "open", false, kOpened);
  for (auto _ : state) {
    for (kv::TDatenDatei* file : s->files) {
      file->SetActive(true);
      file->SetActive(false);
    }
  }
}
BENCHMARK(BM_DataFileOpen35)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  Setups().Clear();
  benchmark::Shutdown();
  return 0;
}
