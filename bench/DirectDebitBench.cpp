// The order card's direct-debit run over kInvoices qualifying invoices, through tov in a
// scratch installation, on each driver, against the raw work of the same run in this process:
//   CardRun    the run from the menu entry (the select, the check of each invoice and its
//              header read, the DTAUS file written and copied to drive A:, the invoices marked
//              paid in one transaction, the cover note written and shown), less the same run
//              declined at its question.
//   RawRun     its baseline: the select of the invoices, the file's bytes built by the writer
//              and written, and in one transaction each invoice's fields updated.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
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
  explicit DebitInstallation(const std::string& driver) : ProgramInstallation(DebitOptions(driver)) {
    std::filesystem::create_directories(root + "/DISKETTE");
    Write("kvwin32.cfg", "[DRIVES]\nA=" + root + "/DISKETTE\n");
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2) VALUES (3, 815, 19, 7)");
    data.ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER IN (1, 19)");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_BANKNAME, PROTAB_BANKBLZ, PROTAB_BANKKONTONUMMER, "
                 "PROTAB_BANKFIBUKONTO, PROTAB_ZAHL2) VALUES (1, 'Stadtsparkasse', 37050198, 532013000, 1200, 0)");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_TEXT10) VALUES (19, 'Köln')");
  }

  // Every invoice open again, so that each run debits all of them.
  void OpenInvoices() {
    db::Database& data = Db();
    data.ExecSql("DELETE FROM FA_DATEI");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = kFirstInvoice; n < kFirstInvoice + kInvoices; ++n)
      data.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, "
                   "FA_D_NAME, FA_D_ZAHLUNGSBEDINGUNGEN, FA_D_SUMME, FA_D_BRUTTOSUMME, FA_D_SKONTOBRUTTO, "
                   "FA_D_BANKLEITZAHL, FA_D_BANKKONTONUMMER) VALUES (?, 'Rechnung', 3, 2, '14.05.2005', ?, 'Bankeinzug', "
                   "100, 119, 0, 50010517, ?)",
                   {db::Value::Int(n), db::Value::Text("Kunde " + std::to_string(n)), db::Value::Int(100000 + n)});
    data.Commit();
  }

  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_auftragswesen\nset var v_systemdatum 01.06.2005\n" + steps,
                     false);
  }
};

void BM_CardRun(benchmark::State& state, const char* driver) {
  const std::unique_ptr<DebitInstallation> installation = kvbench::SetUpOrSkip<DebitInstallation>(state, driver);
  if (!installation) return;
  try {
    for (auto _ : state) {
      installation->OpenInvoices();
      const double none =
          installation->Run("answer message Nein\nraise fa_kartei___fa_ml_lastschriftenerstellen Click\n");
      const double all = installation->Run(
          "answer message Ja\nanswer message OK\nanswer message OK\nraise fa_kartei___fa_ml_lastschriftenerstellen "
          "Click\nclick PreviewForm___SBDone\n");
      state.SetIterationTime(all - none);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK_CAPTURE(BM_CardRun, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_CardRun, firebird, "firebird")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RawRun(benchmark::State& state, const char* driver) {
  const std::unique_ptr<DebitInstallation> installation = kvbench::SetUpOrSkip<DebitInstallation>(state, driver);
  if (!installation) return;
  try {
    installation->OpenInvoices();
    db::Database& data = installation->Db();
    db::QueryCursor invoices(*installation->session, "TOVDATEN");
    namespace dtaus = kvlib::dtaus;
    for (auto _ : state) {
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
      data.Rollback();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK_CAPTURE(BM_RawRun, sqlite, "sqlite")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawRun, firebird, "firebird")->Unit(benchmark::kMillisecond);

}  // namespace
