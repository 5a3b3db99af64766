// The article program's mass changes through tov in a scratch installation (SQLite), against
// the engine's raw statements in this process:
//   PriceIncrease   the purchase and sales prices of 10,000 selected articles by 10 % with the
//                   0.05 step (the dialog, the selection of all articles and the change),
//                   kIncreasesPerRun times in one run, less a run that opens the dialog and
//                   cancels it as often, divided by kIncreasesPerRun; against as many of
//                   RawPriceUpdate's updates run in the same iteration, wall (x_raw) and CPU
//                   time (x_raw_cpu): run minutes apart the baseline swung by half, and with
//                   one increase a run the spread of tov's start-up swung the quotient from 1.3
//                   to 3. Each iteration's raw updates set the prices that one increase of the
//                   stored ones gives, so each iteration's increases start from the same prices.
//   RawPriceUpdate  its baseline: the 10,000 keyed updates of the 16 price fields in one
//                   transaction, the new prices computed here.
//   NumberSwap      the SQL road's swap of an article number in 100,000 order positions (and
//                   back again at the next iteration), less a run that cancels the dialog.
//   RawSwapUpdate   its baseline: the statements of the swap run by hand in one transaction.
// Both in wall time and, as the counter cpu_us, in tov's CPU time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "db/Driver.h"

namespace {

constexpr int kArticles = 10000;
// Enough increases a run that the start-up of the two runs, which the difference removes,
// varies by little against them on a busy machine.
constexpr int kIncreasesPerRun = 3;
constexpr int kPositions = 100000;
constexpr const char* kBenchPassword = "Bank-Massen-1";

kvbench::InstallationOptions MassOptions() {
  kvbench::InstallationOptions options;
  options.stem = "mass_bench";
  options.dataFiles = kvbench::MenuDataFiles({});
  options.programs = {{KV_ARTIKEL_JET, "Artikel.JET"}};
  options.password = kBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

std::string Number(int n) { return "M-" + std::to_string(n); }

class MassInstallation : public kvbench::ProgramInstallation {
public:
  MassInstallation() : ProgramInstallation(MassOptions()) {
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL1, PROTAB_ZAHL2) VALUES (10, 1, 10)");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = 1; n <= kArticles; ++n) {
      std::vector<db::Value> values{db::Value::Text(Number(n)), db::Value::Text(Number(n) + "Z-Z")};
      for (int i = 0; i < 16; ++i) values.push_back(db::Value::Float(1 + n % 97 + i * 0.37));
      data.ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERCODE, "
                   "AK_D_STAFFELGRUPPE, AK_D_EKPREIS1, AK_D_EKPREIS2, AK_D_EKPREIS3, AK_D_EKPREIS4, AK_D_EKPREIS5, "
                   "AK_D_EKPREIS6, AK_D_EKPREIS7, AK_D_EKPREIS8, AK_D_VKPREIS1, AK_D_VKPREIS2, AK_D_VKPREIS3, "
                   "AK_D_VKPREIS4, AK_D_VKPREIS5, AK_D_VKPREIS6, AK_D_VKPREIS7, AK_D_VKPREIS8) VALUES "
                   "(?, ?, 'Artikel', 'Normal', 10, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   values);
    }
    for (int p = 1; p <= kPositions; ++p)
      data.ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, FA_D_POSARTIKELNUMMER) "
                   "VALUES (?, ?, 1, ?)",
                   {db::Value::Text(std::to_string(p) + "/1Z"), db::Value::Int(p),
                    db::Value::Text(p % 2 == 0 ? "SWAP-A" : Number(p % kArticles + 1))});
    data.ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERCODE, "
                 "AK_D_STAFFELGRUPPE) VALUES ('SWAP-A', 'SWAP-AZ-Z', 'Tausch', 'Normal', 10)");
    data.Commit();
  }

  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_artikel\n" + steps, false);
  }
};

MassInstallation& Installation() {
  static MassInstallation installation;
  return installation;
}

void Measure(benchmark::State& state, const MassInstallation& installation, const std::string& none,
             const std::string& (*steps)(int)) {
  double cpu = 0;
  int iteration = 0;
  for (auto _ : state) {
    const double noneTook = installation.Run(none);
    const double noneCpu = installation.lastRunCpuSeconds;
    const double stepsTook = installation.Run(steps(iteration++));
    cpu += installation.lastRunCpuSeconds - noneCpu;
    state.SetIterationTime(stepsTook - noneTook);
  }
  state.counters["cpu_us"] = benchmark::Counter(cpu * 1e6, benchmark::Counter::kAvgIterations);
}

const std::string& IncreaseSteps(int) {
  static const std::string steps =
      "raise ak_kartei___ak_ml_preiserhoehung Click\nset text ak_preisaufschlag___PR_NUM1 10\n"
      "raise ak_preisaufschlag___PR_NUM1 Exit\nset text ak_preisaufschlag___PR_NUM2 10\n"
      "raise ak_preisaufschlag___PR_NUM2 Exit\nclick ak_preisaufschlag___v_wahl1\n"
      "click ak_preisaufschlag___ak_prsa_b_ok\nclick gl_sqlselektion___gl_bok_selektion\n";
  return steps;
}

double Changed(double price, bool sales) {
  double value = std::round(price * 1.1 * 100) / 100;
  if (sales) value = std::ceil(std::round(value * 100) / 5) * 5 / 100;
  return value;
}

// The 10,000 keyed updates of the 16 price fields in one transaction, to the prices that one
// increase of the stored ones gives.
void RawPriceUpdate(db::Database& data) {
  std::string update = "UPDATE AK_DATEI SET AK_D_EKPREIS1 = ?";
  for (int i = 2; i <= 8; ++i) update += ", AK_D_EKPREIS" + std::to_string(i) + " = ?";
  for (int i = 1; i <= 8; ++i) update += ", AK_D_VKPREIS" + std::to_string(i) + " = ?";
  update += " WHERE AK_D_ARTIKELINDEX = ?";
  data.StartTransaction(db::Isolation::ReadCommitted);
  const auto statement = data.PrepareSql(update);
  for (int n = 1; n <= kArticles; ++n) {
    statement->Reset();
    for (int i = 0; i < 16; ++i) statement->Bind(i + 1, db::Value::Float(Changed(1 + n % 97 + i * 0.37, i >= 8)));
    statement->Bind(17, db::Value::Text(Number(n) + "Z-Z"));
    while (statement->Step()) {
    }
  }
  data.Commit();
}

void BM_PriceIncrease(benchmark::State& state) {
  kvbench::PairedRuns paired;
  try {
    MassInstallation& installation = Installation();
    std::string cancels, increases;
    for (int i = 0; i < kIncreasesPerRun; ++i) {
      cancels += "raise ak_kartei___ak_ml_preiserhoehung Click\nclick ak_preisaufschlag___ak_prsa_b_abbruch\n";
      increases += IncreaseSteps(0);
    }
    for (auto _ : state) {
      const kvbench::Took raw = kvbench::Timed([&] {
        for (int i = 0; i < kIncreasesPerRun; ++i) RawPriceUpdate(installation.Db());
      });
      const kvbench::Took none = kvbench::RunOf(installation, cancels);
      paired.Add(state, kvbench::RunOf(installation, increases) - none, raw, kIncreasesPerRun);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
}
BENCHMARK(BM_PriceIncrease)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RawPriceUpdate(benchmark::State& state) {
  try {
    MassInstallation& installation = Installation();
    for (auto _ : state) RawPriceUpdate(installation.Db());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawPriceUpdate)->Unit(benchmark::kMillisecond)->Iterations(5);

// Odd iterations swap SWAP-A to SWAP-B, even ones back.
const std::string& SwapSteps(int iteration) {
  static std::string steps[2];
  for (int i = 0; i < 2; ++i) {
    const std::string from = i == 0 ? "SWAP-A" : "SWAP-B", to = i == 0 ? "SWAP-B" : "SWAP-A";
    steps[i] = "raise ak_kartei___ak_ml_artikelnummerntausch Click\nset text ak_nummerntausch___V_Alpha1 " + from +
               "\nraise ak_nummerntausch___V_Alpha1 Exit\nset text ak_nummerntausch___V_Alpha2 " + to +
               "\nraise ak_nummerntausch___V_Alpha2 Exit\nset var v_database SQL-SERVER\n"
               "click ak_nummerntausch___ak_b_nummerntausch_ok\n";
  }
  return steps[iteration % 2];
}

void BM_NumberSwap(benchmark::State& state) {
  try {
    Measure(state, Installation(),
            "raise ak_kartei___ak_ml_artikelnummerntausch Click\nclick ak_nummerntausch___ak_b_nummerntausch_abbruch\n",
            &SwapSteps);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_NumberSwap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_RawSwapUpdate(benchmark::State& state) {
  try {
    MassInstallation& installation = Installation();
    db::Database& data = installation.Db();
    int iteration = 0;
    for (auto _ : state) {
      const std::string from = iteration % 2 == 0 ? "SWAP-A" : "SWAP-B", to = iteration % 2 == 0 ? "SWAP-B" : "SWAP-A";
      ++iteration;
      data.StartTransaction(db::Isolation::ReadCommitted);
      for (const char* table : {"FA_POS SET FA_D_POSARTIKELNUMMER = ? WHERE FA_D_POSARTIKELNUMMER = ?",
                                "BE_POS SET BE_D_POSARTIKELNUMMER = ? WHERE BE_D_POSARTIKELNUMMER = ?",
                                "AN_POS SET AN_D_POSARTIKELNUMMER = ? WHERE AN_D_POSARTIKELNUMMER = ?",
                                "LA_DATEI SET LA_D_ARTIKELNUMMER = ? WHERE LA_D_ARTIKELNUMMER = ?"})
        data.ExecSql(std::string("UPDATE ") + table, {db::Value::Text(to), db::Value::Text(from)});
      data.ExecSql("UPDATE AK_DATEI SET AK_D_NUMMER = ?, AK_D_ARTIKELINDEX = ? WHERE AK_D_ARTIKELINDEX = ?",
                   {db::Value::Text(to), db::Value::Text(to + "Z-Z"), db::Value::Text(from + "Z-Z")});
      data.Commit();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawSwapUpdate)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
