// The accounting posting of a saved invoice through the helper test program (kvhelfer, which
// calls fa_fibu_schreiben by name) against its baseline on the engine, on SQLite and on
// Firebird: the raw replace of the posting row (its delete and insert in one transaction).
// The program's time is that of a run posting kRuns times less that of a run posting none,
// divided by kRuns; each posting replaces the one before, as saving an invoice again does.
// The Firebird half needs KV_FIREBIRD_HOST, KV_FIREBIRD_DBDIR and root to read the SYSDBA
// password; without them it is skipped with the reason.
#include "db/Database.h"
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

// Spreads what is left of the start-up's swing over many postings: runs of 0.5 s without and 1.5 s
// with postings give 1.0 / 50 = 20 ms each.
constexpr int kRuns = 50;
// The raw posting's key "815EB" repeats this number as a literal, so the two have to be changed
// together.
constexpr int kDocument = 815;

// Prepares one database for both sides: the tables are created through this process's session, and
// the configuration file leads the started program to the same alias parameters.
struct PostingSetup {
  explicit PostingSetup(const std::string& driver) : alias(driver, "posting_bench", "TOVDATEN") {
    session = alias.NewSession();
    std::ifstream in(KV_DATABASE_ROWS, std::ios::binary);
    std::ostringstream rows;
    rows << in.rdbuf();
    // Of all the table entries in the rows file only the three named here are created, so a
    // posting that needs another table needs its data file added to this list.
    for (const auto& entry : kv::install::ReadTableEntries(rows.str()))
      for (const char* file : {"FIBU_DATEI", "PROTAB_DATEI", "DRUCKFELD_DATEI"})
        if (entry.dataFile == file) Db().CreateTable(kv::install::TableDefOf(entry));
    std::string text;
    // Both aliases get the same driver and parameters, so the program finds its local tables in
    // the same database as its data.
    for (const char* name : {"TOVDATEN", "TOVLOKAL"}) {
      text += std::string("[") + name + "]\nDRIVER=" + driver + "\n";
      for (const auto& [key, value] : alias.alias.params) text += key + "=" + value + "\n";
    }
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before any program reads it.
    std::ofstream(alias.dir + "/kvdb.cfg", std::ios::binary) << text;
  }
  // Lets go of the session while the alias that made it still exists.
  ~PostingSetup() { session.reset(); }
  db::Database& Db() { return session->OpenDatabase("TOVDATEN"); }

  // The fields are set once and stay the same for any count; only the clicks differ. PostSteps(0)
  // therefore does all the preparation without a posting, and subtracting its run leaves the
  // clicks alone.
  static std::string PostSteps(int count) {
    std::string steps =
        "set var protab_text10 DATEV\nset var fa_d_formulartyp Rechnung\nset var fa_d_formularnr 3\n"
        "set var fa_d_name Meier\nset var fa_d_kundennummer 4711\nset var fa_d_datum 14.12.2026\n"
        "set var fa_d_waehrungskurs 1\nset var fa_d_gebucht G\nset var fa_d_fibukonto1 8400\n"
        "set var v_landeswaehrung EUR\nset var fi_d_betrag1 119\n"
        "set text helfer_main___e_aufruf fa_fibu_schreiben\n";
    for (int i = 0; i < count; ++i) steps += "click helfer_main___b_aufruf\n";
    return steps;
  }

  // Returns the wall seconds of a whole program run, from the shell's start to the program's end.
  // Emptying the table and writing the script come before the clock starts. As the table is empty
  // at first, the first click finds no row to replace and the later ones replace the row before
  // them.
  double RunProgram(const std::string& steps) {
    Db().ExecSql("DELETE FROM FI_DATEI");
    const std::string& dir = alias.dir;
    const db::fb::ConnectParams& server = alias.server;
    const std::string script = dir + "/schritte.txt";
    std::ofstream out(script, std::ios::binary);
    out << "set var v_database SQL-INTERBASE\nset var fa_d_nummer " << kDocument << "\n" << steps;
    // Closed by hand, because the program reads the script while this stream is still in scope and
    // buffered text would be missing from it.
    out.close();
    std::string command = "KV_ENGINE_CONFIG='" + dir + "/kvdb.cfg' KV_TEST_SCRIPT='" + script +
                          "' KV_TEST_OUTPUT=/dev/null QT_QPA_PLATFORM=offscreen";
    // Set only when the server has a password. The program inherits both values through the
    // environment, so they do not appear in the command line.
    if (!server.password.empty()) {
      setenv("KV_TEST_USER", server.user.c_str(), 1);
      setenv("KV_TEST_PASSWORD", server.password.c_str(), 1);
    }
    command += " '" + std::string(KV_HELFER) + "' >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    // The program's output is discarded, so a non-zero exit status is the only sign of a failed
    // run; throwing keeps its time out of the figures.
    if (std::system(command.c_str()) != 0) throw std::runtime_error("kvhelfer failed");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  kvbench::BenchAlias alias;
  std::unique_ptr<db::Session> session;
};

// The first iteration's delete finds no row, each later one removes the row inserted before it.
// The row carries the values PostSteps sets (4711, Meier, 8400, 119), so both sides store a like
// posting. The commit lies within the measured time.
void RawPosting(benchmark::State& state, const char* driver) {
  std::unique_ptr<PostingSetup> setup = kvbench::SetUpOrSkip<PostingSetup>(state, driver);
  if (!setup) return;
  db::Database& database = setup->Db();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    database.StartTransaction(db::Isolation::ReadCommitted);
    database.ExecSql("DELETE FROM FI_DATEI WHERE FI_D_SCHLUESSEL = ?", {db::Value::Text("815EB")});
    database.ExecSql("INSERT INTO FI_DATEI (FI_D_SCHLUESSEL, FI_D_BUCHUNGSART, FI_D_KONTONUMMER, FI_D_BELEGNUMMER, "
                     "FI_D_BUCHUNGSTEXT, FI_D_BELEGDATUM, FI_D_SOLLHABEN, FI_D_KREDITORDEBITOR, FI_D_WAEHRUNG, "
                     "FI_D_WAEHRUNGSKURS, FI_D_GEGENKONTO1, FI_D_BETRAG1, FI_D_NAME1, FI_D_BUCHUNGUEBERNOMMEN) "
                     "VALUES (?, 'EB', 4711, ?, 'AR Meier', ?, 'S', 'D', 'EUR', 1, 8400, 119, 'Meier', 'N')",
                     {db::Value::Text("815EB"), db::Value::Int(kDocument), db::Value::Float(46370)});
    database.Commit();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

// Both runs are made anew in every iteration, so that the start-up subtracted was measured right
// beside the run it is taken from.
void ProgramPosting(benchmark::State& state, const char* driver) {
  std::unique_ptr<PostingSetup> setup = kvbench::SetUpOrSkip<PostingSetup>(state, driver);
  if (!setup) return;
  for (auto _ : state) {
    const double none = setup->RunProgram(PostingSetup::PostSteps(0));
    const double posted = setup->RunProgram(PostingSetup::PostSteps(kRuns));
    state.SetIterationTime((posted - none) / kRuns);
  }
}

// Manual time is needed because both functions report their own seconds through SetIterationTime.
// Three iterations do for the program, since each one already averages kRuns postings and costs
// two program starts.
BENCHMARK_CAPTURE(RawPosting, sqlite, "sqlite")->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProgramPosting, sqlite, "sqlite")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawPosting, firebird, "firebird")->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProgramPosting, firebird, "firebird")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
