// The query components and the ASCII export and import against the raw work of the engine,
// on an SQLite alias and on Firebird, 100,000 customers each:
//   - keyed lookups: ParamValue, Active and "readin" against a raw QueryCursor with a bound
//     key and ReadRecordFrom (target 1.3x);
//   - a walk of every row with "next" and "readin" against the raw cursor (1.5x);
//   - "execsql" of that SELECT against opening it (2x);
//   - the export of every row against a raw scan writing the same bytes (1.5x);
//   - the import of that file against raw Append/Post in one transaction (1.5x).
// Beside them the lifting of the values out of a per-row UPDATE, by scan and by kept shape.
// The text file's "Schreibe" is in FilerBench.cpp. The Firebird half needs KV_FIREBIRD_HOST
// and KV_FIREBIRD_DBDIR and the server login as the record services' benchmark reads it;
// without them it is skipped with the reason. Run: build-rel/bin/bench_query.
#include "core/KeywordList.h"
#include "data/AsciiExport.h"
#include "data/AsciiImport.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/Query.h"
#include "data/QueryDataSet.h"
#include "data/RecordBuffer.h"
#include "data/VariableServices.h"
#include "db/LiteralLift.h"
#include "db/Session.h"
#include "db/TableCursor.h"

#include "BenchAlias.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000;
const char* const kDrivers[] = {"sqlite", "firebird"};

struct QuerySetup {
  explicit QuerySetup(const std::string& driver) : alias(driver, "query_bench") {
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    try {
      session = alias.NewSession();
      db::Database& database = session->OpenDatabase("BENCH");
      for (const char* name : {"KUNDEN", "ZIEL"}) {
        db::TableDef def;
        def.name = name;
        def.fields = {{"NR", db::ftInteger}, {"NAME", db::ftString, 30}, {"UMSATZ", db::ftInteger}};
        db::IndexDef primary;
        primary.primary = primary.unique = true;
        primary.fields = {"NR"};
        def.indexes = {primary};
        database.CreateTable(def);
      }
      if (alias.OnServer()) {
        alias.ExecuteOnServer("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(kRows) +
                              ") DO BEGIN INSERT INTO KUNDEN (NR, NAME, UMSATZ) VALUES (:I, 'Kunde ' || :I, MOD(:I, 1000)); I = I + 1; END END");
      } else {
        database.StartTransaction(db::Isolation::ReadCommitted);
        for (int i = 1; i <= kRows; ++i)
          database.ExecSql("INSERT INTO KUNDEN VALUES (?, ?, ?)",
                           {db::Value::Int(i), db::Value::Text("Kunde " + std::to_string(i)), db::Value::Int(i % 1000)});
        database.Commit();
      }
      root = std::make_unique<vcl::TComponent>(nullptr);
      auto* defs = new vcl::TComponent(root.get());
      defs->SetName("Definitionen");
      auto* sys = new vcl::TComponent(root.get());
      sys->SetName("SystemForm");
      kv::SetEngineSession(session.get());
      kv::TheFieldCache().SetRoot(root.get());
      for (const char* name : {"KundenDatei", "ZielDatei"}) {
        auto* file = new kv::TDatenDatei(defs);
        file->SetName(name);
        file->SetDatabaseName("BENCH");
        file->SetTableName(std::string(name) == "KundenDatei" ? "KUNDEN" : "ZIEL");
      }
      buffer = new kv::TSatz(defs);
      buffer->SetName("KundenSatz");
      buffer->SetFieldDescLines({"NR;Zahl;0;", "NAME;alpha;30;", "UMSATZ;Zahl;0;"});
      query = new kv::TKVQuery(defs);
      query->SetName("SQL_Query");
      query->SetDatabaseName("BENCH");
      exporter = new kv::TKVAsciiExport(defs);
      exporter->SetAsciiDatabase(alias.dir);
      exporter->SetAsciiFilename("export.txt");
      exporter->SetDataFileName("KundenDatei");
      exporter->SetSeparator("\"");
      exporter->SetDelimiter(";");
      importer = new kv::TKVAsciiImport(defs);
      importer->SetAsciiDatabase(alias.dir);
      importer->SetAsciiFilename("export.txt");
      importer->SetDataFileName("ZielDatei");
      importer->SetSeparator("\"");
      importer->SetDelimiter(";");
    } catch (...) {
      Release();
      throw;
    }
  }
  ~QuerySetup() { Release(); }
  // Frees the forms and the session; the alias drops the server's database after them.
  void Release() {
    kv::TheFieldCache().SetRoot(nullptr);
    root.reset();
    kv::SetEngineSession(nullptr);
    session.reset();
  }
  db::Database& Database() { return session->OpenDatabase("BENCH"); }
  void EmptyTarget() { Database().ExecSql("DELETE FROM ZIEL"); }

  kvbench::BenchAlias alias;
  std::unique_ptr<db::Session> session;
  std::unique_ptr<vcl::TComponent> root;
  kv::TSatz* buffer = nullptr;
  kv::TKVQuery* query = nullptr;
  kv::TKVAsciiExport* exporter = nullptr;
  kv::TKVAsciiImport* importer = nullptr;
};

// One setup per driver for the whole run: the 100,000 rows are written once.
QuerySetup* SetupFor(benchmark::State& state) {
  // Freed before the engine's and the field cache's own statics (made by the first setup)
  // go: an exit handler registered after them runs first.
  static auto* setups = new std::map<std::string, std::unique_ptr<QuerySetup>>;
  const std::string driver = kDrivers[state.range(0)];
  auto& setup = (*setups)[driver];
  try {
    if (!setup) setup = std::make_unique<QuerySetup>(driver);
    static const bool cleanup = (std::atexit([] { setups->clear(); }), true);
    (void)cleanup;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
  state.SetLabel(driver);
  // The components find their data files and the engine through the process's session and
  // field cache: the measured setup's.
  kv::SetEngineSession(setup->session.get());
  kv::TheFieldCache().SetRoot(setup->root.get());
  return setup.get();
}

int Key(int i) { return 1 + (i * 7919) % kRows; }

void BM_QueryKeyedLookup(benchmark::State& state) {
  QuerySetup* s = SetupFor(state);
  if (!s) return;
  s->query->SQL()->SetText("SELECT * FROM KUNDEN WHERE NR = :nr");
  s->query->SetParamName("nr");
  int i = 0;
  for (auto _ : state) {
    s->query->SetParamValue(std::to_string(Key(++i)));
    s->query->SetActive(true);
    s->query->SetOrder("readin KundenSatz");
    s->query->SetActive(false);
  }
}

void BM_RawKeyedLookup(benchmark::State& state) {
  QuerySetup* s = SetupFor(state);
  if (!s) return;
  db::QueryCursor cursor(*s->session, "BENCH");
  cursor.SetSql("SELECT * FROM KUNDEN WHERE NR = ?");
  kv::QueryDataSet rows(cursor);
  int i = 0;
  for (auto _ : state) {
    cursor.SetParams({db::Value::Int(Key(++i))});
    cursor.Open();
    s->buffer->ReadRecordFrom(rows, false);
    cursor.Close();
  }
}

void BM_QueryWalk(benchmark::State& state) {
  QuerySetup* s = SetupFor(state);
  if (!s) return;
  for (auto _ : state) {
    s->query->SetSQLSelect("SELECT * FROM KUNDEN ORDER BY NR");
    while (!s->query->EoF()) {
      s->query->SetOrder("readin KundenSatz");
      s->query->SetOrder("next");
    }
    s->query->SetActive(false);
  }
}

void BM_RawWalk(benchmark::State& state) {
  QuerySetup* s = SetupFor(state);
  if (!s) return;
  db::QueryCursor cursor(*s->session, "BENCH");
  kv::QueryDataSet rows(cursor);
  for (auto _ : state) {
    cursor.SetSql("SELECT * FROM KUNDEN ORDER BY NR");
    cursor.Open();
    while (!cursor.Eof()) {
      s->buffer->ReadRecordFrom(rows, false);
      cursor.Next();
    }
    cursor.Close();
  }
}

void BM_QueryExecSqlSelect(benchmark::State& state) {
  QuerySetup* s = SetupFor(state);
  if (!s) return;
  s->query->SQL()->SetText("SELECT * FROM KUNDEN ORDER BY NR");
  for (auto _ : state) s->query->SetOrder("execsql");
}

void BM_RawOpenSelect(benchmark::State& state) {
  QuerySetup* s = SetupFor(state);
  if (!s) return;
  db::QueryCursor cursor(*s->session, "BENCH");
  cursor.SetSql("SELECT * FROM KUNDEN ORDER BY NR");
  for (auto _ : state) {
    cursor.Open();
    cursor.Close();
  }
}

void BM_Export(benchmark::State& state) {
  QuerySetup* s = SetupFor(state);
  if (!s) return;
  for (auto _ : state) s->exporter->SetState("export");
}

void BM_RawExportScan(benchmark::State& state) {
  QuerySetup* s = SetupFor(state);
  if (!s) return;
  const std::string file = s->alias.dir + "/raw.txt";
  for (auto _ : state) {
    db::TableCursor table(*s->session, "BENCH", "KUNDEN");
    table.Open();
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::string line;
    for (table.First(); !table.Eof(); table.Next()) {
      line.clear();
      for (int f = 0; f < 3; ++f) {
        if (f) line += ';';
        line += '"';
        line += table.Field(f).AsText();
        line += '"';
      }
      line += "\r\n";
      std::fwrite(line.data(), 1, line.size(), out);
    }
    std::fclose(out);
  }
}

void BM_Import(benchmark::State& state) {
  QuerySetup* s = SetupFor(state);
  if (!s) return;
  s->exporter->SetState("export");
  for (auto _ : state) {
    state.PauseTiming();
    s->EmptyTarget();
    state.ResumeTiming();
    s->importer->SetState("import");
  }
}

void BM_RawAppendPost(benchmark::State& state) {
  QuerySetup* s = SetupFor(state);
  if (!s) return;
  for (auto _ : state) {
    state.PauseTiming();
    s->EmptyTarget();
    state.ResumeTiming();
    try {
      db::Database& database = s->Database();
      db::TableCursor table(*s->session, "BENCH", "ZIEL");
      table.Open();
      database.StartTransaction(db::Isolation::ReadCommitted);
      for (int i = 1; i <= kRows; ++i) {
        table.Append();
        table.SetField(0, db::Value::Int(i));
        table.SetField(1, db::Value::Text("Kunde " + std::to_string(i)));
        table.SetField(2, db::Value::Int(i % 1000));
        table.Post();
      }
      database.Commit();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
  }
}

// The statement a module writes per article of a price increase: sixteen prices and the key,
// every text different.
std::vector<std::string> PriceUpdates() {
  std::vector<std::string> texts;
  for (int n = 1; n <= 64; ++n) {
    std::string sql = "Update AK_DATEI set";
    for (int i = 1; i <= 16; ++i)
      sql += std::string(i == 1 ? " " : ", ") + (i <= 8 ? "AK_D_EKPREIS" : "AK_D_VKPREIS") +
             std::to_string((i - 1) % 8 + 1) + " = " + std::to_string(n * 17 + i) + "." + std::to_string(n % 90 + 10);
    texts.push_back(sql + " where AK_D_ARTIKELINDEX = 'M-" + std::to_string(n) + "Z-Z'");
  }
  return texts;
}

// Lifting its values: a scan of its tokens against the read by the shape kept from the text
// before.
void BM_LiftPriceUpdateByScan(benchmark::State& state) {
  const std::vector<std::string> texts = PriceUpdates();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(db::LiftLiterals(texts[i++ % texts.size()]));
}
BENCHMARK(BM_LiftPriceUpdateByScan);

void BM_LiftPriceUpdateByShape(benchmark::State& state) {
  const std::vector<std::string> texts = PriceUpdates();
  db::LiftedShapes shapes;
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(shapes.Lift(texts[i++ % texts.size()]));
}
BENCHMARK(BM_LiftPriceUpdateByShape);

#define KV_QUERY_BENCH(name) BENCHMARK(name)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)
KV_QUERY_BENCH(BM_QueryKeyedLookup)->Unit(benchmark::kMicrosecond);
KV_QUERY_BENCH(BM_RawKeyedLookup)->Unit(benchmark::kMicrosecond);
KV_QUERY_BENCH(BM_QueryWalk)->Iterations(3);
KV_QUERY_BENCH(BM_RawWalk)->Iterations(3);
KV_QUERY_BENCH(BM_QueryExecSqlSelect);
KV_QUERY_BENCH(BM_RawOpenSelect);
KV_QUERY_BENCH(BM_Export)->Iterations(3);
KV_QUERY_BENCH(BM_RawExportScan)->Iterations(3);
KV_QUERY_BENCH(BM_Import)->Iterations(1);
KV_QUERY_BENCH(BM_RawAppendPost)->Iterations(1);

}  // namespace
