// The record services on a table as wide as the application's documents (80 columns,
// 100,000 rows, 40 % of the 43 text columns filled, a case-insensitive name index) against
// raw statements doing the same work in the same run: a prepared keyed read of all 80
// columns, the next row in key and in name order by keyset pages of 64, 10,000 appends in
// one transaction, an update of every column, and the search and update that a write by key
// needs at least. Each record-service benchmark reports its raw baseline ("raw_ns",
// measured earlier in the run) and its own time over it ("x_raw"); run the raw one first
// (the default order does).
// Both drivers: sqlite, and firebird with the server of scripts/firebird start,
// KV_FIREBIRD_HOST, KV_FIREBIRD_DBDIR and root for the SYSDBA password file. The filled
// tables stay on disk between runs (KV_BENCH_CACHE, else the temp directory; Firebird in
// KV_FIREBIRD_DBDIR), since filling 100,000 wide rows takes longer than the measurements.
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "data/RecordServices.h"
#include "data/VariableServices.h"
#include "db/Session.h"
#include "db/firebird/Connection.h"
#include "db/firebird/Credentials.h"
#include "db/firebird/Statement.h"
#include "db/firebird/Transaction.h"
#include "db/sqlite/SqliteDriver.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "DriverSetups.h"
#include "RawRatio.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using kvbench::Timed;

constexpr int kRows = 100000;
constexpr int kColumns = 80;
constexpr int kTextColumns = 43;  // NAME and T1..T42
constexpr int kAppends = 10000;
constexpr int kPage = 64;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// NR, NAME, T1..T42 text, then 36 numbers, whole numbers and dates in turn.
db::TableDef WideDef(const std::string& name) {
  db::TableDef def;
  def.name = name;
  def.fields.push_back({"NR", db::ftInteger});
  def.fields.push_back({"NAME", db::ftString, 30});
  for (int i = 1; i < kTextColumns; ++i) def.fields.push_back({"T" + std::to_string(i), db::ftString, 20});
  for (int i = kTextColumns + 1; i < kColumns; ++i) {
    const db::TFieldType type = i % 3 == 0 ? db::ftFloat : i % 3 == 1 ? db::ftInteger : db::ftDate;
    def.fields.push_back({"Z" + std::to_string(i), type});
  }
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

std::vector<std::string> DescLines() {
  std::vector<std::string> lines;
  for (const auto& f : WideDef("X").fields) {
    const char* word = f.type == db::ftString ? "alpha" : f.type == db::ftFloat ? "num" : f.type == db::ftDate ? "Datum" : "Zahl";
    lines.push_back(f.name + ";" + word + ";" + std::to_string(f.type == db::ftString ? f.size : 0) + ";");
  }
  return lines;
}

const db::TableDef& Wide() {
  static const db::TableDef def = WideDef("WIDE");
  return def;
}

// Row r's value of column i: two text columns in five are filled.
db::Value CellValue(int r, int i) {
  const db::FieldDef& f = Wide().fields[static_cast<std::size_t>(i)];
  if (i == 0) return db::Value::Int(r);
  if (i == 1) return db::Value::Text("Kunde " + std::to_string((r * 7919) % 20000) + (r % 2 ? " groß" : " Größe"));
  if (f.type == db::ftString) return (r + i) % 5 < 2 ? db::Value::Text("Text " + std::to_string(r + i)) : db::Value();
  if (f.type == db::ftFloat) return db::Value::Float(r * 1.25 + i);
  if (f.type == db::ftInteger) return db::Value::Int(r + i);
  return db::Value::Float(37653.0 + r % 1000);  // a date as its day number
}

std::string ColumnList() {
  std::string s;
  for (const auto& f : Wide().fields) s += (s.empty() ? "" : ", ") + f.name;
  return s;
}

// "A = ?, B = ?, ..." over every column, for the updates.
std::string SetList() {
  std::string s;
  for (const auto& f : Wide().fields) s += (s.empty() ? "" : ", ") + f.name + " = ?";
  return s;
}

void FillTable(db::Database& d, const std::string& table, int rows) {
  std::string marks;
  for (int i = 0; i < kColumns; ++i) marks += i ? ", ?" : "?";
  auto stmt = d.PrepareStatement("INSERT INTO " + table + " (" + ColumnList() + ") VALUES (" + marks + ")");
  d.StartTransaction(db::Isolation::ReadCommitted);
  for (int r = 1; r <= rows; ++r) {
    stmt->Reset();
    for (int i = 0; i < kColumns; ++i) stmt->Bind(i + 1, CellValue(r, i));
    while (stmt->Step()) {
    }
  }
  d.Commit();
}

// The table of 100,000 rows is made once and kept; a marker table says it is complete.
void EnsureTables(db::Database& d) {
  const auto names = d.Conn().TableNames();
  const auto has = [&](const char* n) { return std::find(names.begin(), names.end(), n) != names.end(); };
  if (!has("FERTIG")) {
    if (has("WIDE")) d.DropTable("WIDE");
    d.CreateTable(WideDef("WIDE"));
    FillTable(d, "WIDE", kRows);
    db::TableDef done;
    done.name = "FERTIG";
    done.fields = {{"NR", db::ftInteger}};
    d.CreateTable(done);
  }
  if (has("NEU")) d.DropTable("NEU");
  d.CreateTable(WideDef("NEU"));
  // The updates of earlier runs left old row versions on the server, which the first
  // reader would clear on its time: one walk over every row clears them beforehand.
  auto walk = d.PrepareStatement("SELECT COUNT(*) FROM WIDE");
  while (walk->Step()) {
  }
}

// One driver's world: the engine's session with the record buffer and data files, and the
// raw connection to the same database.
struct World {
  explicit World(const std::string& driver) : firebird(driver == "firebird") {
    db::AliasDef alias;
    alias.name = "BENCH";
    alias.driver = driver;
    std::string password;
    if (firebird) {
      if (Env("KV_FIREBIRD_HOST").empty() || Env("KV_FIREBIRD_DBDIR").empty())
        throw std::runtime_error("KV_FIREBIRD_HOST and KV_FIREBIRD_DBDIR must be set (scripts/firebird)");
      const db::fb::Credentials login = db::fb::ReadCredentialsFile(db::fb::kSysdbaPasswordFile);
      server = {Env("KV_FIREBIRD_HOST"), Env("KV_FIREBIRD_DBDIR") + "/kv_wide_bench.fdb", login.user, login.password};
      if (!std::filesystem::exists(server.path)) db::fb::Connection::Create(server).Detach();
      alias.params["SERVER NAME"] = server.server + ":" + server.path;
      alias.params["USER NAME"] = login.user;
      password = login.password;
      dir = Env("KV_FIREBIRD_DBDIR");
    } else {
      const std::string base = Env("KV_BENCH_CACHE").empty() ? std::filesystem::temp_directory_path().string() : Env("KV_BENCH_CACHE");
      dir = base + "/kv_wide_bench_sqlite";
      std::filesystem::create_directories(dir);
      alias.params["PATH"] = dir;
    }
    config.AddAlias(alias);
    config.privateDir = dir;
    session = std::make_unique<db::Session>(config);
    if (!password.empty()) session->GetDatabase("BENCH").SetParam("PASSWORD", password);
    EnsureTables(session->OpenDatabase("BENCH"));
    if (firebird) {
      fb = std::make_unique<db::fb::Connection>(db::fb::Connection::Attach(server));
    } else {
      sqlite3_open_v2((dir + "/kv4.sqlite3").c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
      sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
      db::sqlite::RegisterFunctions(raw);  // the name index needs the engine's collation
    }
    root = std::make_unique<vcl::TComponent>(nullptr);
    auto* defs = new vcl::TComponent(root.get());
    defs->SetName("Definitionen");
    auto* sys = new vcl::TComponent(root.get());
    sys->SetName("SystemForm");
    Activate();
    byKey = NewFile(defs, "Wide_Datei", "WIDE", "");
    byName = NewFile(defs, "WideName_Datei", "WIDE", "NAME");
    appends = NewFile(defs, "Neu_Datei", "NEU", "");
    buffer = new kv::TSatz(defs);
    buffer->SetName("WideSatz");
    buffer->SetFieldDescLines(DescLines());
    auto* memory = new kv::TSpeicher(sys);
    memory->SetName("SystemMemory");
    memory->SetFieldDescLines({"gefunden;Wahrheit;0;", "eindeutig;Wahrheit;0;", "mehrdeutig;Wahrheit;0;", "EingabeEnde;Wahrheit;0;"});
  }
  ~World() {
    kv::TheFieldCache().SetRoot(nullptr);
    root.reset();
    kv::SetEngineSession(nullptr);
    session.reset();
    if (raw) sqlite3_close(raw);
    fb.reset();
  }
  void Activate() {
    kv::SetEngineSession(session.get());
    kv::TheFieldCache().SetRoot(root.get());
  }
  static kv::TDatenDatei* NewFile(vcl::TComponent* owner, const char* name, const char* table, const char* index) {
    auto* file = new kv::TDatenDatei(owner);
    file->SetName(name);
    file->SetDatabaseName("BENCH");
    file->SetTableName(table);
    file->SetIndexName(index);
    return file;
  }
  db::Database& Db() { return session->OpenDatabase("BENCH"); }

  bool firebird;
  std::string dir;
  db::fb::ConnectParams server;
  db::EngineConfig config;
  std::unique_ptr<db::Session> session;
  sqlite3* raw = nullptr;
  std::unique_ptr<db::fb::Connection> fb;
  std::unique_ptr<vcl::TComponent> root;
  kv::TDatenDatei* byKey = nullptr;
  kv::TDatenDatei* byName = nullptr;
  kv::TDatenDatei* appends = nullptr;
  kv::TSatz* buffer = nullptr;
};

kvbench::DriverSetups<World>& Worlds() {
  static kvbench::DriverSetups<World> worlds;
  return worlds;
}

World* Get(benchmark::State& state) {
  World* w = Worlds().Get(state);
  if (w) w->Activate();
  return w;
}

// The keys read: spread over the table, the same sequence for raw and engine. The
// multiplier less one is divisible by 2, 4 and 5, so every key comes once before any comes
// again: an update meets no record it wrote before in the same transaction.
int NextKey(int key) { return key * 7921 % kRows + 1; }

// ---- SQLite, raw ----

void ReadColumns(sqlite3_stmt* stmt, int from) {
  for (int i = from; i < from + kColumns; ++i) {
    switch (sqlite3_column_type(stmt, i)) {
      case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(stmt, i)); break;
      case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(stmt, i)); break;
      case SQLITE_NULL: break;
      default:
        benchmark::DoNotOptimize(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                             static_cast<std::size_t>(sqlite3_column_bytes(stmt, i))));
    }
  }
}

void SqliteKeyedRead(benchmark::State& state, World& w) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(w.raw, ("SELECT rowid, " + ColumnList() + " FROM WIDE WHERE NR = ?").c_str(), -1, &stmt, nullptr);
  int key = 1;
  Timed timed(state, "keyed", true);
  for (auto _ : state) {
    sqlite3_bind_int64(stmt, 1, key);
    if (sqlite3_step(stmt) != SQLITE_ROW) state.SkipWithError("key not found");
    ReadColumns(stmt, 1);
    sqlite3_reset(stmt);
    key = NextKey(key);
  }
  sqlite3_finalize(stmt);
}

// What a keyset cursor does by hand: pages of 64 after the last row's key.
void SqliteNext(benchmark::State& state, World& w, bool byName, const char* baseline) {
  const std::string cols = "rowid, " + ColumnList();
  const std::string order = byName ? "NAME COLLATE KV_CI, rowid" : "NR";
  const std::string after = byName ? "WHERE NAME COLLATE KV_CI >= ?1 AND (NAME COLLATE KV_CI > ?1 OR rowid > ?2) "
                                   : "WHERE NR > ?1 ";
  sqlite3_stmt* first = nullptr;
  sqlite3_stmt* next = nullptr;
  sqlite3_prepare_v2(w.raw, ("SELECT " + cols + " FROM WIDE ORDER BY " + order + " LIMIT 64").c_str(), -1, &first, nullptr);
  sqlite3_prepare_v2(w.raw, ("SELECT " + cols + " FROM WIDE " + after + "ORDER BY " + order + " LIMIT 64").c_str(), -1,
                     &next, nullptr);
  sqlite3_stmt* current = first;
  std::string lastName;
  std::int64_t lastId = 0, lastNr = 0;
  int left = kPage;
  Timed timed(state, baseline, true);
  for (auto _ : state) {
    if (left == 0) {
      sqlite3_reset(next);
      if (byName) {
        sqlite3_bind_text(next, 1, lastName.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(next, 2, lastId);
      } else {
        sqlite3_bind_int64(next, 1, lastNr);
      }
      current = next;
      left = kPage;
    }
    if (sqlite3_step(current) != SQLITE_ROW) {
      sqlite3_reset(first);
      current = first;
      sqlite3_step(current);
      left = kPage;
    }
    --left;
    lastId = sqlite3_column_int64(current, 0);
    lastNr = sqlite3_column_int64(current, 1);
    if (byName) lastName = reinterpret_cast<const char*>(sqlite3_column_text(current, 2));
    ReadColumns(current, 1);
  }
  sqlite3_finalize(first);
  sqlite3_finalize(next);
}

void BindCell(sqlite3_stmt* stmt, int at, const db::Value& v, std::string& text) {
  switch (v.kind()) {
    case db::Value::Kind::Null: sqlite3_bind_null(stmt, at); break;
    case db::Value::Kind::Int: sqlite3_bind_int64(stmt, at, v.AsInt()); break;
    case db::Value::Kind::Float: sqlite3_bind_double(stmt, at, v.AsFloat()); break;
    default:
      text = v.AsText();
      sqlite3_bind_text(stmt, at, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
}

void SqliteAppends(benchmark::State& state, World& w) {
  std::string marks;
  for (int i = 0; i < kColumns; ++i) marks += i ? ", ?" : "?";
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(w.raw, ("INSERT INTO NEU (" + ColumnList() + ") VALUES (" + marks + ")").c_str(), -1, &stmt, nullptr);
  std::vector<std::vector<db::Value>> rows(kAppends);
  for (int r = 0; r < kAppends; ++r)
    for (int i = 0; i < kColumns; ++i) rows[static_cast<std::size_t>(r)].push_back(CellValue(r + 1, i));
  std::string text;
  Timed timed(state, "append", true, kAppends);
  for (auto _ : state) {
    timed.Pause();
    sqlite3_exec(w.raw, "DELETE FROM NEU", nullptr, nullptr, nullptr);
    timed.Resume();
    sqlite3_exec(w.raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const auto& row : rows) {
      for (int i = 0; i < kColumns; ++i) BindCell(stmt, i + 1, row[static_cast<std::size_t>(i)], text);
      if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(w.raw));
      sqlite3_reset(stmt);
    }
    sqlite3_exec(w.raw, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(stmt);
}

void SqliteUpdate(benchmark::State& state, World& w) {
  const std::string sets = SetList();
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(w.raw, ("UPDATE WIDE SET " + sets + " WHERE NR = ?").c_str(), -1, &stmt, nullptr);
  std::string text;
  int key = 1, round = 0;
  sqlite3_exec(w.raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  Timed timed(state, "update", true);
  for (auto _ : state) {
    for (int i = 0; i < kColumns; ++i) BindCell(stmt, i + 1, CellValue(i ? key + round : key, i), text);
    sqlite3_bind_int64(stmt, kColumns + 1, key);
    if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(w.raw));
    sqlite3_reset(stmt);
    key = NextKey(key);
    ++round;
  }
  sqlite3_exec(w.raw, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(stmt);
}

// What a write by key needs at least: the search reads the record, the update writes it
// by its row id.
void SqliteSearchUpdate(benchmark::State& state, World& w) {
  const std::string sets = SetList();
  sqlite3_stmt* search = nullptr;
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(w.raw, ("SELECT rowid, " + ColumnList() + " FROM WIDE WHERE NR = ?").c_str(), -1, &search, nullptr);
  sqlite3_prepare_v2(w.raw, ("UPDATE WIDE SET " + sets + " WHERE rowid = ?").c_str(), -1, &update, nullptr);
  std::string text;
  int key = 1, round = 0;
  sqlite3_exec(w.raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  Timed timed(state, "search_update", true);
  for (auto _ : state) {
    sqlite3_bind_int64(search, 1, key);
    if (sqlite3_step(search) != SQLITE_ROW) state.SkipWithError("key not found");
    ReadColumns(search, 1);
    const std::int64_t id = sqlite3_column_int64(search, 0);
    sqlite3_reset(search);
    for (int i = 0; i < kColumns; ++i) BindCell(update, i + 1, CellValue(i ? key + round : key, i), text);
    sqlite3_bind_int64(update, kColumns + 1, id);
    if (sqlite3_step(update) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(w.raw));
    sqlite3_reset(update);
    key = NextKey(key);
    ++round;
  }
  sqlite3_exec(w.raw, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(search);
  sqlite3_finalize(update);
}

// ---- Firebird, raw ----

void FbKeyedRead(benchmark::State& state, World& w) {
  db::fb::Transaction tx(*w.fb, {db::fb::Isolation::ReadCommitted, true});
  db::fb::Statement st(*w.fb, tx, "SELECT KV$ID, " + ColumnList() + " FROM WIDE WHERE NR = ?");
  int key = 1;
  Timed timed(state, "keyed", true);
  for (auto _ : state) {
    st.Execute(tx, {static_cast<std::int64_t>(key)});
    if (!st.Fetch()) state.SkipWithError("key not found");
    benchmark::DoNotOptimize(st.CurrentRow());
    st.Close();
    key = NextKey(key);
  }
}

void FbNext(benchmark::State& state, World& w, bool byName, const char* baseline) {
  db::fb::Transaction tx(*w.fb, {db::fb::Isolation::ReadCommitted, true});
  const std::string cols = "KV$ID, " + ColumnList();
  const std::string order = byName ? "NAME, KV$ID" : "NR";
  // As the engine's keyset spells it: "KV$ID + 0" keeps the walk on the (NAME, KV$ID) index.
  const std::string after = byName ? "WHERE NAME >= ? AND (NAME > ? OR KV$ID + 0 > ?) " : "WHERE NR > ? ";
  db::fb::Statement first(*w.fb, tx, "SELECT FIRST 64 " + cols + " FROM WIDE ORDER BY " + order);
  db::fb::Statement next(*w.fb, tx, "SELECT FIRST 64 " + cols + " FROM WIDE " + after + "ORDER BY " + order);
  std::vector<db::fb::Row> rows;
  std::size_t at = 0;
  Timed timed(state, baseline, true);
  for (auto _ : state) {
    if (at == rows.size()) {
      db::fb::Row last = rows.empty() ? db::fb::Row{} : rows.back();
      rows.clear();
      at = 0;
      if (!last.empty()) {
        if (byName) next.Execute(tx, {last[2], last[2], last[0]});
        else next.Execute(tx, {last[1]});
        next.FetchBatch(kPage, rows);
      }
      if (rows.empty()) {
        first.Execute(tx);
        first.FetchBatch(kPage, rows);
      }
    }
    benchmark::DoNotOptimize(rows[at++]);
  }
}

db::fb::Value FbCell(const db::Value& v) {
  switch (v.kind()) {
    case db::Value::Kind::Null: return std::monostate();
    case db::Value::Kind::Int: return v.AsInt();
    case db::Value::Kind::Float: return v.AsFloat();
    default: return v.AsText();
  }
}

// Dates go in as their day numbers through the engine's conversion elsewhere; raw takes a
// date the server converts itself.
db::fb::Row FbRow(int r) {
  db::fb::Row row;
  const db::TableDef& def = Wide();
  for (int i = 0; i < kColumns; ++i) {
    if (def.fields[static_cast<std::size_t>(i)].type == db::ftDate) row.push_back(db::fb::Date{2003, 2, 1 + r % 28});
    else row.push_back(FbCell(CellValue(r, i)));
  }
  return row;
}

void FbAppends(benchmark::State& state, World& w) {
  std::string marks;
  for (int i = 0; i < kColumns; ++i) marks += i ? ", ?" : "?";
  std::vector<db::fb::Row> rows;
  for (int r = 0; r < kAppends; ++r) rows.push_back(FbRow(r + 1));
  Timed timed(state, "append", true, kAppends);
  for (auto _ : state) {
    timed.Pause();
    {
      db::fb::Transaction clear(*w.fb);
      db::fb::Statement del(*w.fb, clear, "DELETE FROM NEU");
      del.Execute(clear);
      clear.Commit();
    }
    timed.Resume();
    db::fb::Transaction tx(*w.fb);
    db::fb::Statement insert(*w.fb, tx, "INSERT INTO NEU (" + ColumnList() + ") VALUES (" + marks + ")");
    for (const auto& row : rows) insert.Execute(tx, row);
    tx.Commit();
  }
}

void FbUpdate(benchmark::State& state, World& w) {
  const std::string sets = SetList();
  db::fb::Transaction tx(*w.fb);
  db::fb::Statement st(*w.fb, tx, "UPDATE WIDE SET " + sets + " WHERE NR = ?");
  int key = 1, round = 0;
  Timed timed(state, "update", true);
  for (auto _ : state) {
    db::fb::Row row = FbRow(key + round);
    row[0] = static_cast<std::int64_t>(key);
    row.push_back(static_cast<std::int64_t>(key));
    st.Execute(tx, row);
    key = NextKey(key);
    ++round;
  }
  tx.Commit();
}

// The search reads the record with its version; the update writes it by its row id while
// it is that version, which takes the lock in the same statement.
void FbSearchUpdate(benchmark::State& state, World& w) {
  const std::string sets = SetList();
  db::fb::Transaction tx(*w.fb);
  db::fb::Statement search(*w.fb, tx, "SELECT KV$ID, " + ColumnList() + ", RDB$RECORD_VERSION FROM WIDE WHERE NR = ?");
  db::fb::Statement update(*w.fb, tx, "UPDATE WIDE SET " + sets + " WHERE KV$ID = ? AND RDB$RECORD_VERSION = ?");
  int key = 1, round = 0;
  Timed timed(state, "search_update", true);
  for (auto _ : state) {
    search.Execute(tx, {static_cast<std::int64_t>(key)});
    if (!search.Fetch()) state.SkipWithError("key not found");
    const db::fb::Row found = search.CurrentRow();
    search.Close();
    db::fb::Row row = FbRow(key + round);
    row[0] = static_cast<std::int64_t>(key);
    row.push_back(found.front());
    row.push_back(found.back());
    update.Execute(tx, row);
    key = NextKey(key);
    ++round;
  }
  tx.Commit();
}

// ---- the baselines ----

void BM_RawKeyedRead(benchmark::State& state) {
  if (World* w = Get(state)) w->firebird ? FbKeyedRead(state, *w) : SqliteKeyedRead(state, *w);
}
BENCHMARK(BM_RawKeyedRead)->DenseRange(0, 1);

void BM_RawNextByKey(benchmark::State& state) {
  if (World* w = Get(state)) w->firebird ? FbNext(state, *w, false, "next") : SqliteNext(state, *w, false, "next");
}
BENCHMARK(BM_RawNextByKey)->DenseRange(0, 1);

void BM_RawNextByName(benchmark::State& state) {
  if (World* w = Get(state)) w->firebird ? FbNext(state, *w, true, "name") : SqliteNext(state, *w, true, "name");
}
BENCHMARK(BM_RawNextByName)->DenseRange(0, 1);

void BM_RawAppend10000(benchmark::State& state) {
  if (World* w = Get(state)) w->firebird ? FbAppends(state, *w) : SqliteAppends(state, *w);
}
BENCHMARK(BM_RawAppend10000)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawUpdateAll(benchmark::State& state) {
  if (World* w = Get(state)) w->firebird ? FbUpdate(state, *w) : SqliteUpdate(state, *w);
}
BENCHMARK(BM_RawUpdateAll)->DenseRange(0, 1);

void BM_RawSearchUpdateAll(benchmark::State& state) {
  if (World* w = Get(state)) w->firebird ? FbSearchUpdate(state, *w) : SqliteSearchUpdate(state, *w);
}
BENCHMARK(BM_RawSearchUpdateAll)->DenseRange(0, 1);

// ---- the record services ----

void BM_KVReadKey(benchmark::State& state) {
  World* w = Get(state);
  if (!w) return;
  int key = 1;
  Timed timed(state, "keyed", false);
  for (auto _ : state) {
    w->buffer->DataSet().Field(0).SetValue(db::Value::Int(key));
    kv::KVRead(*w->byKey, *w->buffer, " ");
    if (!kv::LastRecordFlags().unique) state.SkipWithError("key not found");
    key = NextKey(key);
  }
}
BENCHMARK(BM_KVReadKey)->DenseRange(0, 1);

void Step(benchmark::State& state, kv::TDatenDatei& file, const char* mode, const char* baseline) {
  World* w = Get(state);
  if (!w) return;
  file.SetActive(true);
  kv::KVRead(file, *w->buffer, mode);  // the first reads the current record
  Timed timed(state, baseline, false);
  for (auto _ : state) kv::KVRead(file, *w->buffer, mode);  // from the last round to the first
}

void BM_KVReadNextByKey(benchmark::State& state) {
  if (World* w = Get(state)) Step(state, *w->byKey, "N", "next");
}
BENCHMARK(BM_KVReadNextByKey)->DenseRange(0, 1);

void BM_KVReadPriorByKey(benchmark::State& state) {
  if (World* w = Get(state)) Step(state, *w->byKey, "P", "next");
}
BENCHMARK(BM_KVReadPriorByKey)->DenseRange(0, 1);

void BM_KVReadNextByName(benchmark::State& state) {
  if (World* w = Get(state)) Step(state, *w->byName, "N", "name");
}
BENCHMARK(BM_KVReadNextByName)->DenseRange(0, 1);

void BM_KVReadPriorByName(benchmark::State& state) {
  if (World* w = Get(state)) Step(state, *w->byName, "P", "name");
}
BENCHMARK(BM_KVReadPriorByName)->DenseRange(0, 1);

void FillBuffer(kv::TSatz& buffer, int r) {
  for (int i = 0; i < kColumns; ++i) buffer.DataSet().Field(i).SetValue(CellValue(r, i));
}

void BM_KVWriteAppend10000(benchmark::State& state) {
  World* w = Get(state);
  if (!w) return;
  // The rows made beforehand, as for the raw appends.
  std::vector<std::vector<db::Value>> rows(kAppends);
  for (int r = 0; r < kAppends; ++r)
    for (int i = 0; i < kColumns; ++i) rows[static_cast<std::size_t>(r)].push_back(CellValue(r + 1, i));
  Timed timed(state, "append", false, kAppends);
  for (auto _ : state) {
    timed.Pause();
    w->appends->SetActive(false);
    w->Db().EmptyTable("NEU");
    w->appends->SetActive(true);
    timed.Resume();
    w->Db().StartTransaction(db::Isolation::ReadCommitted);
    for (const auto& row : rows) {
      for (int i = 0; i < kColumns; ++i) w->buffer->DataSet().Field(i).SetValue(row[static_cast<std::size_t>(i)]);
      kv::KVWrite(*w->appends, *w->buffer, "");
    }
    w->Db().Commit();
  }
}
BENCHMARK(BM_KVWriteAppend10000)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

// KVWrite " " on an existing key in one transaction: finds the record and writes all 80
// columns; against the raw update alone and against the raw search and update.
void BM_KVWriteUpdateAll(benchmark::State& state) {
  World* w = Get(state);
  if (!w) return;
  int key = 1, round = 0;
  w->Db().StartTransaction(db::Isolation::ReadCommitted);
  Timed timed(state, "update", false);
  timed.Also("search_update");
  for (auto _ : state) {
    FillBuffer(*w->buffer, key + round);
    w->buffer->DataSet().Field(0).SetValue(db::Value::Int(key));
    kv::KVWrite(*w->byKey, *w->buffer, " ");
    key = NextKey(key);
    ++round;
  }
  w->Db().Commit();
}
BENCHMARK(BM_KVWriteUpdateAll)->DenseRange(0, 1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  Worlds().Clear();
  benchmark::Shutdown();
  return 0;
}
