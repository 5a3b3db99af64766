// Raw reads through the Firebird client layer over loopback, on a table of 100,000 rows
// and 30 columns: a keyed read of one row, and the next row in key order and in the order
// of a case-insensitive name index, fetched by keyset queries in batches of 64 as the
// engine's cursors do; and a sequence's value read as a cursor and as a singleton, as the
// driver reads its schema counter before each lookup of a table. Needs the server of scripts/firebird start, KV_FIREBIRD_HOST and
// KV_FIREBIRD_DBDIR (scripts/firebird tempdir), and root to read the SYSDBA password.
#include "db/firebird/Connection.h"
#include "db/firebird/Credentials.h"
#include "db/firebird/Statement.h"
#include "db/firebird/Transaction.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace {

using namespace db::fb;

constexpr std::int64_t kRows = 100000;
constexpr std::size_t kBatch = 64;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string TableDdl() {
  std::string sql =
      "CREATE TABLE ARTIKEL (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) COLLATE WIN1252_CI, "
      "PREIS NUMERIC(18,4), DATUM DATE";
  for (int i = 4; i < 30; ++i) sql += ", F" + std::to_string(i) + (i % 2 ? " VARCHAR(30)" : " NUMERIC(18,4)");
  return sql + ")";
}

// The benchmark database: created and filled at the first use, dropped at exit.
class BenchDatabase {
public:
  static BenchDatabase* Get(std::string& why) {
    static std::unique_ptr<BenchDatabase> instance;
    static std::string error;
    if (!instance && error.empty()) {
      try {
        instance.reset(new BenchDatabase());
      } catch (const std::exception& e) {
        error = e.what();
      }
    }
    why = error;
    return instance.get();
  }

  ~BenchDatabase() {
    try {
      connection.Drop();
    } catch (const std::exception&) {
      // The file stays in the benchmark directory; nothing else is lost.
    }
  }

  Connection connection;

private:
  BenchDatabase() : connection(Open()) { Fill(); }

  static Connection Open() {
    if (Env("KV_FIREBIRD_HOST").empty() || Env("KV_FIREBIRD_DBDIR").empty())
      throw std::runtime_error("KV_FIREBIRD_HOST and KV_FIREBIRD_DBDIR must be set (scripts/firebird)");
    const Credentials login = ReadCredentialsFile(kSysdbaPasswordFile);
    const std::string file = Env("KV_FIREBIRD_DBDIR") + "/kv_fb_bench_" + std::to_string(getpid()) + ".fdb";
    return Connection::Create({Env("KV_FIREBIRD_HOST"), file, login.user, login.password});
  }

  void Run(const std::string& sql) {
    Transaction tx(connection);
    Statement st(connection, tx, sql);
    st.Execute(tx);
    tx.Commit();
  }

  void Fill() {
    Run("CREATE COLLATION WIN1252_CI FOR WIN1252 FROM WIN_PTBR CASE INSENSITIVE ACCENT SENSITIVE");
    Run(TableDdl());
    Transaction tx(connection);
    std::string sql = "INSERT INTO ARTIKEL VALUES (?";
    for (int i = 1; i < 30; ++i) sql += ", ?";
    Statement insert(connection, tx, sql + ")");
    std::mt19937 random(42);
    for (std::int64_t id = 1; id <= kRows; ++id) {
      Row row{id, "Artikel Größe " + std::to_string(random() % 50000), Decimal{id * 125, 4}, Date{2003, 2, 1}};
      for (int i = 4; i < 30; ++i)
        row.push_back(i % 2 ? Value(std::string("Feld mit Text ") + std::to_string(i)) : Value(Decimal{id, 2}));
      insert.Execute(tx, row);
    }
    tx.Commit();
    Run("CREATE UNIQUE INDEX ARTIKEL_NAME ON ARTIKEL (NAME, ID)");
  }
};

#define BENCH_DATABASE(state)              \
  std::string why;                         \
  BenchDatabase* bench = BenchDatabase::Get(why); \
  if (!bench) {                            \
    (state).SkipWithError(why.c_str());    \
    return;                                \
  }                                        \
  Connection& c = bench->connection

void BM_FbKeyedRead(benchmark::State& state) {
  BENCH_DATABASE(state);
  Transaction tx(c, {Isolation::ReadCommitted, true});
  Statement st(c, tx, "SELECT * FROM ARTIKEL WHERE ID = ?");
  std::mt19937 random(7);
  for (auto _ : state) {
    st.Execute(tx, {static_cast<std::int64_t>(random() % kRows + 1)});
    if (!st.Fetch()) state.SkipWithError("row missing");
    benchmark::DoNotOptimize(st.CurrentRow());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FbKeyedRead);

// One keyset page after another; each iteration is one row.
void NextRows(benchmark::State& state, const char* first, const char* next, bool byName) {
  BENCH_DATABASE(state);
  Transaction tx(c, {Isolation::ReadCommitted, true});
  Statement firstPage(c, tx, first);
  Statement nextPage(c, tx, next);
  std::vector<Row> rows;
  std::size_t at = 0;
  for (auto _ : state) {
    if (at == rows.size()) {
      Row last = rows.empty() ? Row{} : rows.back();
      rows.clear();
      at = 0;
      if (!last.empty()) {
        if (byName)
          nextPage.Execute(tx, {last[1], last[1], last[0]});
        else
          nextPage.Execute(tx, {last[0]});
        nextPage.FetchBatch(kBatch, rows);
      }
      if (rows.empty()) {  // at the end: round again
        firstPage.Execute(tx);
        firstPage.FetchBatch(kBatch, rows);
      }
    }
    benchmark::DoNotOptimize(rows[at++]);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_FbNextRowByKey(benchmark::State& state) {
  NextRows(state, "SELECT FIRST 64 * FROM ARTIKEL ORDER BY ID",
           "SELECT FIRST 64 * FROM ARTIKEL WHERE ID > ? ORDER BY ID", false);
}
BENCHMARK(BM_FbNextRowByKey);

// (NAME, ID) > (?, ?) spelt out so that the plan is the index walk alone: "NAME >= ?"
// bounds it, "ID + 0" keeps the primary key out. Written as NAME > ? OR (NAME = ? AND
// ID + 0 > ?) the server builds a bitmap of every later row first: about 290 µs a row.
void BM_FbNextRowByName(benchmark::State& state) {
  NextRows(state, "SELECT FIRST 64 * FROM ARTIKEL ORDER BY NAME, ID",
           "SELECT FIRST 64 * FROM ARTIKEL WHERE NAME >= ? AND (NAME > ? OR ID + 0 > ?) ORDER BY NAME, ID",
           true);
}
BENCHMARK(BM_FbNextRowByName);

void SequenceRead(benchmark::State& state, bool singleton) {
  BENCH_DATABASE(state);
  Transaction tx(c, {Isolation::ReadCommitted, true});
  Statement st(c, tx, "SELECT GEN_ID(RDB$BACKUP_HISTORY, 0) FROM RDB$DATABASE");
  for (auto _ : state) {
    if (singleton) {
      st.ExecuteSingleton(tx);
    } else {
      st.Execute(tx);
      if (!st.Fetch()) state.SkipWithError("row missing");
      st.Close();
    }
    benchmark::DoNotOptimize(st.CurrentRow());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_FbSequenceByCursor(benchmark::State& state) { SequenceRead(state, false); }
BENCHMARK(BM_FbSequenceByCursor);

void BM_FbSequenceSingleton(benchmark::State& state) { SequenceRead(state, true); }
BENCHMARK(BM_FbSequenceSingleton);

}  // namespace
