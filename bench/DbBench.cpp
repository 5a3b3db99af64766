// The engine's sqlite driver against raw prepared SQLite statements doing the same work,
// on a table of 100,000 rows and 30 fields: a keyed read, a step to the next row in key
// order (primary and case-insensitive name index), and a single-row autocommitted write.
// The same on the firebird driver (BM_Firebird*) against the server of scripts/firebird
// (KV_FIREBIRD_HOST, KV_FIREBIRD_DBDIR, root for the SYSDBA password file).
#include "db/Driver.h"
#include "db/Session.h"
#include "db/firebird/Connection.h"
#include "db/firebird/Credentials.h"
#include "db/TableCursor.h"
#include "db/sqlite/SqliteDriver.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <random>
#include <cstdlib>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int kRows = 100000;
constexpr int kFields = 30;

void Populate(db::Database& d) {
  db::TableDef def;
  def.name = "ARTIKEL";
  def.fields.push_back({"NR", db::ftInteger});
  def.fields.push_back({"NAME", db::ftString, 30});
  for (int i = 2; i < kFields; ++i) {
    const std::string name = "F" + std::to_string(i);
    if (i % 3 == 0) def.fields.push_back({name, db::ftString, 20});
    else if (i % 3 == 1) def.fields.push_back({name, db::ftFloat});
    else def.fields.push_back({name, db::ftDate});
  }
  db::IndexDef pk;
  pk.primary = pk.unique = true;
  pk.fields = {"NR"};
  db::IndexDef name;
  name.name = "NAME";
  name.fields = {"NAME"};
  name.caseInsensitive = true;
  def.indexes = {pk, name};
  d.CreateTable(def);
  std::string sql = "INSERT INTO ARTIKEL (", marks;
  for (int i = 0; i < kFields; ++i) {
    sql += (i ? ", " : "") + def.fields[static_cast<std::size_t>(i)].name;
    marks += i ? ", ?" : "?";
  }
  auto stmt = d.PrepareStatement(sql + ") VALUES (" + marks + ")");
  d.StartTransaction(db::Isolation::ReadCommitted);
  std::mt19937 rng(42);
  for (int r = 0; r < kRows; ++r) {
    stmt->Reset();
    stmt->Bind(1, db::Value::Int(r * 2));
    stmt->Bind(2, db::Value::Text("Artikel " + std::to_string(rng() % 20000) + (r % 2 ? " groß" : " Größe")));
    for (int i = 2; i < kFields; ++i) {
      if (i % 3 == 0) stmt->Bind(i + 1, db::Value::Text("Text " + std::to_string(r + i)));
      else if (i % 3 == 1) stmt->Bind(i + 1, db::Value::Float(r * 1.25 + i));
      else stmt->Bind(i + 1, db::Value::Text("2003-02-01"));
    }
    while (stmt->Step()) {
    }
  }
  d.Commit();
}

struct Fixture {
  std::string dir;
  std::unique_ptr<db::Session> session;
  sqlite3* raw = nullptr;

  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvdbbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    db::EngineConfig config;
    db::AliasDef alias;
    alias.name = "BENCH";
    alias.driver = "sqlite";
    alias.params["PATH"] = dir;
    config.AddAlias(alias);
    session = std::make_unique<db::Session>(config);
    Populate(session->OpenDatabase("BENCH"));
    sqlite3_open_v2((dir + "/kv4.sqlite3").c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    db::sqlite::RegisterFunctions(raw);  // the index on NAME needs the engine's collation
  }

  ~Fixture() {
    sqlite3_close(raw);
    session.reset();
    std::filesystem::remove_all(dir);
  }

};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// Every column by its storage class, as a reader that keeps the values must.
void ReadColumns(sqlite3_stmt* stmt) {
  for (int i = 0; i <= kFields; ++i) {
    switch (sqlite3_column_type(stmt, i)) {
      case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(stmt, i)); break;
      case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(stmt, i)); break;
      case SQLITE_NULL: break;
      default:
        benchmark::DoNotOptimize(sqlite3_column_text(stmt, i));
        benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, i));
    }
  }
}

void ReadAllFields(benchmark::State& state, db::TableCursor& t) {
  for (int i = 0; i < kFields; ++i) benchmark::DoNotOptimize(t.Field(i));
  (void)state;
}

void BM_EngineKeyedRead(benchmark::State& state) {
  db::TableCursor t(*Shared().session, "BENCH", "ARTIKEL");
  t.Open();
  std::mt19937 rng(1);
  for (auto _ : state) {
    t.SetKey();
    t.SetField(0, db::Value::Int(static_cast<std::int64_t>(rng() % kRows) * 2));
    if (!t.GotoKey()) state.SkipWithError("key not found");
    ReadAllFields(state, t);
  }
}
BENCHMARK(BM_EngineKeyedRead);

void BM_RawKeyedRead(benchmark::State& state) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(Shared().raw, "SELECT rowid, * FROM ARTIKEL WHERE NR = ?", -1, &stmt, nullptr);
  std::mt19937 rng(1);
  for (auto _ : state) {
    sqlite3_bind_int64(stmt, 1, static_cast<std::int64_t>(rng() % kRows) * 2);
    if (sqlite3_step(stmt) != SQLITE_ROW) state.SkipWithError("key not found");
    ReadColumns(stmt);
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
}
BENCHMARK(BM_RawKeyedRead);

void EngineNext(benchmark::State& state, const char* index) {
  db::TableCursor t(*Shared().session, "BENCH", "ARTIKEL");
  t.SetIndexName(index);
  t.Open();
  for (auto _ : state) {
    t.Next();
    if (t.Eof()) t.First();
    ReadAllFields(state, t);
  }
}

void BM_EngineNextPrimary(benchmark::State& state) { EngineNext(state, ""); }
BENCHMARK(BM_EngineNextPrimary);

void BM_EngineNextByName(benchmark::State& state) { EngineNext(state, "NAME"); }
BENCHMARK(BM_EngineNextByName);

// What the engine's keyset does, by hand: batches of 64 after the last key.
void BM_RawNextPrimary(benchmark::State& state) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(Shared().raw, "SELECT rowid, * FROM ARTIKEL WHERE NR > ? ORDER BY NR LIMIT 64", -1, &stmt,
                     nullptr);
  std::int64_t last = -1;
  int left = 0;
  for (auto _ : state) {
    if (left == 0) {
      sqlite3_reset(stmt);
      sqlite3_bind_int64(stmt, 1, last);
      left = 64;
    }
    if (sqlite3_step(stmt) != SQLITE_ROW) {
      last = -1;
      left = 0;
      continue;
    }
    --left;
    last = sqlite3_column_int64(stmt, 1);
    ReadColumns(stmt);
  }
  sqlite3_finalize(stmt);
}
BENCHMARK(BM_RawNextPrimary);

void BM_EngineAutocommitWrite(benchmark::State& state) {
  db::TableCursor t(*Shared().session, "BENCH", "ARTIKEL");
  t.Open();
  std::int64_t nr = 1;
  for (auto _ : state) {
    t.Append();
    t.SetField(0, db::Value::Int(nr += 2));
    t.SetField(1, db::Value::Text("Neu"));
    t.Post();
  }
}
BENCHMARK(BM_EngineAutocommitWrite)->Iterations(2000);

void BM_RawAutocommitWrite(benchmark::State& state) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(Shared().raw, "INSERT INTO ARTIKEL (NR, NAME) VALUES (?, 'Neu')", -1, &stmt, nullptr);
  std::int64_t nr = 1000000001;
  for (auto _ : state) {
    sqlite3_bind_int64(stmt, 1, nr += 2);
    if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(Shared().raw));
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
}
BENCHMARK(BM_RawAutocommitWrite)->Iterations(2000);


// The same table on the server, through the engine's firebird driver.
struct FirebirdFixture {
  std::string path;
  db::fb::ConnectParams params;
  std::unique_ptr<db::Session> session;

  FirebirdFixture() {
    const char* host = std::getenv("KV_FIREBIRD_HOST");
    const char* dir = std::getenv("KV_FIREBIRD_DBDIR");
    if (!host || !dir) return;
    const db::fb::Credentials login = db::fb::ReadCredentialsFile(db::fb::kSysdbaPasswordFile);
    params = {host, std::string(dir) + "/kv_db_bench_" + std::to_string(getpid()) + ".fdb", login.user, login.password};
    db::fb::Connection::Create(params).Detach();
    db::EngineConfig config;
    db::AliasDef alias;
    alias.name = "BENCH";
    alias.driver = "firebird";
    alias.params["SERVER NAME"] = params.server + ":" + params.path;
    alias.params["USER NAME"] = params.user;
    config.AddAlias(alias);
    session = std::make_unique<db::Session>(config);
    session->GetDatabase("BENCH").SetParam("PASSWORD", params.password);
    Populate(session->OpenDatabase("BENCH"));
  }

  ~FirebirdFixture() {
    if (!session) return;
    session.reset();
    db::fb::Connection::Attach(params).Drop();
  }
};

db::Session* FirebirdSession(benchmark::State& state) {
  static FirebirdFixture fixture;
  if (!fixture.session) state.SkipWithError("KV_FIREBIRD_HOST and KV_FIREBIRD_DBDIR are not set (scripts/firebird)");
  return fixture.session.get();
}

void BM_FirebirdKeyedRead(benchmark::State& state) {
  db::Session* session = FirebirdSession(state);
  if (!session) return;
  db::TableCursor t(*session, "BENCH", "ARTIKEL");
  t.Open();
  std::mt19937 rng(1);
  for (auto _ : state) {
    t.SetKey();
    t.SetField(0, db::Value::Int(static_cast<std::int64_t>(rng() % kRows) * 2));
    if (!t.GotoKey()) state.SkipWithError("key not found");
    ReadAllFields(state, t);
  }
}
BENCHMARK(BM_FirebirdKeyedRead);

void FirebirdNext(benchmark::State& state, const char* index) {
  db::Session* session = FirebirdSession(state);
  if (!session) return;
  db::TableCursor t(*session, "BENCH", "ARTIKEL");
  t.SetIndexName(index);
  t.Open();
  for (auto _ : state) {
    t.Next();
    if (t.Eof()) t.First();
    ReadAllFields(state, t);
  }
}

void BM_FirebirdNextPrimary(benchmark::State& state) { FirebirdNext(state, ""); }
BENCHMARK(BM_FirebirdNextPrimary);

void BM_FirebirdNextByName(benchmark::State& state) { FirebirdNext(state, "NAME"); }
BENCHMARK(BM_FirebirdNextByName);

void BM_FirebirdAutocommitWrite(benchmark::State& state) {
  db::Session* session = FirebirdSession(state);
  if (!session) return;
  db::TableCursor t(*session, "BENCH", "ARTIKEL");
  t.Open();
  std::int64_t nr = 1;
  for (auto _ : state) {
    t.Append();
    t.SetField(0, db::Value::Int(nr += 2));
    t.SetField(1, db::Value::Text("Neu"));
    t.Post();
  }
}
BENCHMARK(BM_FirebirdAutocommitWrite)->Iterations(500);

}  // namespace
