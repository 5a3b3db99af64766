// An order document of 500 positions through the helper test program (kvhelfer, which calls a
// library procedure by name), each against its baseline on the engine, on SQLite and on
// Firebird:
// - its totals, gm_fa_summe, against the raw select of those rows plus one update of each
//   position's sum and the one update of the header values;
// - a position inserted at 1 (the document core's insert: every row renumbered, the new one
//   written and the header's count, in one transaction), against the raw updates of the rows'
//   keys and numbers, the insert and the count's update in one transaction.
// The program's time is that of a run doing the work kRunsPerProgram times less that of a run
// doing none, divided by kRunsPerProgram; before each timed run of either side the document
// has its 500 positions again. The Firebird half needs KV_FIREBIRD_HOST, KV_FIREBIRD_DBDIR and
// root to read the SYSDBA password; without them it is skipped with the reason.
#include "db/Database.h"
#include "db/QueryCursor.h"
#include "db/Session.h"
#include "install/Install.h"

#include "BenchAlias.h"
#include "HelperRun.h"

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
constexpr int kRunsPerProgram = 3;
constexpr int kDocument = 815;

struct TotalsSetup {
  explicit TotalsSetup(const std::string& driver) : alias(driver, "totals_bench", "TOVDATEN") {
    session = alias.NewSession();
    std::ifstream in(KV_DATABASE_ROWS, std::ios::binary);
    std::ostringstream rows;
    rows << in.rdbuf();
    for (const auto& entry : kv::install::ReadTableEntries(rows.str()))
      if (entry.dataFile == "ROVAZADPOS_DATEI" || entry.dataFile == "ROVAZAD_DATEI" ||
          entry.dataFile == "DRUCKFELD_DATEI")
        Db().CreateTable(kv::install::TableDefOf(entry));
    FillDocument();
    kvbench::WriteHelperEngineFile(alias, driver);
  }
  // The session goes first; the alias drops the server's database after it.
  ~TotalsSetup() { session.reset(); }
  db::Database& Db() { return session->OpenDatabase("TOVDATEN"); }
  static std::string Key(int p) { return std::to_string(kDocument) + "/" + std::to_string(p) + "Z"; }

  // The header and its kPositions positions, as every timed run starts.
  void FillDocument() {
    Db().StartTransaction(db::Isolation::ReadCommitted);
    Db().ExecSql("DELETE FROM FA_POS");
    Db().ExecSql("DELETE FROM FA_DATEI");
    Db().ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_MAXPOSITIONEN) VALUES (?, ?)",
                 {db::Value::Int(kDocument), db::Value::Int(kPositions)});
    // Week, delivery date and commission percentage set: only the sum is written back.
    for (int p = 1; p <= kPositions; ++p)
      Db().ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, "
                   "FA_D_POSSTUECKZAHL, FA_D_POSPREISGRUPPE, FA_D_POSPREIS, FA_D_POSRABATT, FA_D_POSMWST, "
                   "FA_D_POSSKONTO, FA_D_POSPROVISION, FA_D_POSPROVISIONPROZENTE, FA_D_POSKW, "
                   "FA_D_POSINTLIEFERTERMIN) VALUES (?, ?, ?, ?, 'E', ?, 3, 1, 'J', 'J', 5, 51, ?)",
                   {db::Value::Text(Key(p)), db::Value::Int(kDocument), db::Value::Int(p), db::Value::Int(p % 7 + 1),
                    db::Value::Float(10.5 + p), db::Value::Float(46370)});
    Db().Commit();
  }

  // The steps after the program's start: the document's header values and what the program
  // does count times.
  static std::string SumSteps(int count) {
    std::string steps =
        "set var fa_d_mwst1 19\nset var fa_d_waehrungskurs 1\nset var fa_d_formularnr 3\n"
        "set var fa_d_datum 14.12.2026\nset var fa_d_zahlungsbedingungen 14 Tage 2% Skonto\n"
        "set text helfer_main___e_aufruf gm_fa_summe\n";
    for (int i = 0; i < count; ++i) steps += "click helfer_main___b_aufruf\n";
    return steps;
  }
  // The empty position 1 in the buffer, inserted count times.
  static std::string InsertSteps(int count) {
    std::string steps = "set var fa_d_maxpositionen " + std::to_string(kPositions) +
                        "\nset var v_poszeichen Z\nset var v_zahl1 1\nset var fa_d_posnummer 1\n"
                        "set var fa_d_posschluessel " + Key(1) + "\nset var fa_d_posauftragsnummer " +
                        std::to_string(kDocument) + "\n";
    for (int i = 0; i < count; ++i) steps += "click helfer_main___b_einfuegen\n";
    return steps;
  }

  // Seconds of one run of the program with these steps, on the full document.
  double RunProgram(const std::string& steps) {
    FillDocument();
    return kvbench::RunHelper(
        alias, "set var v_database SQL-INTERBASE\nset var fa_d_nummer " + std::to_string(kDocument) + "\n" + steps);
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
    const double none = setup->RunProgram(TotalsSetup::SumSteps(0));
    const double summed = setup->RunProgram(TotalsSetup::SumSteps(kRunsPerProgram));
    state.SetIterationTime((summed - none) / kRunsPerProgram);
  }
}

// Highest first, as the core moves them, so that no key meets one not yet moved.
void RawInsert(benchmark::State& state, const char* driver) {
  std::unique_ptr<TotalsSetup> setup = kvbench::SetUpOrSkip<TotalsSetup>(state, driver);
  if (!setup) return;
  db::Database& database = setup->Db();
  for (auto _ : state) {
    setup->FillDocument();
    const auto start = std::chrono::steady_clock::now();
    database.StartTransaction(db::Isolation::ReadCommitted);
    for (int p = kPositions; p >= 1; --p)
      database.ExecSql("UPDATE FA_POS SET FA_D_POSSCHLUESSEL = ?, FA_D_POSNUMMER = ? WHERE FA_D_POSSCHLUESSEL = ?",
                       {db::Value::Text(TotalsSetup::Key(p + 1)), db::Value::Int(p + 1),
                        db::Value::Text(TotalsSetup::Key(p))});
    database.ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER) VALUES (?, ?, ?)",
                     {db::Value::Text(TotalsSetup::Key(1)), db::Value::Int(kDocument), db::Value::Int(1)});
    database.ExecSql("UPDATE FA_DATEI SET FA_D_MAXPOSITIONEN = ? WHERE FA_D_NUMMER = ?",
                     {db::Value::Int(kPositions + 1), db::Value::Int(kDocument)});
    database.Commit();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

// Each of a run's inserts renumbers one row more than the one before (500, 501, 502).
void ProgramInsert(benchmark::State& state, const char* driver) {
  std::unique_ptr<TotalsSetup> setup = kvbench::SetUpOrSkip<TotalsSetup>(state, driver);
  if (!setup) return;
  for (auto _ : state) {
    const double none = setup->RunProgram(TotalsSetup::InsertSteps(0));
    const double inserted = setup->RunProgram(TotalsSetup::InsertSteps(kRunsPerProgram));
    state.SetIterationTime((inserted - none) / kRunsPerProgram);
  }
}

BENCHMARK_CAPTURE(RawTotals, sqlite, "sqlite")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProgramTotals, sqlite, "sqlite")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawTotals, firebird, "firebird")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProgramTotals, firebird, "firebird")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawInsert, sqlite, "sqlite")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProgramInsert, sqlite, "sqlite")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawInsert, firebird, "firebird")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProgramInsert, firebird, "firebird")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
