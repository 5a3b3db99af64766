// The customer card's tools on a table of 100,000 customers, through tov in a scratch
// installation (SQLite), logged in and on the card, against the engine's raw statements in this
// process:
//   DataCheck        the check for doubled customer numbers, confirmed, kChecks a run, against
//                    the same menu entry cancelled (its question and message only), per check.
//   RawSortedWalk    the baseline of DataCheck: the sorted select of every number walked.
//   DiscountSave     kSaves saves of group discounts in the group dialog with its browser held
//                    back across them, against the same typing under the same hold, divided by
//                    kSaves: the save's read, delete and write; paired with kSaves raw saves.
//   DiscountSaveShown the same saves against the typing alone, nothing held: with the browser's
//                    refill and repaint after each save.
//   RawDiscountSave  the baseline of DiscountSave: the keyed select, the delete and the insert
//                    of the row in one transaction.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "db/QueryCursor.h"

namespace {

constexpr int kCustomers = 100000;
// Forty saves a run were less than the spread of tov's start-up CPU time once the browser's
// repaints were held back: the saves' difference swung from half the raw time to four times it.
constexpr int kSaves = 200;
constexpr int kDiscountCustomer = 4711;
constexpr const char* kToolsBenchPassword = "Bank-Werkzeug-1";

kvbench::InstallationOptions ToolsOptions() {
  kvbench::InstallationOptions options;
  options.stem = "customer_tools_bench";
  options.dataFiles = kvbench::MenuDataFiles({"CALLERID_DATEI"});
  options.programs = {{KV_KUNDEN_JET, "Kunden.JET"}};
  options.password = kToolsBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

class ToolsInstallation : public kvbench::ProgramInstallation {
public:
  ToolsInstallation()
      : ProgramInstallation(ToolsOptions()) {
    for (const char* list : {"BRANCHE.TAB", "PROF_RF.TAB", "PROF_KF.TAB", "PROF_ZW.TAB", "PROF_EW.TAB", "PROF_AL.TAB",
                             "FA-VER-D.TAB", "FA-ZAL-D.TAB", "PA_ADRES.TAB", "PA_BRIEF.TAB", "PA_FAMIL.TAB", "PA_FUNKT.TAB"})
      Write(std::string("DATEN/") + list, "Eintrag\r\n");
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_HAUPTNUMMERIERUNG, PROTAB_EINSTELLUNGEN) "
                 "VALUES (1, 200001, 'J', 'NNJ')");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = 1; n <= kCustomers; ++n)
      data.ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME) VALUES (?, ?, ?)",
                   {db::Value::Int(n), db::Value::Text("K" + std::to_string(n / 100)),
                    db::Value::Text("Kunde " + std::to_string(n))});
    data.Commit();
  }

  // Seconds of one run of the card with these steps after the way onto it.
  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_kunden\n" + steps, false);
  }
};

ToolsInstallation& Installation() {
  static ToolsInstallation installation;
  return installation;
}

// The sorted select of every number walked, counting numbers that repeat.
std::int64_t RawSortedWalk(db::Session& session) {
  db::QueryCursor rows(session, "TOVDATEN");
  rows.SetSql("Select KU_D_NUMMER from KU_DATEI order by KU_D_NUMMER asc");
  std::int64_t previous = 0, doubled = 0;
  for (rows.Open(); !rows.Eof(); rows.Next()) {
    const std::int64_t number = rows.Field(0).AsInt();
    doubled += number == previous ? 1 : 0;
    previous = number;
  }
  rows.Close();
  return doubled;
}

void BM_RawSortedWalk(benchmark::State& state) {
  try {
    ToolsInstallation& installation = Installation();
    for (auto _ : state) benchmark::DoNotOptimize(RawSortedWalk(*installation.session));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawSortedWalk)->Unit(benchmark::kMillisecond);

// kChecks checks a run of tov against the menu entry cancelled once, paired in each iteration
// with kChecks raw walks, in wall and in CPU time: one check is less than tov's start-up varies
// by, so single runs' differences swung, three a run still swung by a factor of three, and ten
// a run by half the raw time once a check cost little more than its walk. The
// raw walks share a session of their own, opened before the clock: tov's connection starts
// without cached pages and keeps them from one check to the next.
void BM_DataCheck(benchmark::State& state) {
  constexpr int kChecks = 30;
  std::string checks;
  for (int i = 0; i < kChecks; ++i) checks += "answer message Ja\nraise ku_kartei___ku_ml_datencheck Click\n";
  kvbench::PairedRuns paired;
  try {
    ToolsInstallation& installation = Installation();
    for (auto _ : state) {
      const std::unique_ptr<db::Session> session = installation.NewSession();
      session->OpenDatabase("TOVDATEN");
      const kvbench::Took raw = kvbench::Timed([&] {
        for (int i = 0; i < kChecks; ++i) benchmark::DoNotOptimize(RawSortedWalk(*session));
      });
      const kvbench::Took none =
          kvbench::RunOf(installation, "answer message Nein\nraise ku_kartei___ku_ml_datencheck Click\n");
      paired.Add(state, kvbench::RunOf(installation, checks) - none, raw, kChecks);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
}
BENCHMARK(BM_DataCheck)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The keyed select, the delete and the insert of one group's row in one transaction.
void RawDiscountSave(ToolsInstallation& installation, db::QueryCursor& row, int i) {
  db::Database& data = installation.Db();
  const std::string group = "G" + std::to_string(i % kSaves);
  const std::string key = "K" + std::to_string(kDiscountCustomer) + "." + group + ".Y";
  data.StartTransaction(db::Isolation::ReadCommitted);
  row.SetSql("SELECT * FROM RB_DATEI WHERE RB_SCHLUESSEL = ?");
  row.SetParams({db::Value::Text(key)});
  row.Open();
  const bool stored = !row.Eof();
  row.Close();
  if (stored) data.ExecSql("DELETE FROM RB_DATEI WHERE RB_SCHLUESSEL = ?", {db::Value::Text(key)});
  data.ExecSql("INSERT INTO RB_DATEI (RB_SCHLUESSEL, RB_KUNDENNUMMER, RB_WARENGRUPPE, RB_ARTIKELNUMMER, RB_RABATT1, "
               "RB_RABATT2, RB_RABATT3, RB_PREIS, RB_RABATTTYP) VALUES (?, ?, ?, '', 5, 0, 0, 0, 'KW')",
               {db::Value::Text(key), db::Value::Int(kDiscountCustomer), db::Value::Text(group)});
  data.Commit();
}

void BM_RawDiscountSave(benchmark::State& state) {
  try {
    ToolsInstallation& installation = Installation();
    db::QueryCursor row(*installation.session, "TOVDATEN");
    int i = 0;
    for (auto _ : state) RawDiscountSave(installation, row, i++);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawDiscountSave)->Unit(benchmark::kMicrosecond);

// The card on the customer and the group dialog open, then kSaves entries typed, each followed
// by `each` (the save click, or nothing), with the browser held back across them when `held`.
std::string DiscountSteps(const std::string& each, bool held) {
  std::string steps = "set text ku_kartei___ku_d_nummer " + std::to_string(kDiscountCustomer) +
                      "\nraise ku_kartei___ku_d_nummer Enter\nclick ku_kartei___ku_b_lesen\n"
                      "raise ku_kartei___ku_b_wgrabatt Click\n";
  if (held) steps += "order Rabatt_Datei BedienelementeAbschalten\n";
  for (int i = 0; i < kSaves; ++i)
    steps += "set text ku_wg_rabatte___rb_warengruppe G" + std::to_string(i * 2 % (2 * kSaves)) +
             "\nraise ku_wg_rabatte___rb_warengruppe Exit\nset text ku_wg_rabatte___rb_rabatt1 7\n"
             "raise ku_wg_rabatte___rb_rabatt1 Exit\n" + each;
  if (held) steps += "order Rabatt_Datei BedienelementeAnschalten\n";
  return steps + "close ku_wg_rabatte\n";
}

const std::string kSaveClick = "click ku_wg_rabatte___ku_b_wgrabatt_speichern\n";

// The save's read, delete and write: kSaves saves against the same typing, divided by kSaves,
// paired in each iteration with kSaves raw saves. Both runs hold the dialog's browser back
// across the entries: each save moves the file onto its row, and the browser's refill and
// repaint of the moved page (DiscountSaveShown) cost several times the statements. A hold and
// release around each entry instead left the release nothing to repaint on the typing's side,
// so the saves' repaints were counted as the save. The one refill at the release is on both
// sides. Half the groups are stored already (the raw side's rows): those saves replace their
// row.
void BM_DiscountSave(benchmark::State& state) {
  kvbench::PairedRuns paired;
  try {
    ToolsInstallation& installation = Installation();
    db::QueryCursor row(*installation.session, "TOVDATEN");
    const std::string saves = DiscountSteps(kSaveClick, true), typing = DiscountSteps("", true);
    for (auto _ : state) {
      const kvbench::Took raw = kvbench::Timed([&] {
        for (int i = 0; i < kSaves; ++i) RawDiscountSave(installation, row, i);
      });
      const kvbench::Took none = kvbench::RunOf(installation, typing);
      paired.Add(state, kvbench::RunOf(installation, saves) - none, raw, kSaves);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "us");
}
BENCHMARK(BM_DiscountSave)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

// The save as the user sees it, with the browser's refill and repaint of its rows after each
// save: kSaves saves against the same typing alone, divided by kSaves.
void BM_DiscountSaveShown(benchmark::State& state) {
  try {
    ToolsInstallation& installation = Installation();
    const std::string saves = DiscountSteps(kSaveClick, false), typing = DiscountSteps("", false);
    double cpu = 0;
    for (auto _ : state) {
      const double none = installation.Run(typing);
      const double noneCpu = installation.lastRunCpuSeconds;
      const double all = installation.Run(saves);
      cpu += (installation.lastRunCpuSeconds - noneCpu) / kSaves;
      state.SetIterationTime((all - none) / kSaves);
    }
    state.counters["cpu_us"] = benchmark::Counter(cpu * 1e6, benchmark::Counter::kAvgIterations);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_DiscountSaveShown)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace
