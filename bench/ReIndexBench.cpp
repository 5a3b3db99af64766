// Sortwerk's run over a directory of 20 tables of 200,000 rows each, against a bare REINDEX
// of each table on the engine's own connection (its collations registered): the opens, the
// exclusive locks and the rest of the run must stay within a fifth of the rebuild.
#include <benchmark/benchmark.h>

#include "ReIndex.h"
#include "db/Database.h"
#include "db/Driver.h"
#include "db/EngineConfig.h"
#include "db/Session.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kTables = 20;
constexpr int kRows = 200000;

void Exec(db::Database& database, const std::string& sql) {
  auto statement = database.PrepareStatement(sql);
  while (statement->Step()) {
  }
}

// The directory, made once: the tables by the engine (their keys and a text index), the rows
// by one statement each.
struct Directory {
  Directory() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/kvbench-reindex-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    path = pattern + "/";
    db::Session session{db::EngineConfig()};
    db::Database& database = session.OpenDatabase(path);
    for (int t = 0; t < kTables; ++t) {
      db::TableDef def;
      def.name = "T" + std::to_string(t);
      def.fields = {{"NR", db::ftInteger}, {"NAME", db::ftString, 30}};
      db::IndexDef primary;
      primary.primary = true;
      primary.fields = {"NR"};
      db::IndexDef byName;
      byName.name = "NachName";
      byName.fields = {"NAME"};
      def.indexes = {primary, byName};
      database.CreateTable(def);
      names.push_back(def.name);
    }
    database.StartTransaction(db::Isolation::ReadCommitted);
    for (const std::string& name : names)
      Exec(database, "INSERT INTO \"" + name + "\" WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                         std::to_string(kRows) + ") SELECT i, printf('Name %08d', (i * 7919) % " +
                         std::to_string(kRows) + ") FROM n");
    database.Commit();
  }
  ~Directory() { std::filesystem::remove_all(path); }

  std::string path;
  std::vector<std::string> names;
};

Directory& TheDirectory() {
  static Directory directory;
  return directory;
}

void BM_SortwerkRun(benchmark::State& state) {
  Directory& directory = TheDirectory();
  for (auto _ : state) {
    db::Session session{db::EngineConfig()};
    reindex::RegenerateAllIndexes(session, directory.path, nullptr);
  }
}
BENCHMARK(BM_SortwerkRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareReindexOfEachTable(benchmark::State& state) {
  Directory& directory = TheDirectory();
  for (auto _ : state) {
    db::Session session{db::EngineConfig()};
    db::Database& database = session.OpenDatabase(directory.path);
    for (const std::string& name : directory.names) Exec(database, "REINDEX \"" + name + "\"");
  }
}
BENCHMARK(BM_BareReindexOfEachTable)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
