// The next document number from PROTAB: through a program (kvprotab, the module's PROTAB call
// over the services, the work data file and the query component) against its baseline, the
// raw UPDATE plus SELECT in one transaction on the engine, on SQLite and on Firebird. A
// program's number is the time of a run taking 200 numbers less that of a run taking none,
// divided by 200. The Firebird half needs KV_FIREBIRD_HOST, KV_FIREBIRD_DBDIR and root to
// read the SYSDBA password; without them it is skipped with the reason.
#include "db/Database.h"
#include "db/QueryCursor.h"
#include "db/Session.h"
#include "install/Install.h"

#include "BenchAlias.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace {

constexpr int kNumbersPerRun = 200;

struct NumberSetup {
  explicit NumberSetup(const std::string& driver) : alias(driver, "protab_bench", "TOVDATEN") {
    session = alias.NewSession();
    std::ifstream in(KV_DATABASE_ROWS, std::ios::binary);
    std::ostringstream rows;
    rows << in.rdbuf();
    for (const auto& entry : kv::install::ReadTableEntries(rows.str()))
      if (entry.dataFile == "PROTAB_DATEI") Db().CreateTable(kv::install::TableDefOf(entry));
    Db().ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER) VALUES (3, 1)");
    std::string text = "[TOVDATEN]\nDRIVER=" + driver + "\n";
    for (const auto& [key, value] : alias.alias.params) text += key + "=" + value + "\n";
    std::ofstream(alias.dir + "/kvdb.cfg", std::ios::binary) << text;
  }
  // The session goes first; the alias drops the server's database after it.
  ~NumberSetup() { session.reset(); }
  db::Database& Db() { return session->OpenDatabase("TOVDATEN"); }

  // Seconds of one run of the program taking count numbers of row 3.
  double RunProgram(int count) const {
    const std::string& dir = alias.dir;
    const db::fb::ConnectParams& server = alias.server;
    const std::string script = dir + "/nummern.txt";
    std::ofstream(script, std::ios::binary) << "set var v_database SQL-INTERBASE\nset var v_zahl1 3\nset var v_zahl2 "
                                            << count << "\nclick protab_main___b_nummern\n";
    std::string command = "KV_ENGINE_CONFIG='" + dir + "/kvdb.cfg' KV_TEST_SCRIPT='" + script +
                          "' KV_TEST_OUTPUT=/dev/null QT_QPA_PLATFORM=offscreen";
    // The login goes to the program through its environment, never its command line.
    if (!server.password.empty()) {
      setenv("KV_TEST_USER", server.user.c_str(), 1);
      setenv("KV_TEST_PASSWORD", server.password.c_str(), 1);
    }
    command += " '" + std::string(KV_PROTAB) + "' >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) throw std::runtime_error("kvprotab failed");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  kvbench::BenchAlias alias;
  std::unique_ptr<db::Session> session;
};

void RawNumber(benchmark::State& state, const char* driver) {
  std::unique_ptr<NumberSetup> setup;
  try {
    setup = std::make_unique<NumberSetup>(driver);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  db::Database& database = setup->Db();
  db::QueryCursor cursor(*setup->session, "TOVDATEN");
  std::int64_t number = 0;
  for (auto _ : state) {
    database.StartTransaction(db::Isolation::ReadCommitted);
    database.ExecSql("UPDATE PROTAB SET PROTAB_HAUPTZAEHLER = PROTAB_HAUPTZAEHLER + 1 WHERE PROTAB_NUMMER = ?",
                     {db::Value::Int(3)});
    cursor.SetSql("SELECT PROTAB_HAUPTZAEHLER FROM PROTAB WHERE PROTAB_NUMMER = ?");
    cursor.SetParams({db::Value::Int(3)});
    cursor.Open();
    number = cursor.Field(0).AsInt() - 1;
    cursor.Close();
    database.Commit();
    benchmark::DoNotOptimize(number);
  }
}

void ProgramNumber(benchmark::State& state, const char* driver) {
  std::unique_ptr<NumberSetup> setup;
  try {
    setup = std::make_unique<NumberSetup>(driver);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (auto _ : state) {
    const double none = setup->RunProgram(0);
    const double taken = setup->RunProgram(kNumbersPerRun);
    state.SetIterationTime((taken - none) / kNumbersPerRun);
  }
}

BENCHMARK_CAPTURE(RawNumber, sqlite, "sqlite");
BENCHMARK_CAPTURE(ProgramNumber, sqlite, "sqlite")->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(RawNumber, firebird, "firebird");
BENCHMARK_CAPTURE(ProgramNumber, firebird, "firebird")->UseManualTime()->Iterations(3);

}  // namespace
