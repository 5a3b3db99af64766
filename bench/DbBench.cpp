// The engine's sqlite driver against raw prepared SQLite statements doing the same work,
// on a table of 100,000 rows and 30 fields: a keyed read, a step to the next row in key
// order (primary and case-insensitive name index), a single-row autocommitted write, a
// scan of the whole table, scans through a filter callback and a filter text that keep one
// row in ten, 10,000 rows appended in one transaction, and an open that reads no row; and
// a keyed update with its values written in against the same with its values bound.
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
#include <vector>

namespace {

// Row r carries the key 2 * r, so the filled table holds the even keys 0 to 199998. The benchmarks
// rely on this: a random key is drawn as a row number times two, and new rows take odd keys.
constexpr int kRows = 100000;
constexpr int kFields = 30;

// The field's index decides its type: from F2 on, the remainder by 3 gives date (2), string (0) or
// number (1). The number fields are therefore F4, F7 and so on up to F28, nine in all, which
// UpdateText and the filter on F4 depend on. Populate and the append benchmarks repeat the same
// remainders, so a change here has to be made there too.
db::TableDef ArticleDef(const std::string& table) {
  db::TableDef def;
  def.name = table;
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
  // Comparing names without case takes a collation that plain SQLite does not have, which is why
  // Fixture registers the engine's functions on its raw connection.
  name.caseInsensitive = true;
  def.indexes = {pk, name};
  return def;
}

// Runs on both drivers, so the SQLite and the Firebird benchmarks measure the same rows.
void Populate(db::Database& d) {
  const db::TableDef def = ArticleDef("ARTIKEL");
  d.CreateTable(def);
  d.CreateTable(ArticleDef("NEU"));  // empty: the target of the append benchmarks
  std::string sql = "INSERT INTO ARTIKEL (", marks;
  for (int i = 0; i < kFields; ++i) {
    sql += (i ? ", " : "") + def.fields[static_cast<std::size_t>(i)].name;
    marks += i ? ", ?" : "?";
  }
  // One statement is prepared for the whole fill, with a mark for each field in the order of the
  // definition, so field i binds to parameter i + 1.
  auto stmt = d.PrepareStatement(sql + ") VALUES (" + marks + ")");
  // A single transaction around the fill spares a commit for each of the 100,000 rows.
  d.StartTransaction(db::Isolation::ReadCommitted);
  // The fixed seed gives the same names on each run and on both drivers, which keeps results
  // comparable.
  std::mt19937 rng(42);
  for (int r = 0; r < kRows; ++r) {
    stmt->Reset();
    stmt->Bind(1, db::Value::Int(r * 2));
    // Numbers below 20000 with two endings make at most 40,000 different names for 100,000 rows,
    // so the index on NAME holds many equal entries. The umlaut and the sharp s put letters beyond
    // ASCII into its comparisons.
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

// Holds two connections to one database file: the engine's session and a raw SQLite handle, so
// both sides of a comparison work on the same table.
struct Fixture {
  std::string dir;
  std::unique_ptr<db::Session> session;
  sqlite3* raw = nullptr;

  Fixture() {
    // mkdtemp writes the chosen name over the X characters in place, so it needs a string of its
    // own that it may change.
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
    // The handle is opened without the create flag, so it comes after Populate, when the engine
    // has made the file.
    sqlite3_open_v2((dir + "/kv4.sqlite3").c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // This setting belongs to the connection and not to the file, so the raw handle needs it
    // itself. With it a commit waits for the disk, a large part of what the single-row write
    // measures.
    sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    db::sqlite::RegisterFunctions(raw);  // the index on NAME needs the engine's collation
  }

  // Both connections are closed before their directory is removed. sqlite3_close refuses while a
  // statement is still open, so the raw benchmarks finalize theirs before they return.
  ~Fixture() {
    sqlite3_close(raw);
    session.reset();
    std::filesystem::remove_all(dir);
  }

};

// Built at the first call and kept until the program ends. The benchmarks call it ahead of their
// timed loops, so filling the table is not measured, and rows that one benchmark leaves behind are
// seen by those after it.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// Every column by its storage class, as a reader that keeps the values must.
void ReadColumns(sqlite3_stmt* stmt) {
  // The raw statements select rowid before the table's fields, so there are kFields + 1 columns, 0
  // to 30, and NR is column 1.
  for (int i = 0; i <= kFields; ++i) {
    // The type is asked before the value is fetched, because SQLite leaves it undefined once a
    // fetch has converted the column.
    switch (sqlite3_column_type(stmt, i)) {
      case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(stmt, i)); break;
      case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(stmt, i)); break;
      case SQLITE_NULL: break;
      default:
        // Text first, then its length: sqlite3_column_bytes then gives the size of the UTF-8 text
        // just fetched.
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
  // BM_RawKeyedRead and BM_FirebirdKeyedRead use the same seed, so they look up the same sequence
  // of keys.
  std::mt19937 rng(1);
  for (auto _ : state) {
    t.SetKey();
    // The draw is reduced to a row number and doubled, so the key exists: a draw of 100003 gives
    // row 3 and key 6.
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
    // SQLite refuses new values on a statement that has been stepped and not reset, so the next
    // bind depends on this.
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
}
BENCHMARK(BM_RawKeyedRead);

// An open that reads no row: the table's definition, its access and its lock.
void BM_EngineOpenTable(benchmark::State& state) {
  db::TableCursor t(*Shared().session, "BENCH", "ARTIKEL");
  for (auto _ : state) {
    t.Open(false);
    t.Close();
  }
}
BENCHMARK(BM_EngineOpenTable);

// Walks in the order of the given index and starts over at the end, so each iteration has a row to
// read however many the library asks for. The iteration that wraps makes two moves.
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
  // Below the smallest key, 0, so that the first row is included.
  std::int64_t last = -1;
  int left = 0;
  for (auto _ : state) {
    if (left == 0) {
      sqlite3_reset(stmt);
      sqlite3_bind_int64(stmt, 1, last);
      left = 64;
    }
    // The batch ran out early, so the last key is passed: 100,000 rows make 1,562 full batches and
    // one of 32. The walk goes back to the start, and this iteration reads no row.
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

// A keyed update of nine number fields as modules write it, the values in the text (lifted out
// and bound by the engine), against the same statement with its values bound by the caller;
// both in one transaction, rolled back after the run.
std::string UpdateText(bool marks, std::int64_t key) {
  // Builds either form of the statement. With marks the key is ignored; without, key 1000 gives
  // 1000 % 997 = 3 and the values 3.10 for F4 to 3.18 for F28.
  std::string sql = "UPDATE ARTIKEL SET ";
  for (int f = 4, n = 0; n < 9; f += 3, ++n) {
    sql += (n ? ", F" : "F") + std::to_string(f) + " = ";
    sql += marks ? "?" : std::to_string(key % 997) + "." + std::to_string(10 + n);
  }
  return sql + " WHERE NR = " + (marks ? "?" : std::to_string(key));
}

// The key is part of the values and of the condition, so the text changes from one iteration to
// the next.
void BM_EngineLiteralUpdate(benchmark::State& state) {
  db::Database& d = Shared().session->OpenDatabase("BENCH");
  d.StartTransaction(db::Isolation::ReadCommitted);
  std::int64_t key = 0;
  for (auto _ : state) {
    key = (key + 2) % (2 * kRows);
    d.ExecSql(UpdateText(false, key));
  }
  // The values written stay below 1000, and F4 is among them. If they were kept, updated rows
  // would all pass F4 < 12504, and the later filter text scans would no longer keep one row in
  // ten.
  d.Rollback();
}
BENCHMARK(BM_EngineLiteralUpdate);

void BM_EngineBoundUpdate(benchmark::State& state) {
  db::Database& d = Shared().session->OpenDatabase("BENCH");
  const std::string sql = UpdateText(true, 0);
  d.StartTransaction(db::Isolation::ReadCommitted);
  std::int64_t key = 0;
  // Nine field values and, last, the key, in the order of the marks in the text.
  std::vector<db::Value> values(10);
  for (auto _ : state) {
    key = (key + 2) % (2 * kRows);
    for (int n = 0; n < 9; ++n)
      values[static_cast<std::size_t>(n)] = db::Value::Float(static_cast<double>(key % 997) + (10 + n) / 100.0);
    values[9] = db::Value::Int(key);
    d.ExecSql(sql, values);
  }
  d.Rollback();
}
BENCHMARK(BM_EngineBoundUpdate);

// No transaction is open, so each Post commits by itself.
void BM_EngineAutocommitWrite(benchmark::State& state) {
  db::TableCursor t(*Shared().session, "BENCH", "ARTIKEL");
  t.Open();
  // Odd keys, never used by the filled rows; kept over repetitions, whose rows stay.
  static std::int64_t nr = 1;
  for (auto _ : state) {
    t.Append();
    t.SetField(0, db::Value::Int(nr += 2));
    t.SetField(1, db::Value::Text("Neu"));
    t.Post();
  }
}
// The fixed count limits what is left in ARTIKEL to 2,000 rows a run. They have odd keys and no
// F4, so neither filter of the later scans keeps them.
BENCHMARK(BM_EngineAutocommitWrite)->Iterations(2000);

void BM_RawAutocommitWrite(benchmark::State& state) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(Shared().raw, "INSERT INTO ARTIKEL (NR, NAME) VALUES (?, 'Neu')", -1, &stmt, nullptr);
  // Starts far above the filled keys and the engine's odd ones, so the two write benchmarks do not
  // collide on the primary key.
  static std::int64_t nr = 1000000001;  // kept over repetitions
  for (auto _ : state) {
    sqlite3_bind_int64(stmt, 1, nr += 2);
    // An insert returns no row, so one step runs it to the end, and outside a transaction that
    // includes the commit.
    if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(Shared().raw));
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
}
BENCHMARK(BM_RawAutocommitWrite)->Iterations(2000);

// Next over the whole table of 100,000 rows in key order, every field read.
void EngineScan(benchmark::State& state, db::Session& session, bool filtered) {
  db::TableCursor t(session, "BENCH", "ARTIKEL");
  t.Open();
  // The filter keeps one row in ten, deciding on a field as a module's filter does.
  t.SetOnFilterRecord([](const db::TableCursor& c) { return c.Field(0).AsInt() % 20 == 0; });
  t.SetFiltered(filtered);
  std::int64_t rows = 0;
  for (auto _ : state) {
    for (t.First(); !t.Eof(); t.Next(), ++rows) ReadAllFields(state, t);
  }
  // Counts the rows delivered over all iterations and reports them per second, so a filtered scan
  // shows the rate of kept rows, not of rows examined.
  state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}

void BM_EngineScan(benchmark::State& state) { EngineScan(state, *Shared().session, false); }
BENCHMARK(BM_EngineScan)->Unit(benchmark::kMillisecond);

void BM_EngineFilteredScan(benchmark::State& state) { EngineScan(state, *Shared().session, true); }
BENCHMARK(BM_EngineFilteredScan)->Unit(benchmark::kMillisecond);

// The raw scans do what the engine's keyset does: batches of 64 after the last key, the
// filter tested on each row before its fields are read.
void RawScan(benchmark::State& state, bool filtered) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(Shared().raw, "SELECT rowid, * FROM ARTIKEL WHERE NR > ? ORDER BY NR LIMIT 64", -1, &stmt,
                     nullptr);
  std::int64_t rows = 0;
  for (auto _ : state) {
    std::int64_t last = -1;
    for (;;) {
      sqlite3_reset(stmt);
      sqlite3_bind_int64(stmt, 1, last);
      int n = 0;
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++n;
        last = sqlite3_column_int64(stmt, 1);
        // The test comes after n and last are updated. A rejected row still has to count towards
        // the batch and move the start of the next one; otherwise a full batch would look short
        // and end the scan too soon.
        if (filtered && last % 20 != 0) continue;
        ReadColumns(stmt);
        ++rows;
      }
      // A short batch means the end of the table. If the row count is a multiple of 64, one more
      // batch, an empty one, ends the scan.
      if (n < 64) break;
    }
  }
  sqlite3_finalize(stmt);
  state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}

void BM_RawScan(benchmark::State& state) { RawScan(state, false); }
BENCHMARK(BM_RawScan)->Unit(benchmark::kMillisecond);

void BM_RawFilteredScan(benchmark::State& state) { RawScan(state, true); }
BENCHMARK(BM_RawFilteredScan)->Unit(benchmark::kMillisecond);

// A filter text keeping one row in ten (F4 < 12504), narrowed in the fetch's SQL.
void EngineFilterTextScan(benchmark::State& state, db::Session& session) {
  db::TableCursor t(session, "BENCH", "ARTIKEL");
  t.Open();
  // F4 = 1.25 * r + 4 is below 12504 for the rows 0 to 9999, and row 10000 lies exactly on the
  // limit and is left out.
  t.SetFilter("F4 < 12504");
  t.SetFiltered(true);
  std::int64_t rows = 0;
  for (auto _ : state) {
    for (t.First(); !t.Eof(); t.Next(), ++rows) ReadAllFields(state, t);
  }
  state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}

void BM_EngineFilterTextScan(benchmark::State& state) { EngineFilterTextScan(state, *Shared().session); }
BENCHMARK(BM_EngineFilterTextScan)->Unit(benchmark::kMillisecond);

// The condition is part of the statement, so LIMIT counts rows that pass, and n can count them
// without a test of its own, unlike in RawScan. The 10,000 rows make 156 full batches and one of
// 16; for that last one SQLite has to examine the rest of the table before it can report the end.
void BM_RawFilterTextScan(benchmark::State& state) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(Shared().raw,
                     "SELECT rowid, * FROM ARTIKEL WHERE NR > ? AND F4 < 12504 ORDER BY NR LIMIT 64", -1, &stmt,
                     nullptr);
  std::int64_t rows = 0;
  for (auto _ : state) {
    std::int64_t last = -1;
    for (;;) {
      sqlite3_reset(stmt);
      sqlite3_bind_int64(stmt, 1, last);
      int n = 0;
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++n;
        last = sqlite3_column_int64(stmt, 1);
        ReadColumns(stmt);
        ++rows;
      }
      if (n < 64) break;
    }
  }
  sqlite3_finalize(stmt);
  state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawFilterTextScan)->Unit(benchmark::kMillisecond);

constexpr int kAppendRows = 10000;

// 10,000 rows of 30 fields appended in one transaction to the empty table NEU.
void EngineAppend(benchmark::State& state, db::Session& session) {
  db::Database& d = session.OpenDatabase("BENCH");
  db::TableCursor t(session, "BENCH", "NEU");
  for (auto _ : state) {
    // Emptying the table is not timed but has to happen in each round, since the keys 0 to 9999
    // repeat and the primary key is unique. The cursor is closed around it and opened again on the
    // empty table.
    state.PauseTiming();
    t.Close();
    d.EmptyTable("NEU");
    t.Open();
    state.ResumeTiming();
    // Start and commit both lie within the timed part, as in BM_RawAppend10000.
    d.StartTransaction(db::Isolation::ReadCommitted);
    for (int r = 0; r < kAppendRows; ++r) {
      t.Append();
      t.SetField(0, db::Value::Int(r));
      t.SetField(1, db::Value::Text("Artikel " + std::to_string(r)));
      for (int i = 2; i < kFields; ++i) {
        if (i % 3 == 0) t.SetField(i, db::Value::Text("Text " + std::to_string(r + i)));
        else if (i % 3 == 1) t.SetField(i, db::Value::Float(r * 1.25 + i));
        else t.SetField(i, db::Value::Float(37653.0 + r % 100));
      }
      t.Post();
    }
    d.Commit();
  }
}

void BM_EngineAppend10000(benchmark::State& state) { EngineAppend(state, *Shared().session); }
BENCHMARK(BM_EngineAppend10000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RawAppend10000(benchmark::State& state) {
  sqlite3* raw = Shared().raw;
  // Without a list of columns the values go by position, so the marks must match the number and
  // order of the fields in ArticleDef.
  std::string sql = "INSERT INTO NEU VALUES (?", text;
  for (int i = 1; i < kFields; ++i) sql += ", ?";
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(raw, (sql + ")").c_str(), -1, &stmt, nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3_exec(raw, "DELETE FROM NEU", nullptr, nullptr, nullptr);
    state.ResumeTiming();
    // IMMEDIATE takes the write lock at once instead of at the first insert.
    sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int r = 0; r < kAppendRows; ++r) {
      sqlite3_bind_int64(stmt, 1, r);
      text = "Artikel " + std::to_string(r);
      // SQLite has to copy the string, because text is overwritten for the next string field
      // before the statement is stepped.
      sqlite3_bind_text(stmt, 2, text.c_str(), -1, SQLITE_TRANSIENT);
      for (int i = 2; i < kFields; ++i) {
        if (i % 3 == 0) {
          text = "Text " + std::to_string(r + i);
          sqlite3_bind_text(stmt, i + 1, text.c_str(), -1, SQLITE_TRANSIENT);
        } else if (i % 3 == 1) {
          sqlite3_bind_double(stmt, i + 1, r * 1.25 + i);
        } else {
          // A literal lives as long as the program, so it can be bound without a copy.
          sqlite3_bind_text(stmt, i + 1, "2003-02-01", -1, SQLITE_STATIC);
        }
      }
      if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(raw));
      sqlite3_reset(stmt);
    }
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(stmt);
}
BENCHMARK(BM_RawAppend10000)->Unit(benchmark::kMillisecond)->Iterations(5);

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
    // The process id keeps the files of two runs at the same time apart.
    params = {host, std::string(dir) + "/kv_db_bench_" + std::to_string(getpid()) + ".fdb", login.user, login.password};
    // The new database is let go of at once; the session below attaches to it through the alias.
    db::fb::Connection::Create(params).Detach();
    db::EngineConfig config;
    db::AliasDef alias;
    alias.name = "BENCH";
    alias.driver = "firebird";
    alias.params["SERVER NAME"] = params.server + ":" + params.path;
    alias.params["USER NAME"] = params.user;
    config.AddAlias(alias);
    session = std::make_unique<db::Session>(config);
    // The password goes to the database object before OpenDatabase, which needs it to log in.
    session->GetDatabase("BENCH").SetParam("PASSWORD", params.password);
    Populate(session->OpenDatabase("BENCH"));
  }

  ~FirebirdFixture() {
    if (!session) return;
    // The session has to give up its connection first, since Firebird does not drop a database
    // that others are attached to.
    session.reset();
    db::fb::Connection::Attach(params).Drop();
  }
};

// Returns null after marking the benchmark as skipped, so callers must test the result before
// using it. The database is built at the first call and shared by the benchmarks after it.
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
  // A counter apart from the SQLite one, as this table lies in another database. The first key
  // written is 3, between the filled keys 2 and 4.
  static std::int64_t nr = 1;  // kept over repetitions, whose rows stay
  for (auto _ : state) {
    t.Append();
    t.SetField(0, db::Value::Int(nr += 2));
    t.SetField(1, db::Value::Text("Neu"));
    t.Post();
  }
}
BENCHMARK(BM_FirebirdAutocommitWrite)->Iterations(500);

void BM_FirebirdScan(benchmark::State& state) {
  if (db::Session* session = FirebirdSession(state)) EngineScan(state, *session, false);
}
BENCHMARK(BM_FirebirdScan)->Unit(benchmark::kMillisecond);

void BM_FirebirdFilteredScan(benchmark::State& state) {
  if (db::Session* session = FirebirdSession(state)) EngineScan(state, *session, true);
}
BENCHMARK(BM_FirebirdFilteredScan)->Unit(benchmark::kMillisecond);

void BM_FirebirdFilterTextScan(benchmark::State& state) {
  if (db::Session* session = FirebirdSession(state)) EngineFilterTextScan(state, *session);
}
BENCHMARK(BM_FirebirdFilterTextScan)->Unit(benchmark::kMillisecond);

// The same loop as BM_EngineAppend10000 on the other session, so the two differ by the driver and
// its server.
void BM_FirebirdAppend10000(benchmark::State& state) {
  if (db::Session* session = FirebirdSession(state)) EngineAppend(state, *session);
}
BENCHMARK(BM_FirebirdAppend10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
