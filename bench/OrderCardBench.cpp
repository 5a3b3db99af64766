// The order card through tov in a scratch installation, logged in and on the card, each against
// its raw baseline measured in the same iteration (x_raw: the median of the iterations'
// quotients, wall time, since tov is a process of its own; x_raw_cpu the same of the CPU times,
// tov's and this process's, steadier on a loaded machine; neither side counts the server's),
// on SQLite and on the Firebird test server (KV_FIREBIRD_HOST and KV_FIREBIRD_DBDIR; without
// them skipped with the reason):
//   NewSheet   a fresh sheet (the "Neues Blatt" button): kSheetsPerRun of them less as many
//              clicks on the number field, whose handler only sets captions, per sheet. Raw:
//              the keyed select of PROTAB row 3 with every field's text, the three lookup
//              lists read from their files and the position column set's field of row 3.
//   Read500    a document of 500 positions read by number and the position page opened until
//              the browser shows its positions: a run of kReadsPerRun reads less a run that only
//              reaches the card, per read. Raw: the keyed select of the header and the range
//              query of its 500 positions, every field's text bound.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "RawRows.h"
#include "db/QueryCursor.h"

namespace {

// Enough sheets and reads that the two runs' start-up (the login's password hash among it),
// which the difference removes, varies by little against them: with 20 sheets a run the
// difference came out below zero on a busy machine, with 100 sheets and 30 reads the quotient
// still swung by a factor of three within one run. The raw side is the same work per sheet
// and per read as before.
constexpr int kSheetsPerRun = 400;
constexpr int kReadsPerRun = 60;
constexpr int kPositions = 500;
constexpr int kLargeDocument = 5000;
constexpr const char* kOrderBenchPassword = "Bank-Auftrag-1";
constexpr const char* kLookupLists[] = {"FA-ZAL-D.TAB", "FA-VER-D.TAB", "FA_UEB_D.TAB"};

kvbench::InstallationOptions OrderOptions(const std::string& driver) {
  kvbench::InstallationOptions options;
  options.driver = driver;
  options.stem = "order_bench";
  options.dataFiles = kvbench::MenuDataFiles({"CALLERID_DATEI"});
  options.programs = {{KV_ROVAZAD_JET, "Rovazad.JET"}};
  options.password = kOrderBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

class OrderInstallation : public kvbench::ProgramInstallation {
public:
  explicit OrderInstallation(const std::string& driver)
      : ProgramInstallation(OrderOptions(driver)) {
    Write("DATEN/FA-ZAL-D.TAB", "14 Tage 2% Skonto, 30 Tage netto\r\n30 Tage netto\r\n");
    Write("DATEN/FA-VER-D.TAB", "Lieferung erfolgt ab Werk\r\nfrei Haus\r\n");
    Write("DATEN/FA_UEB_D.TAB", "Ihr Auftrag\r\nWir liefern Ihnen\r\n");
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_ZAHL30) "
                 "VALUES (3, 6000, 19, 7, 0)");
    data.StartTransaction(db::Isolation::ReadCommitted);
    data.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, "
                 "FA_D_DATUM, FA_D_KUNDENNUMMER, FA_D_NAME, FA_D_WAEHRUNG, FA_D_WAEHRUNGSKURS, FA_D_SPRACHE, "
                 "FA_D_MAXPOSITIONEN) VALUES (?, 'Rechnung', 3, 2, '01.12.2026', 4711, 'Kunde', 'EUR', 1, 'Deutsch', ?)",
                 {db::Value::Int(kLargeDocument), db::Value::Int(kPositions)});
    for (int p = 1; p <= kPositions; ++p)
      data.ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, "
                   "FA_D_POSARTIKELNUMMER, FA_D_POSBEZEICHNUNG, FA_D_POSSTUECKZAHL, FA_D_POSPREIS, FA_D_POSSUMME) "
                   "VALUES (?, ?, ?, ?, 'Kugelschreiber blau', 10, 1.5, 15)",
                   {db::Value::Text(std::to_string(kLargeDocument) + "/" + std::to_string(p) + "Z"),
                    db::Value::Int(kLargeDocument), db::Value::Int(p), db::Value::Text("K" + std::to_string(p))});
    data.Commit();
  }

  // Seconds of one run of the card with these steps after the way onto it.
  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_auftragswesen\n" + steps, false);
  }
};

std::string Repeated(const std::string& steps, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += steps;
  return all;
}

constexpr int kRawRepeats = 50;

void RawNewSheet(OrderInstallation& installation) {
  db::QueryCursor row(*installation.session, "TOVDATEN"), columns(*installation.session, "TOVDATEN");
  std::vector<std::string> texts(512);
  row.SetSql("SELECT * FROM PROTAB WHERE PROTAB_NUMMER = ?");
  row.SetParams({db::Value::Int(3)});
  row.Open();
  benchmark::DoNotOptimize(kvbench::BindRow(row, texts));
  row.Close();
  for (const char* list : kLookupLists) {
    std::ifstream in(installation.root + "/DATEN/" + list, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    benchmark::DoNotOptimize(text.str().size());
  }
  columns.SetSql("SELECT PROTAB_ZAHL30 FROM PROTAB WHERE PROTAB_NUMMER = ?");
  columns.SetParams({db::Value::Int(3)});
  columns.Open();
  benchmark::DoNotOptimize(kvbench::BindRow(columns, texts));
  columns.Close();
}

void RawRead500(OrderInstallation& installation) { kvbench::RawReadDocument(*installation.session, kLargeDocument); }

// A read by number, the position page until its browser shows, back to the head page.
std::string ReadSteps(int document) {
  return Repeated("set var fa_d_nummer " + std::to_string(document) +
                      "\nclick fa_kartei___fa_b_lesen\nselect fa_kartei___fa_kartei_register1 1\n"
                      "select fa_kartei___fa_kartei_register1 0\n",
                  kReadsPerRun);
}

void BM_NewSheet(benchmark::State& state, const char* driver) {
  const std::unique_ptr<OrderInstallation> installation = kvbench::SetUpOrSkip<OrderInstallation>(state, driver);
  if (!installation) return;
  kvbench::PairedTimes paired, pairedCpu{kvbench::Clock::Cpu};
  try {
    const std::string sheets = Repeated("click fa_kartei___fa_b_leer\n", kSheetsPerRun);
    const std::string clicks = Repeated("click fa_kartei___fa_d_nummer\n", kSheetsPerRun);
    for (auto _ : state) {
      const kvbench::Took raw = kvbench::Timed([&] {
        for (int i = 0; i < kRawRepeats; ++i) RawNewSheet(*installation);
      });
      const kvbench::Took none = kvbench::RunOf(*installation, clicks);
      const kvbench::Took all = kvbench::RunOf(*installation, sheets);
      pairedCpu.Add(state, (all.cpu - none.cpu) / kSheetsPerRun, raw.cpu / kRawRepeats);
      paired.Add(state, (all.wall - none.wall) / kSheetsPerRun, raw.wall / kRawRepeats);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "us");
  pairedCpu.Report(state, "us", true);
}

void BM_Read500(benchmark::State& state, const char* driver) {
  const std::unique_ptr<OrderInstallation> installation = kvbench::SetUpOrSkip<OrderInstallation>(state, driver);
  if (!installation) return;
  kvbench::PairedTimes paired, pairedCpu{kvbench::Clock::Cpu};
  try {
    const std::string reads = ReadSteps(kLargeDocument);
    for (auto _ : state) {
      const kvbench::Took raw = kvbench::Timed([&] {
        for (int i = 0; i < kReadsPerRun; ++i) RawRead500(*installation);
      });
      const kvbench::Took none = kvbench::RunOf(*installation, "");
      const kvbench::Took all = kvbench::RunOf(*installation, reads);
      pairedCpu.Add(state, (all.cpu - none.cpu) / kReadsPerRun, raw.cpu / kReadsPerRun);
      paired.Add(state, (all.wall - none.wall) / kReadsPerRun, raw.wall / kReadsPerRun);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "us");
  pairedCpu.Report(state, "us", true);
}

BENCHMARK_CAPTURE(BM_NewSheet, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_NewSheet, firebird, "firebird")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Read500, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Read500, firebird, "firebird")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace
