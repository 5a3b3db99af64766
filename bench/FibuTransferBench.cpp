// The DATEV transfer of 10,000 postings through tov in a scratch installation (SQLite), logged
// in and on the transfer form, against the engine's raw work in this process:
//   DatevTransfer  the transfer button (key list, every posting read by its key, DATEV.ASC and
//                  the control files saved, the marks, the converter stub started, its protocol
//                  shown), less a run that opens the form and cancels it.
//   RawTransfer    the baseline: the key select, 10,000 keyed reads with every field's text,
//                  the file written and one update of the marks in one transaction.
// Before every run the postings are set back to "N". The transfer also counts tov's CPU time
// (cpu_ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramInstallation.h"
#include "db/QueryCursor.h"

namespace {

constexpr int kPostings = 10000;
constexpr const char* kFibuBenchPassword = "Fibu-Bank-1";

kvbench::InstallationOptions FibuOptions() {
  kvbench::InstallationOptions options;
  options.stem = "fibu_bench";
  options.dataFiles = kvbench::MenuDataFiles({});
  options.password = kFibuBenchPassword;
  options.loginHierarchy = 1;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

class FibuInstallation : public kvbench::ProgramInstallation {
public:
  FibuInstallation() : ProgramInstallation(FibuOptions()) {
    std::filesystem::create_directories(root + "/FIBU");
    Write("DATEN/DAMO", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(root + "/DATEN/DAMO", std::filesystem::perms::owner_all);
    Write("FIBU/DAMO.PRT", "Protokoll\r\n");
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_TEXT10) VALUES (3, 'DATEV-Finanzbuchhaltung')");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_ZAHL3, PROTAB_ZAHL5, PROTAB_TEXT1, "
                 "PROTAB_TEXT2, PROTAB_DATUM1, PROTAB_DATUM2) VALUES (91, 1234, 56, 1, 3, 'AB', 'C:\\FIBU\\', "
                 "'01.01.2005', '31.12.2005')");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = 0; n < kPostings; ++n)
      data.ExecSql("INSERT INTO FI_DATEI (FI_D_SCHLUESSEL, FI_D_BELEGDATUM, FI_D_BUCHUNGSART, FI_D_SOLLHABEN, "
                   "FI_D_KONTONUMMER, FI_D_BELEGNUMMER, FI_D_BUCHUNGSTEXT, FI_D_BETRAG0, FI_D_GEGENKONTO0, FI_D_BETRAG1, "
                   "FI_D_GEGENKONTO1, FI_D_BUCHUNGUEBERNOMMEN) VALUES (?, '15.06.2005', 'EB', 'S', ?, ?, ?, 119, 8400, "
                   "19, 1776, 'N')",
                   {db::Value::Text("AR" + std::to_string(100000 + n) + "EB"), db::Value::Int(10000 + n % 500),
                    db::Value::Int(100000 + n), db::Value::Text("AR Kunde " + std::to_string(n))});
    data.Commit();
  }

  void Reopen() { Db().ExecSql("UPDATE FI_DATEI SET FI_D_BUCHUNGUEBERNOMMEN = 'N', FI_D_ABRECHNUNGSNUMMER = NULL"); }

  double Run(const std::string& steps) {
    Reopen();
    return RunScript(LoginSteps() + "raise hauptmenue___haupt_ml_fibu_uebernahme Click\n" + steps, false);
  }
};

FibuInstallation& Installation() {
  static FibuInstallation installation;
  return installation;
}

void BM_DatevTransfer(benchmark::State& state) {
  try {
    FibuInstallation& installation = Installation();
    double cpu = 0;
    for (auto _ : state) {
      const double none = installation.Run("click zs_datev_fibu___zs_b_datev_abbruch\n");
      const double noneCpu = installation.lastRunCpuSeconds;
      const double all = installation.Run("click zs_datev_fibu___zs_b_datev_uebernahme\n"
                                          "click gl_memo_fenster___gl_b_memo_fenster\n");
      cpu += installation.lastRunCpuSeconds - noneCpu;
      state.SetIterationTime(all - none);
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_DatevTransfer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawTransfer(benchmark::State& state) {
  try {
    FibuInstallation& installation = Installation();
    db::Database& data = installation.Db();
    db::QueryCursor keys(*installation.session, "TOVDATEN"), row(*installation.session, "TOVDATEN");
    for (auto _ : state) {
      state.PauseTiming();
      installation.Reopen();
      state.ResumeTiming();
      std::vector<std::string> list;
      keys.SetSql("SELECT FI_D_SCHLUESSEL FROM FI_DATEI WHERE FI_D_BELEGDATUM >= '01.01.2005' AND "
                  "FI_D_BELEGDATUM <= '31.12.2005' AND FI_D_BUCHUNGUEBERNOMMEN = 'N'");
      for (keys.Open(); !keys.Eof(); keys.Next()) list.push_back(keys.Field(0).AsText());
      keys.Close();
      std::string file;
      row.SetSql("SELECT * FROM FI_DATEI WHERE FI_D_SCHLUESSEL = ?");
      for (const std::string& key : list) {
        row.SetParams({db::Value::Text(key)});
        row.Open();
        for (int f = 0; f < row.FieldCount(); ++f) file += row.Field(f).AsText();
        file += "\r\n";
        row.Close();
      }
      std::ofstream(installation.root + "/DATEN/RAW.ASC", std::ios::binary | std::ios::trunc) << file;
      data.StartTransaction(db::Isolation::ReadCommitted);
      data.ExecSql("UPDATE FI_DATEI SET FI_D_ABRECHNUNGSNUMMER = '1226', FI_D_BUCHUNGUEBERNOMMEN = 'J' WHERE "
                   "FI_D_BUCHUNGUEBERNOMMEN = 'N'");
      data.Commit();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawTransfer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
