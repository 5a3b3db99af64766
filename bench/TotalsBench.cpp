// An order document's totals of 500 positions: gm_fa_summe through the helper test program
// (kvhelfer, which calls a library procedure by name) against its baseline, the raw select of
// those rows plus one update of each position's sum and the one update of the header values,
// on the engine, on SQLite and on Firebird. The program's sum is the time of a run summing
// kSumsPerRun times less that of a run summing none, divided by kSumsPerRun. The Firebird half
// needs KV_FIREBIRD_HOST, KV_FIREBIRD_DBDIR and root to read the SYSDBA password; without them
// it is skipped with the reason.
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
#include <utility>
#include <vector>

namespace {

constexpr int kPositions = 500;
constexpr int kSumsPerRun = 3;
constexpr int kDocument = 815;

struct TotalsSetup {
  explicit TotalsSetup(const std::string& driver) : alias(driver, "totals_bench", "TOVDATEN") {
    session = alias.NewSession();
    std::ifstream in(KV_DATABASE_ROWS, std::ios::binary);
    std::ostringstream rows;
    rows << in.rdbuf();
    for (const auto& entry : kv::install::ReadTableEntries(rows.str()))
      if (entry.dataFile == "ROVAZADPOS_DATEI" || entry.dataFile == "DRUCKFELD_DATEI")
        Db().CreateTable(kv::install::TableDefOf(entry));
    // Week, delivery date and commission percentage set: only the sum is written back.
    Db().StartTransaction(db::Isolation::ReadCommitted);
    for (int p = 1; p <= kPositions; ++p)
      Db().ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, "
                   "FA_D_POSSTUECKZAHL, FA_D_POSPREISGRUPPE, FA_D_POSPREIS, FA_D_POSRABATT, FA_D_POSMWST, "
                   "FA_D_POSSKONTO, FA_D_POSPROVISION, FA_D_POSPROVISIONPROZENTE, FA_D_POSKW, "
                   "FA_D_POSINTLIEFERTERMIN) VALUES (?, ?, ?, ?, 'E', ?, 3, 1, 'J', 'J', 5, 51, ?)",
                   {db::Value::Text(Key(p)), db::Value::Int(kDocument), db::Value::Int(p), db::Value::Int(p % 7 + 1),
                    db::Value::Float(10.5 + p), db::Value::Float(46370)});
    Db().Commit();
    std::string text;
    for (const char* name : {"TOVDATEN", "TOVLOKAL"}) {
      text += std::string("[") + name + "]\nDRIVER=" + driver + "\n";
      for (const auto& [key, value] : alias.alias.params) text += key + "=" + value + "\n";
    }
    std::ofstream(alias.dir + "/kvdb.cfg", std::ios::binary) << text;
  }
  // The session goes first; the alias drops the server's database after it.
  ~TotalsSetup() { session.reset(); }
  db::Database& Db() { return session->OpenDatabase("TOVDATEN"); }
  static std::string Key(int p) { return std::to_string(kDocument) + "/" + std::to_string(p) + "Z"; }

  // Seconds of one run of the program summing the document count times.
  double RunProgram(int count) const {
    const std::string& dir = alias.dir;
    const db::fb::ConnectParams& server = alias.server;
    const std::string script = dir + "/summe.txt";
    std::ofstream out(script, std::ios::binary);
    out << "set var v_database SQL-INTERBASE\nset var fa_d_nummer " << kDocument
        << "\nset var fa_d_mwst1 19\nset var fa_d_waehrungskurs 1\nset var fa_d_formularnr 3\n"
           "set var fa_d_datum 14.12.2026\nset var fa_d_zahlungsbedingungen 14 Tage 2% Skonto\n"
           "set text helfer_main___e_aufruf gm_fa_summe\n";
    for (int i = 0; i < count; ++i) out << "click helfer_main___b_aufruf\n";
    out.close();
    std::string command = "KV_ENGINE_CONFIG='" + dir + "/kvdb.cfg' KV_TEST_SCRIPT='" + script +
                          "' KV_TEST_OUTPUT=/dev/null QT_QPA_PLATFORM=offscreen";
    // The login goes to the program through its environment, never its command line.
    if (!server.password.empty()) {
      setenv("KV_TEST_USER", server.user.c_str(), 1);
      setenv("KV_TEST_PASSWORD", server.password.c_str(), 1);
    }
    command += " '" + std::string(KV_HELFER) + "' >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) throw std::runtime_error("kvhelfer failed");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  kvbench::BenchAlias alias;
  std::unique_ptr<db::Session> session;
};

void RawTotals(benchmark::State& state, const char* driver) {
  std::unique_ptr<TotalsSetup> setup = kvbench::SetUpOrSkip<TotalsSetup>(state, driver);
  if (!setup) return;
  db::Database& database = setup->Db();
  db::QueryCursor cursor(*setup->session, "TOVDATEN");
  for (auto _ : state) {
    cursor.SetSql("SELECT * FROM FA_POS WHERE FA_D_POSAUFTRAGSNUMMER = ? ORDER BY FA_D_POSNUMMER ASC");
    cursor.SetParams({db::Value::Int(kDocument)});
    cursor.Open();
    std::vector<std::pair<std::string, double>> sums;
    double total = 0;
    for (; !cursor.Eof(); cursor.Next()) {
      const double sum = cursor.FieldByName("FA_D_POSSTUECKZAHL").AsFloat() *
                         cursor.FieldByName("FA_D_POSPREIS").AsFloat() * 0.97;
      total += sum;
      sums.emplace_back(cursor.FieldByName("FA_D_POSSCHLUESSEL").AsText(), sum);
    }
    cursor.Close();
    for (const auto& [key, sum] : sums)
      database.ExecSql("UPDATE FA_POS SET FA_D_POSSUMME = ? WHERE FA_D_POSSCHLUESSEL = ?",
                       {db::Value::Float(sum), db::Value::Text(key)});
    database.ExecSql("UPDATE FA_POS SET FA_D_POSKUNDENNUMMER = ?, FA_D_POSDATUM = ?, FA_D_POSFORMULARNR = ? "
                     "WHERE FA_D_POSAUFTRAGSNUMMER = ?",
                     {db::Value::Int(4711), db::Value::Float(46370), db::Value::Int(3), db::Value::Int(kDocument)});
    benchmark::DoNotOptimize(total);
  }
}

void ProgramTotals(benchmark::State& state, const char* driver) {
  std::unique_ptr<TotalsSetup> setup = kvbench::SetUpOrSkip<TotalsSetup>(state, driver);
  if (!setup) return;
  for (auto _ : state) {
    const double none = setup->RunProgram(0);
    const double summed = setup->RunProgram(kSumsPerRun);
    state.SetIterationTime((summed - none) / kSumsPerRun);
  }
}

BENCHMARK_CAPTURE(RawTotals, sqlite, "sqlite")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProgramTotals, sqlite, "sqlite")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawTotals, firebird, "firebird")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProgramTotals, firebird, "firebird")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
