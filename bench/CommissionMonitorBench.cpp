// The order card's commission monitor over kDocuments documents of 20 representatives, through
// tov in a scratch installation, on each driver, against the raw work in this process:
//   CardRun    the monitor from the menu entry over the whole year (the query sorted by
//              representative, the sums per representative in PR_Feld.db, the report in the
//              preview), less the same monitor over an empty period, which stops after its
//              query.
//   RawScan    its baseline: one scan of the same query with every amount read.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ProgramInstallation.h"
#include "db/QueryCursor.h"

namespace {

constexpr int kDocuments = 10000;
constexpr int kRepresentatives = 20;

kvbench::InstallationOptions MonitorOptions(const std::string& driver) {
  kvbench::InstallationOptions options;
  options.driver = driver;
  options.stem = "commission_monitor_bench";
  options.dataFiles = kvbench::MenuDataFiles({"PLZ_DATEI"});
  options.programs = {{KV_ROVAZAD_JET, "Rovazad.JET"}};
  options.password = "Monitor-Bench-1";
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

class MonitorInstallation : public kvbench::ProgramInstallation {
public:
  explicit MonitorInstallation(const std::string& driver) : ProgramInstallation(MonitorOptions(driver)) {
    db::Database& data = Db();
    data.ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER = 3");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER) VALUES (3, 815)");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int r = 4; r < 4 + kRepresentatives; ++r) {
      data.ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER = ?", {db::Value::Int(r)});
      data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_VERTRETERNAME) VALUES (?, ?)",
                   {db::Value::Int(r), db::Value::Text("Vertreter " + std::to_string(r))});
    }
    for (int n = 0; n < kDocuments; ++n)
      data.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, "
                   "FA_D_VERTRETERNR, FA_D_PROVSUMMEVERTRETER_R, FA_D_PROVSUMMEVERTRETER_G, FA_D_PROVISIONABWEICHEND, "
                   "FA_D_PROVISIONSSUMME) VALUES (?, 'Rechnung', 3, ?, '15.06.2006', ?, 10.5, 20.25, ?, 100)",
                   {db::Value::Int(10000 + n), db::Value::Int(1 + n % 3), db::Value::Int(4 + n % kRepresentatives),
                    db::Value::Float(n % 10 == 0 ? 5 : 0)});
    data.Commit();
  }

  double Run(const std::string& from) const {
    return RunScript(LoginSteps() +
                         "click hauptmenue___hm_b_auftragswesen\nset var v_systemdatum 31.12.2006\n"
                         "raise fa_kartei___fa_ml_provisionsstatistik Click\nset var v_datum1 " + from +
                         "\nclick fa_prov_datumseingrenzung___gl_b_datumweiter\n" +
                         (from == "01.01.2006" ? "click PreviewForm___SBDone\n" : ""),
                     false);
  }
};

void BM_CardRun(benchmark::State& state, const char* driver) {
  const std::unique_ptr<MonitorInstallation> installation = kvbench::SetUpOrSkip<MonitorInstallation>(state, driver);
  if (!installation) return;
  try {
    for (auto _ : state) state.SetIterationTime(installation->Run("01.01.2006") - installation->Run("01.01.2007"));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK_CAPTURE(BM_CardRun, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_CardRun, firebird, "firebird")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RawScan(benchmark::State& state, const char* driver) {
  const std::unique_ptr<MonitorInstallation> installation = kvbench::SetUpOrSkip<MonitorInstallation>(state, driver);
  if (!installation) return;
  try {
    db::QueryCursor documents(*installation->session, "TOVDATEN");
    for (auto _ : state) {
      documents.SetSql("Select FA_D_DATUM, FA_D_ERFASSTAM, FA_D_ZAHLDATUM, FA_D_VERTRETERNR, FA_D_FORMULARNR, "
                       "FA_D_FORMULARGRUPPE, FA_D_PROVISIONABWEICHEND, FA_D_PROVISIONSSUMME, FA_D_PROVSUMMEVERTRETER_R, "
                       "FA_D_PROVSUMMEVERTRETER_G from FA_DATEI where (FA_D_VERTRETERNR > 0) and (FA_D_FORMULARGRUPPE < 4) "
                       "and (FA_D_DATUM >= '01.01.2006') and (FA_D_DATUM <= '31.12.2006') order by FA_D_VERTRETERNR desc");
      double sum = 0;
      for (documents.Open(); !documents.Eof(); documents.Next())
        sum += documents.FieldByName("FA_D_PROVSUMMEVERTRETER_R").AsFloat() +
               documents.FieldByName("FA_D_PROVSUMMEVERTRETER_G").AsFloat() +
               documents.FieldByName("FA_D_PROVISIONABWEICHEND").AsFloat() + documents.FieldByName("FA_D_VERTRETERNR").AsFloat() +
               documents.FieldByName("FA_D_FORMULARGRUPPE").AsFloat() + documents.FieldByName("FA_D_FORMULARNR").AsFloat();
      documents.Close();
      benchmark::DoNotOptimize(sum);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK_CAPTURE(BM_RawScan, sqlite, "sqlite")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawScan, firebird, "firebird")->Unit(benchmark::kMillisecond);

}  // namespace
