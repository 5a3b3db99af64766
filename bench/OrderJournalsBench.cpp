// The order card's journals over 10,000 documents through tov in a scratch installation, each
// against its raw baseline measured in the same iteration (x_raw: the median of the
// iterations' quotients, wall time), on SQLite and on the Firebird test server (KV_FIREBIRD_HOST
// and KV_FIREBIRD_DBDIR; without them skipped with the reason):
//   InvoiceJournal  the invoice journal in the preview (selection, the record request of every
//                   row, the pages laid out), less a run that only reaches the card. Raw: the
//                   selection's query with every field's text bound, row by row.
//   ScreenJournal   the screen sums journal in the preview, less a run that only reaches the
//                   card. Raw: the same query, the three fields of every row read.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "RawRows.h"
#include "db/QueryCursor.h"

namespace {

constexpr int kDocuments = 10000;
constexpr const char* kJournalBenchPassword = "Bank-Journal-1";
constexpr const char* kInvoiceSelect =
    "SELECT * FROM FA_DATEI WHERE (FA_D_FORMULARGRUPPE= 2 or FA_D_FORMULARGRUPPE= 3) ORDER BY FA_D_NUMMER";

kvbench::InstallationOptions JournalOptions(const std::string& driver) {
  kvbench::InstallationOptions options;
  options.driver = driver;
  options.stem = "journal_bench";
  options.dataFiles = kvbench::MenuDataFiles({"CALLERID_DATEI"});
  options.programs = {{KV_ROVAZAD_JET, "Rovazad.JET"}};
  options.password = kJournalBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

// Invoices of every kind of groups 2 and 3, every tenth a delivery note.
class JournalInstallation : public kvbench::ProgramInstallation {
public:
  explicit JournalInstallation(const std::string& driver) : ProgramInstallation(JournalOptions(driver)) {
    Write("DATEN/FA-ZAL-D.TAB", "30 Tage netto\r\n");
    Write("DATEN/FA-VER-D.TAB", "frei Haus\r\n");
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_ZAHL30) "
                 "VALUES (3, 20000, 19, 7, 0)");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = 1; n <= kDocuments; ++n)
      data.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, "
                   "FA_D_KUNDENNUMMER, FA_D_NAME, FA_D_SUMME, FA_D_BRUTTOSUMME, FA_D_MWSTBETRAG1) "
                   "VALUES (?, ?, ?, '01.12.2026', ?, 'Kunde', 100, 119, 19)",
                   {db::Value::Int(n), db::Value::Int(n % 10 == 0 ? 9 : 3 + n % 2), db::Value::Int(2 + n % 2),
                    db::Value::Int(4000 + n % 50)});
    data.Commit();
  }

  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_auftragswesen\n" + steps, false);
  }
};

void RawRows(JournalInstallation& installation, bool allFields) {
  db::QueryCursor rows(*installation.session, "TOVDATEN");
  std::vector<std::string> texts(512);
  rows.SetSql(allFields ? kInvoiceSelect : "SELECT FA_D_FORMULARNR, FA_D_SUMME, FA_D_BRUTTOSUMME FROM FA_DATEI ORDER BY FA_D_NUMMER");
  rows.Open();
  double sum = 0;
  for (; !rows.Eof(); rows.Next()) {
    if (allFields) benchmark::DoNotOptimize(kvbench::BindRow(rows, texts));
    else sum += rows.Field(0).AsFloat() + rows.Field(1).AsFloat() + rows.Field(2).AsFloat();
  }
  benchmark::DoNotOptimize(sum);
}

void Journal(benchmark::State& state, const char* driver, const char* item, bool allFields) {
  const std::unique_ptr<JournalInstallation> installation = kvbench::SetUpOrSkip<JournalInstallation>(state, driver);
  if (!installation) return;
  kvbench::PairedTimes paired;
  try {
    const std::string steps = std::string("raise fa_kartei___") + item +
                              " Click\nclick gl_sqlselektion___gl_bok_selektion\nclick PreviewForm___SBDone\n";
    for (auto _ : state) {
      const double raw = kvbench::Seconds([&] { RawRows(*installation, allFields); });
      const double none = installation->Run("");
      const double all = installation->Run(steps);
      paired.Add(state, all - none, raw);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
}

void BM_InvoiceJournal(benchmark::State& state, const char* driver) {
  Journal(state, driver, "fa_ml_rechnungsbuch_v", true);
}
void BM_ScreenJournal(benchmark::State& state, const char* driver) {
  Journal(state, driver, "fa_ml_bildschirmjournal", false);
}

BENCHMARK_CAPTURE(BM_InvoiceJournal, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_InvoiceJournal, firebird, "firebird")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ScreenJournal, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ScreenJournal, firebird, "firebird")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
