// sanierer's repair of a sound table of 100,000 rows on SQLite against raw inserts of the
// same rows into a fresh table in the same batches (200 rows a transaction, prepared
// statements on the engine's own connection), in the same iteration so that both run
// under the same load:
//   repair_ms      the repair alone: a run that chooses the table and repairs it, less a run
//                  that only chooses it (the start, the forms, the alias);
//   raw_insert_ms  the raw inserts;
//   repair_over_raw  the median of the iterations' repair_ms / raw_insert_ms (the target
//                  is 2 or less);
//   repair_cpu_ms, raw_insert_cpu_ms  the same in CPU time (the program's, the benchmark's):
//                  the wall times are mostly the commits' disk syncs, the same in both.
// Wall-clock times, medians over the iterations. The table stays the same from run to run:
// the repair of a sound table leaves the same rows. Run it from an optimised build.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>

#include "BenchAlias.h"
#include "Median.h"
#include "db/Database.h"
#include "db/Driver.h"
#include "db/Session.h"
#include "support/ProgramRun.h"

namespace {

constexpr int kRows = 100000;
constexpr int kBatchRows = 200;  // the repair's batch (tools/repair/Rebuild.cpp)
constexpr const char* kColumns = "(NR, NAME, BETRAG, DATUM, AKTIV)";

void Exec(db::Database& database, const std::string& sql) {
  auto statement = database.PrepareStatement(sql);
  while (statement->Step()) {
  }
}

// The table of the runs has an index on its names too; the raw inserts go into a table as the
// repair makes it: the primary key and an index on the key field.
db::TableDef Customers(const std::string& name, bool asRepaired) {
  db::TableDef def;
  def.name = name;
  def.fields = {{"NR", db::ftInteger}, {"NAME", db::ftString, 30}, {"BETRAG", db::ftCurrency},
                {"DATUM", db::ftDate}, {"AKTIV", db::ftBoolean}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"NR"};
  db::IndexDef second;
  second.name = asRepaired ? "NR" : "NachName";
  second.fields = {asRepaired ? "NR" : "NAME"};
  def.indexes = {primary, second};
  return def;
}

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// CPU time of the finished child processes so far.
double ChildCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The installation of the runs: the alias's directory is C:, the Windows directory in it,
// the engine configuration C:\kvdb.cfg; the table KUNDEN made once.
struct Installation {
  Installation() : alias("sqlite", "repair", "TESTDB") {
    const std::filesystem::path dir = alias.dir;
    std::filesystem::create_directories(dir / "windows");
    std::ofstream(dir / "kvwin32.cfg", std::ios::binary) << "[DRIVES]\nC=.\n[WINDOWS]\nNAME=C:\\WINDOWS\nPATH=./windows\n";
    configFile = (dir / "kvdb.cfg").string();
    std::ofstream(configFile, std::ios::binary) << "[TESTDB]\nDRIVER=sqlite\nPATH=" << alias.dir << "\n";
    auto session = alias.NewSession();
    db::Database& database = session->OpenDatabase("TESTDB");
    database.CreateTable(Customers("KUNDEN", false));
    database.StartTransaction(db::Isolation::ReadCommitted);
    Exec(database, std::string("INSERT INTO KUNDEN ") + kColumns +
                       " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                       std::to_string(kRows) +
                       ") SELECT i, printf('Kunde %08d', (i * 7919) % 100000), i * 1.25, "
                       "date('2023-01-01', '+' || (i % 3000) || ' days'), i % 2 FROM n");
    database.Commit();
  }

  // expected: a text the transcript must hold, so that a run that did not do its work is
  // not timed as if it had.
  struct Times {
    double wallMs, cpuMs;
  };
  Times RunMs(const std::string& script, const std::string& expected = "") const {
    kvtest::RunOptions options;
    options.environment = {{"KV_ENGINE_CONFIG", configFile}};
    options.workingDir = alias.dir;
    options.timeoutSeconds = 1800;
    const double cpu = ChildCpuMs();
    const auto start = std::chrono::steady_clock::now();
    const kvtest::ProgramRun run = kvtest::RunProgram(KV_SANIERER, script, options);
    const auto end = std::chrono::steady_clock::now();
    if (run.status != 0 || run.output.find(expected) == std::string::npos)
      throw std::runtime_error("sanierer: " + run.output + run.errors);
    return {std::chrono::duration<double, std::milli>(end - start).count(), ChildCpuMs() - cpu};
  }

  // The rows of KUNDEN read first (not timed), then written into a fresh table.
  Times RawInsertMs() const {
    auto session = alias.NewSession();
    db::Database& database = session->OpenDatabase("TESTDB");
    std::vector<std::vector<db::Value>> rows;
    {
      auto select = database.PrepareStatement(std::string("SELECT ") + "NR, NAME, BETRAG, DATUM, AKTIV FROM KUNDEN");
      while (select->Step()) {
        rows.emplace_back();
        for (int c = 0; c < 5; ++c) rows.back().push_back(select->Column(c));
      }
    }
    if (database.TableExists("ROH")) database.DropTable("ROH");
    database.CreateTable(Customers("ROH", true));
    const double cpu = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const auto start = std::chrono::steady_clock::now();
    auto insert = database.PrepareStatement(std::string("INSERT INTO ROH ") + kColumns + " VALUES (?, ?, ?, ?, ?)");
    for (std::size_t at = 0; at < rows.size(); at += kBatchRows) {
      database.StartTransaction(db::Isolation::ReadCommitted);
      for (std::size_t r = at; r < std::min(rows.size(), at + kBatchRows); ++r) {
        for (int c = 0; c < 5; ++c) insert->Bind(c + 1, rows[r][static_cast<std::size_t>(c)]);
        insert->Step();
        insert->Reset();
      }
      database.Commit();
    }
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(), CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu};
  }

  kvbench::BenchAlias alias;
  std::string configFile;
};

constexpr const char* kChoose =
    "select repaneu_modell___ComBox_ALIASE 0\n"
    "raise repaneu_modell___ComBox_ALIASE Click\n"
    "select repaneu_modell___ComBox_Datei 0\n"
    "raise repaneu_modell___ComBox_Datei Click\n";

using kvbench::Median;

void BM_RepairAgainstRawInserts(benchmark::State& state) {
  const Installation installation;
  std::vector<double> repair, raw, ratio, repairCpu, rawCpu;
  for (auto _ : state) {
    const auto chosen = installation.RunMs(std::string(kChoose) + "raise repaneu_modell___MenDatei_Ende Click\n");
    const auto repaired = installation.RunMs(std::string(kChoose) +
                                             "raise repaneu_modell___MenEintrag_Reparaturstarten Click\n"
                                             "dump prop repaneu_modell___Meldung Caption\n"
                                             "raise repaneu_modell___MenDatei_Ende Click\n",
                                         "DatenDatei wurde repariert! " + std::to_string(kRows));
    const auto inserted = installation.RawInsertMs();
    repair.push_back(repaired.wallMs - chosen.wallMs);
    raw.push_back(inserted.wallMs);
    ratio.push_back((repaired.wallMs - chosen.wallMs) / inserted.wallMs);
    repairCpu.push_back(repaired.cpuMs - chosen.cpuMs);
    rawCpu.push_back(inserted.cpuMs);
  }
  state.counters["repair_ms"] = Median(repair);
  state.counters["raw_insert_ms"] = Median(raw);
  state.counters["repair_over_raw"] = Median(ratio);
  state.counters["repair_cpu_ms"] = Median(repairCpu);
  state.counters["raw_insert_cpu_ms"] = Median(rawCpu);
}
BENCHMARK(BM_RepairAgainstRawInserts)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
