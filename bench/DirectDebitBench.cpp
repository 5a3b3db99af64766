// The order card's direct-debit run over kInvoices qualifying invoices, through tov in a
// scratch installation, on each driver, against the raw work of the same run in this process:
//   CardRun    the run from the menu entry (the select, the check of each invoice and its
//              header read, the DTAUS file written and copied to drive A:, the invoices marked
//              paid in one transaction, the cover note written and shown), less the same run
//              declined at its question.
//   RawRun     its baseline: the select of the invoices, the file's bytes built by the writer
//              and written, and in one committed transaction each invoice's fields updated
//              (the invoices are opened again between the iterations, untimed, as the card
//              run's are).
// The _posting halves the same with accounting on: the card run marks and posts each invoice
// (its header read, its sums from its position, the posting row replaced); the raw run also
// replaces each invoice's posting row (its delete and insert) in the same transaction.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "ProgramInstallation.h"
#include "db/QueryCursor.h"
#include "library/dtaus/Dtaus.h"

namespace {

constexpr int kInvoices = 5000;
constexpr int kFirstInvoice = 10001;
constexpr const char* kDebitBenchPassword = "Bank-Lastschrift-1";

kvbench::InstallationOptions DebitOptions(const std::string& driver) {
  kvbench::InstallationOptions options;
  options.driver = driver;
  options.stem = "direct_debit_bench";
  options.dataFiles = kvbench::MenuDataFiles({"PLZ_DATEI"});
  options.programs = {{KV_ROVAZAD_JET, "Rovazad.JET"}};
  options.password = kDebitBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\nUSERNAME=Muster GmbH\r\n";
  return options;
}

class DebitInstallation : public kvbench::ProgramInstallation {
public:
  explicit DebitInstallation(const std::string& driver, bool posting = false)
      : ProgramInstallation(DebitOptions(driver)), m_posting(posting) {
    std::filesystem::create_directories(root + "/DISKETTE");
    Write("kvwin32.cfg", "[DRIVES]\nA=" + root + "/DISKETTE\n");
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2) VALUES (3, 815, 19, 7)");
    data.ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER IN (1, 19)");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_BANKNAME, PROTAB_BANKBLZ, PROTAB_BANKKONTONUMMER, "
                 "PROTAB_BANKFIBUKONTO, PROTAB_ZAHL2) VALUES (1, 'Stadtsparkasse', 37050198, 532013000, 1200, 0)");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_TEXT10) VALUES (19, 'Köln')");
    if (posting) data.ExecSql("UPDATE PROTAB SET PROTAB_TEXT10 = 'DATEV' WHERE PROTAB_NUMMER = 3");
  }

  // Every invoice open again, so that each run debits all of them. With accounting each has
  // its position as the card's save leaves it: the header's carried fields, the week and the
  // commission percentage filled in, so that the run's totals find them in place.
  void OpenInvoices() {
    db::Database& data = Db();
    data.ExecSql("DELETE FROM FA_DATEI");
    if (m_posting) {
      data.ExecSql("DELETE FROM FA_POS");
      data.ExecSql("DELETE FROM FI_DATEI");
    }
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = kFirstInvoice; n < kFirstInvoice + kInvoices; ++n) {
      data.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, "
                   "FA_D_KUNDENNUMMER, FA_D_NAME, FA_D_ZAHLUNGSBEDINGUNGEN, FA_D_SUMME, FA_D_BRUTTOSUMME, "
                   "FA_D_SKONTOBRUTTO, FA_D_BANKLEITZAHL, FA_D_BANKKONTONUMMER, FA_D_GEBUCHT, FA_D_FIBUKONTO0, "
                   "FA_D_FIBUKONTO1, FA_D_WAEHRUNGSKURS, FA_D_ERFASSTAM) VALUES (?, 'Rechnung', 3, 2, '14.05.2005', ?, ?, "
                   "'Bankeinzug', 100, 119, 0, 50010517, ?, 'U', 8000, 8400, 1, '14.05.2005')",
                   {db::Value::Int(n), db::Value::Int(4000 + n % 500), db::Value::Text("Kunde " + std::to_string(n)),
                    db::Value::Int(100000 + n)});
      if (m_posting)
        data.ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, "
                     "FA_D_POSARTIKELNUMMER, FA_D_POSSTUECKZAHL, FA_D_POSPREIS, FA_D_POSSUMME, FA_D_POSMWST, "
                     "FA_D_POSKUNDENNUMMER, FA_D_POSFORMULARNR, FA_D_POSFORMULARGRUPPE, FA_D_POSDATUM, "
                     "FA_D_POSERFASSTAM, FA_D_POSKW, FA_D_POSPROVISIONPROZENTE) "
                     "VALUES (?, ?, 1, 'K100', 10, 10, 100, 1, ?, 3, 2, '14.05.2005', '14.05.2005', 0, 0)",
                     {db::Value::Text(std::to_string(n) + "/1Z"), db::Value::Int(n), db::Value::Int(4000 + n % 500)});
    }
    data.Commit();
  }

  // One run of tov. A run over all the invoices with accounting on a loaded server outlasts
  // the usual three minutes a run may take; a run stopped at its limit or by a signal says so.
  double Run(const std::string& steps) const {
    kvtest::RunOptions options;
    options.environment = {{"KV_ENGINE_CONFIG", root + "/kvdb.cfg"}};
    options.workingDir = root;
    options.timeoutSeconds = 1800;
    const double cpuBefore = kvbench::ChildCpuSeconds();
    const auto begin = std::chrono::steady_clock::now();
    const kvtest::ProgramRun run = kvtest::RunProgram(
        root + "/tov", LoginSteps() + "click hauptmenue___hm_b_auftragswesen\nset var v_systemdatum 01.06.2005\n" + steps,
        options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    lastRunCpuSeconds = kvbench::ChildCpuSeconds() - cpuBefore;
    if (run.status < 0)
      throw std::runtime_error("tov: abgebrochen (Zeitgrenze " + std::to_string(options.timeoutSeconds) +
                               " s oder Signal): " + run.output + run.errors);
    if (run.status != 0 || run.output.find("error") != std::string::npos)
      throw std::runtime_error("tov: " + std::to_string(run.status) + " " + run.output + run.errors);
    return took.count();
  }

  bool Posting() const { return m_posting; }

private:
  bool m_posting;
};

std::unique_ptr<DebitInstallation> SetUp(benchmark::State& state, const char* driver, bool posting) {
  try {
    return std::make_unique<DebitInstallation>(driver, posting);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

void BM_CardRun(benchmark::State& state, const char* driver, bool posting) {
  const std::unique_ptr<DebitInstallation> installation = SetUp(state, driver, posting);
  if (!installation) return;
  double cpu = 0;
  try {
    for (auto _ : state) {
      installation->OpenInvoices();
      const double none =
          installation->Run("answer message Nein\nraise fa_kartei___fa_ml_lastschriftenerstellen Click\n");
      const double noneCpu = installation->lastRunCpuSeconds;
      const double all = installation->Run(
          "answer message Ja\nanswer message OK\nanswer message OK\nraise fa_kartei___fa_ml_lastschriftenerstellen "
          "Click\nclick PreviewForm___SBDone\n");
      state.SetIterationTime(all - none);
      cpu += installation->lastRunCpuSeconds - noneCpu;
    }
    // tov's CPU time, steadier than its wall time on a loaded machine.
    state.counters["cpu_ms"] = cpu * 1000 / static_cast<double>(state.iterations());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK_CAPTURE(BM_CardRun, sqlite, "sqlite", false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_CardRun, firebird, "firebird", false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_CardRun, sqlite_posting, "sqlite", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_CardRun, firebird_posting, "firebird", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The posting row of a paid invoice replaced, as the accounting writes it.
void RawPosting(db::Database& data, long long n) {
  const db::Value key = db::Value::Text(std::to_string(n) + "GB");
  data.ExecSql("DELETE FROM FI_DATEI WHERE FI_D_SCHLUESSEL = ?", {key});
  data.ExecSql("INSERT INTO FI_DATEI (FI_D_SCHLUESSEL, FI_D_BUCHUNGSART, FI_D_KONTONUMMER, FI_D_BELEGNUMMER, "
               "FI_D_BUCHUNGSTEXT, FI_D_BELEGDATUM, FI_D_SOLLHABEN, FI_D_KREDITORDEBITOR, FI_D_WAEHRUNG, "
               "FI_D_WAEHRUNGSKURS, FI_D_FIBUKONTOBANK, FI_D_GEGENKONTO0, FI_D_GEGENKONTO1, FI_D_BETRAG0, FI_D_BETRAG1, "
               "FI_D_SKONTOABZUG0, FI_D_SKONTOABZUG1, FI_D_NAME1, FI_D_BUCHUNGUEBERNOMMEN) VALUES (?, 'GB', ?, ?, ?, "
               "'14.05.2005', 'S', 'D', 'EUR', 1, 1200, 8000, 8400, 0, 100, 0, 0, ?, 'N')",
               {key, db::Value::Int(4000 + n % 500), db::Value::Int(n), db::Value::Text("AR Kunde " + std::to_string(n)),
                db::Value::Text("Kunde " + std::to_string(n))});
}

void BM_RawRun(benchmark::State& state, const char* driver, bool posting) {
  const std::unique_ptr<DebitInstallation> installation = SetUp(state, driver, posting);
  if (!installation) return;
  try {
    db::Database& data = installation->Db();
    db::QueryCursor invoices(*installation->session, "TOVDATEN");
    namespace dtaus = kvlib::dtaus;
    for (auto _ : state) {
      state.PauseTiming();
      installation->OpenInvoices();
      state.ResumeTiming();
      invoices.SetSql("SELECT FA_D_NUMMER, FA_D_NAME, FA_D_DATUM, FA_D_BRUTTOSUMME, FA_D_SKONTOBRUTTO, FA_D_BANKLEITZAHL, "
                      "FA_D_BANKKONTONUMMER FROM FA_DATEI WHERE FA_D_FORMULARGRUPPE = 2");
      dtaus::File file(dtaus::DirectDebits(), {{37050198, 532013000}, "Muster GmbH", "Köln", "01.06.2005"}, false);
      std::vector<long long> numbers;
      for (invoices.Open(); !invoices.Eof(); invoices.Next()) {
        const long long n = invoices.FieldByName("FA_D_NUMMER").AsInt();
        const double amount =
            invoices.FieldByName("FA_D_BRUTTOSUMME").AsFloat() - invoices.FieldByName("FA_D_SKONTOBRUTTO").AsFloat();
        file.Add({{static_cast<std::int64_t>(invoices.FieldByName("FA_D_BANKLEITZAHL").AsFloat()),
                   static_cast<std::int64_t>(invoices.FieldByName("FA_D_BANKKONTONUMMER").AsFloat())},
                  invoices.FieldByName("FA_D_NAME").AsText(),
                  "Nr " + std::to_string(n) + ", 14.05.2005",
                  static_cast<std::int64_t>(amount * 100 + 0.5),
                  ""});
        numbers.push_back(n);
      }
      invoices.Close();
      std::ofstream(installation->root + "/LOKAL/DTAUS1-L.TXT", std::ios::binary | std::ios::trunc) << file.Finish();
      data.StartTransaction(db::Isolation::ReadCommitted);
      for (long long n : numbers)
        data.ExecSql("UPDATE FA_DATEI SET FA_D_FORMULARTYP = 'Rechnung bezahlt', FA_D_ZAHLDATUM = ?, FA_D_FORMULARNR = 5, "
                     "FA_D_FORMULARGRUPPE = 3, FA_D_DTA_NUMMER = 1, FA_D_SKONTOABZUG = 0, FA_D_FIBUKONTOBANK = 1200 "
                     "WHERE FA_D_NUMMER = ?",
                     {db::Value(), db::Value::Int(static_cast<int>(n))});
      if (installation->Posting())
        for (long long n : numbers) RawPosting(data, n);
      // Committed, as the card run's marking is.
      data.Commit();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK_CAPTURE(BM_RawRun, sqlite, "sqlite", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawRun, firebird, "firebird", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawRun, sqlite_posting, "sqlite", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawRun, firebird_posting, "firebird", true)->Unit(benchmark::kMillisecond);

}  // namespace
