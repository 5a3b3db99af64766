// The order card's dunning run over kDocuments open documents of which none is due yet, through
// tov in a scratch installation, on each driver, against the raw work of the same selection in
// this process:
//   CardRun    the run from the menu entry (the select oldest first, each document's status,
//              terms, payment target and day arithmetic; the count only with a document due, so
//              not here), less the same run declined at its question; kRunsPerStart runs in
//              one start of tov, divided by kRunsPerStart, so that the start-up's swing on a
//              loaded machine does not hide the run. Paired
//              in each iteration with kRunsPerStart passes of RawRun's work, in wall and CPU
//              time (module_*, raw_*, x_raw, x_raw_cpu: per run), so that a busy machine
//              moves both alike.
//   RawRun     its baseline: the same select, and for each row the same tests and day
//              arithmetic on the fetched values, once an iteration (one run's work).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <string>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "db/QueryCursor.h"
#include "library/document/PaymentTarget.h"

namespace {

constexpr int kDocuments = 20000;
constexpr int kFirstDocument = 10001;
constexpr int kRunsPerStart = 5;

kvbench::InstallationOptions DunningOptions(const std::string& driver) {
  kvbench::InstallationOptions options;
  options.driver = driver;
  options.stem = "dunning_selection_bench";
  options.dataFiles = kvbench::MenuDataFiles({"PLZ_DATEI"});
  options.programs = {{KV_ROVAZAD_JET, "Rovazad.JET"}};
  options.password = "Mahnlauf-Bench-1";
  options.iniExtra = "WAEHRUNG=EUR\r\nUSERNAME=Muster GmbH\r\n";
  return options;
}

// A quarter paid by debit (left at the terms), a quarter with a discount term, half net: all
// sixteen days old on the run's day, so none is due.
const char* TermsOf(int n) {
  switch (n % 4) {
    case 0: return "Bankeinzug";
    case 1: return "8 Tage 2% Skonto, 30 Tage netto";
    default: return "30 Tage netto";
  }
}

class DunningInstallation : public kvbench::ProgramInstallation {
public:
  explicit DunningInstallation(const std::string& driver) : ProgramInstallation(DunningOptions(driver)) {
    db::Database& data = Db();
    data.ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER = 3");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_ZAHL11, PROTAB_ZAHL12, PROTAB_ZAHL13) "
                 "VALUES (3, 815, 10, 10, 60)");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = kFirstDocument; n < kFirstDocument + kDocuments; ++n)
      data.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, "
                   "FA_D_NAME, FA_D_ZAHLUNGSBEDINGUNGEN, FA_D_STATUSVORGANG, FA_D_SUMME, FA_D_BRUTTOSUMME) "
                   "VALUES (?, 'Rechnung', 3, 2, '14.06.2005', ?, ?, 'offen', 100, 119)",
                   {db::Value::Int(n), db::Value::Text("Kunde " + std::to_string(n)), db::Value::Text(TermsOf(n))});
    data.Commit();
  }

  // kRunsPerStart runs from the menu entry, each answered so at its question.
  double Run(const std::string& answer) const {
    std::string script = LoginSteps() + "click hauptmenue___hm_b_auftragswesen\nset var v_systemdatum 30.06.2005\n";
    for (int i = 0; i < kRunsPerStart; ++i) script += "answer message " + answer + "\nraise fa_kartei___fa_ml_mahnen Click\n";
    return RunScript(script, false);
  }
};

// Days since 1.1.1970 of a "dd.mm.yyyy" text; 0 for an empty or malformed one.
int DayNumber(const std::string& date) {
  if (date.size() != 10) return 0;
  const std::chrono::year_month_day day{std::chrono::year{std::stoi(date.substr(6, 4))},
                                        std::chrono::month{static_cast<unsigned>(std::stoi(date.substr(3, 2)))},
                                        std::chrono::day{static_cast<unsigned>(std::stoi(date.substr(0, 2)))}};
  return day.ok() ? std::chrono::sys_days{day}.time_since_epoch().count() : 0;
}

// The raw run's work: the select, and each row's tests and day arithmetic; the documents due.
int DueOf(db::QueryCursor& documents, int today) {
  documents.SetSql("Select * from FA_DATEI Where (FA_D_FORMULARGRUPPE= 2) and (FA_D_FORMULARNR <> 9 and "
                   "FA_D_FORMULARNR <> 12 and FA_D_FORMULARNR <> 15) order by FA_D_DATUM ASC");
  int due = 0;
  for (documents.Open(); !documents.Eof(); documents.Next()) {
    if (documents.FieldByName("FA_D_STATUSVORGANG").AsText() == "Inkasso") continue;
    std::string terms = documents.FieldByName("FA_D_ZAHLUNGSBEDINGUNGEN").AsText();
    std::transform(terms.begin(), terms.end(), terms.begin(), [](unsigned char c) { return std::toupper(c); });
    if (terms.find("BANKEINZUG") != std::string::npos) continue;
    int target = kvmod::document::PaymentTargetDays(documents.FieldByName("FA_D_ZAHLUNGSBEDINGUNGEN").AsText(),
                                                    kvmod::document::kDayWord);
    if (target == 0) target = 10;
    const int age = today - DayNumber(documents.FieldByName("FA_D_DATUM").AsText());
    const int sinceDunning = today - DayNumber(documents.FieldByName("FA_D_MAHNDATUM").AsText());
    if (age >= target && sinceDunning >= 0) ++due;
  }
  documents.Close();
  return due;
}

void BM_CardRun(benchmark::State& state, const char* driver) {
  const std::unique_ptr<DunningInstallation> installation = kvbench::SetUpOrSkip<DunningInstallation>(state, driver);
  if (!installation) return;
  double cpu = 0;
  kvbench::PairedRuns paired;
  try {
    db::QueryCursor documents(*installation->session, "TOVDATEN");
    const int today = DayNumber("30.06.2005");
    for (auto _ : state) {
      const double all = installation->Run("Ja");
      const double allCpu = installation->lastRunCpuSeconds;
      const double none = installation->Run("Nein");
      const kvbench::Took card{all - none, allCpu - installation->lastRunCpuSeconds};
      int due = 0;
      const kvbench::Took raw = kvbench::Timed([&] {
        for (int i = 0; i < kRunsPerStart; ++i) due += DueOf(documents, today);
      });
      benchmark::DoNotOptimize(due);
      paired.Add(state, card, raw, kRunsPerStart);
      cpu += card.cpu / kRunsPerStart;
    }
    // tov's CPU time, steadier than its wall time on a loaded machine.
    state.counters["cpu_ms"] = cpu * 1000 / static_cast<double>(state.iterations());
    paired.Report(state, "ms");
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK_CAPTURE(BM_CardRun, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CardRun, firebird, "firebird")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawRun(benchmark::State& state, const char* driver) {
  const std::unique_ptr<DunningInstallation> installation = kvbench::SetUpOrSkip<DunningInstallation>(state, driver);
  if (!installation) return;
  try {
    db::QueryCursor documents(*installation->session, "TOVDATEN");
    const int today = DayNumber("30.06.2005");
    for (auto _ : state) benchmark::DoNotOptimize(DueOf(documents, today));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK_CAPTURE(BM_RawRun, sqlite, "sqlite")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawRun, firebird, "firebird")->Unit(benchmark::kMillisecond);

}  // namespace
