// Caller ID over 50,000 caller-ID rows: a look-up through a program (kvaussen, its timer tick
// reading CALLERID.TXT, the LIKE selection on the work data file and the message for a number
// that no row holds) against its baseline, the raw LIKE scan on the engine, on SQLite and on
// Firebird. A program's look-up is the time of a run of kLookups ticks, each over a file of
// its own, less that of a run with none, divided by kLookups: the wall time as the time, and
// the program's CPU time (user + system, the shell that starts it included) as the counter
// cpu_ms; the engine's own counts on SQLite, while the Firebird server's work is in neither
// CPU figure, only in the wall time. The Firebird half needs
// KV_FIREBIRD_HOST, KV_FIREBIRD_DBDIR and root to read the SYSDBA password; without them it
// is skipped with the reason.
#include "db/Database.h"
#include "db/Driver.h"
#include "db/QueryCursor.h"
#include "db/Session.h"
#include "install/Install.h"

#include "BenchAlias.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <sys/resource.h>

namespace {

constexpr int kCallerRows = 50000;
constexpr int kLookups = 20;
// No row holds it: every look-up scans the whole table, as the raw scan does.
constexpr const char* kUnknownNumber = "0999999";

struct CallerSetup {
  explicit CallerSetup(const std::string& driver) : alias(driver, "callerid_bench", "TOVDATEN") {
    session = alias.NewSession();
    std::ifstream in(KV_DATABASE_ROWS, std::ios::binary);
    std::ostringstream rows;
    rows << in.rdbuf();
    for (const auto& entry : kv::install::ReadTableEntries(rows.str()))
      if (entry.dataFile == "CALLERID_DATEI") Db().CreateTable(kv::install::TableDefOf(entry));
    // One statement prepared once: a prepare per row made the server's set-up take minutes.
    Db().StartTransaction(db::Isolation::ReadCommitted);
    const auto insert = Db().PrepareSql(
        "INSERT INTO CI_DATEI (CI_D_DATENSATZKENNUNG, CI_D_TELEFONNUMMER, CI_D_TABELLE) VALUES (?, ?, ?)");
    for (int i = 0; i < kCallerRows; ++i) {
      insert->Reset();
      insert->Bind(1, db::Value::Text(std::to_string(i + 1)));
      insert->Bind(2, db::Value::Text("0" + std::to_string(30000000 + i * 7)));
      insert->Bind(3, db::Value::Text(i % 3 == 0 ? "KU" : i % 3 == 1 ? "LI" : "SE1PA"));
      while (insert->Step()) {
      }
    }
    Db().Commit();
    std::string text = "[TOVDATEN]\nDRIVER=" + driver + "\n";
    for (const auto& [key, value] : alias.alias.params) text += key + "=" + value + "\n";
    std::ofstream(alias.dir + "/kvdb.cfg", std::ios::binary) << text;
  }
  ~CallerSetup() { session.reset(); }
  db::Database& Db() { return session->OpenDatabase("TOVDATEN"); }

  struct RunTime {
    double wall = 0, cpu = 0;  // seconds
  };
  static double ChildrenCpu() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }

  // One run of the program with `count` ticks, each over its own CALLERID.TXT.
  RunTime RunProgram(int count) const {
    const std::string& dir = alias.dir;
    std::string steps = "set var v_database SQL-INTERBASE\nset var v_alias_s_name TOVDATEN\n";
    for (int i = 0; i < count; ++i) {
      const std::string local = "l" + std::to_string(i);
      std::filesystem::create_directories(dir + "/" + local);
      std::ofstream(dir + "/" + local + "/CALLERID.TXT", std::ios::binary) << kUnknownNumber << "\r\n";
      steps += "set var v_aliaslokal " + local + "\\\nraise aussen_main___callerid_timer Timer\n";
    }
    const std::string script = dir + "/anrufe.txt";
    std::ofstream(script, std::ios::binary) << steps;
    std::string command = "cd '" + dir + "' && KV_ENGINE_CONFIG='" + dir + "/kvdb.cfg' KV_TEST_SCRIPT='" + script +
                          "' KV_TEST_OUTPUT=/dev/null QT_QPA_PLATFORM=offscreen";
    // The login goes to the program through its environment, never its command line.
    if (!alias.server.password.empty()) {
      setenv("KV_TEST_USER", alias.server.user.c_str(), 1);
      setenv("KV_TEST_PASSWORD", alias.server.password.c_str(), 1);
    }
    command += " '" + std::string(KV_AUSSEN) + "' >/dev/null 2>&1";
    const double cpuBefore = ChildrenCpu();
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) throw std::runtime_error("kvaussen failed");
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), ChildrenCpu() - cpuBefore};
  }

  kvbench::BenchAlias alias;
  std::unique_ptr<db::Session> session;
};

void RawLikeScan(benchmark::State& state, const char* driver) {
  const std::unique_ptr<CallerSetup> setup = kvbench::SetUpOrSkip<CallerSetup>(state, driver);
  if (!setup) return;
  db::QueryCursor cursor(*setup->session, "TOVDATEN");
  for (auto _ : state) {
    cursor.SetSql("SELECT * FROM CI_DATEI WHERE CI_D_TELEFONNUMMER LIKE ?");
    cursor.SetParams({db::Value::Text(std::string("%") + kUnknownNumber + "%")});
    cursor.Open();
    benchmark::DoNotOptimize(cursor.Eof());
    cursor.Close();
  }
}

void ProgramCallerId(benchmark::State& state, const char* driver) {
  const std::unique_ptr<CallerSetup> setup = kvbench::SetUpOrSkip<CallerSetup>(state, driver);
  if (!setup) return;
  double cpu = 0;
  for (auto _ : state) {
    const CallerSetup::RunTime none = setup->RunProgram(0);
    const CallerSetup::RunTime looked = setup->RunProgram(kLookups);
    state.SetIterationTime((looked.wall - none.wall) / kLookups);
    cpu += (looked.cpu - none.cpu) / kLookups;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000.0 / static_cast<double>(state.iterations()));
}

BENCHMARK_CAPTURE(RawLikeScan, sqlite, "sqlite")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProgramCallerId, sqlite, "sqlite")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawLikeScan, firebird, "firebird")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProgramCallerId, firebird, "firebird")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
