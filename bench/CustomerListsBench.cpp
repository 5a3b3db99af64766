// The customer card's duplicate list on a table of 10,000 customers, through tov in a scratch
// installation (SQLite), logged in and on the card, against the engine's raw statements in this
// process:
//   DuplicateList     the duplicate list on full streets up to its preview, against the same
//                     menu entry cancelled at its question.
//   RawDuplicateWalk  the baseline: the count, the sorted select of the customers walked and
//                     the three print rows of each pair inserted into PR_Feld in one
//                     transaction.
// Every 50th customer has the address of the one before, so the list holds 200 pairs.
#include <benchmark/benchmark.h>

#include <string>

#include "ProgramInstallation.h"
#include "db/QueryCursor.h"

namespace {

constexpr int kCustomers = 10000;
constexpr int kPairEvery = 50;
constexpr const char* kListsBenchPassword = "Bank-Listen-1";

kvbench::InstallationOptions ListsOptions() {
  kvbench::InstallationOptions options;
  options.stem = "customer_lists_bench";
  options.dataFiles = kvbench::MenuDataFiles({"CALLERID_DATEI"});
  options.programs = {{KV_KUNDEN_JET, "Kunden.JET"}};
  options.password = kListsBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

std::string Street(int n) { return "Weg " + std::to_string(n % kPairEvery == 0 ? n - 1 : n); }
std::string Postcode(int n) { return std::to_string(10000 + (n % kPairEvery == 0 ? n - 1 : n) / 10); }

class ListsInstallation : public kvbench::ProgramInstallation {
public:
  ListsInstallation()
      : ProgramInstallation(ListsOptions()) {
    for (const char* list : {"BRANCHE.TAB", "PROF_RF.TAB", "PROF_KF.TAB", "PROF_ZW.TAB", "PROF_EW.TAB", "PROF_AL.TAB",
                             "FA-VER-D.TAB", "FA-ZAL-D.TAB", "PA_ADRES.TAB", "PA_BRIEF.TAB", "PA_FAMIL.TAB", "PA_FUNKT.TAB"})
      Write(std::string("DATEN/") + list, "Eintrag\r\n");
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_HAUPTNUMMERIERUNG, PROTAB_EINSTELLUNGEN) "
                 "VALUES (1, 20001, 'J', 'NNJ')");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = 1; n <= kCustomers; ++n)
      data.ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT, "
                   "KU_D_GESPERRT) VALUES (?, ?, ?, ?, ?, 'Ort', 'N')",
                   {db::Value::Int(n), db::Value::Text("K" + std::to_string(n / 100)),
                    db::Value::Text("Kunde " + std::to_string(n)), db::Value::Text(Street(n)),
                    db::Value::Text(Postcode(n))});
    data.Commit();
    // The first start makes the local print table.
    Run("answer message Abbrechen\nraise ku_kartei___ku_ml_doublettenabgleich Click\n");
  }

  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_kunden\n" + steps, false);
  }
};

ListsInstallation& Installation() {
  static ListsInstallation installation;
  return installation;
}

void BM_RawDuplicateWalk(benchmark::State& state) {
  try {
    ListsInstallation& installation = Installation();
    db::Database& local = installation.session->OpenDatabase("TOVLOKAL");
    db::QueryCursor rows(*installation.session, "TOVDATEN");
    for (auto _ : state) {
      rows.SetSql("Select Count(KU_D_NUMMER) as VL_Anzahl from KU_DATEI where (KU_D_GESPERRT <> 'J') and (KU_D_PLZ <> '')");
      rows.Open();
      benchmark::DoNotOptimize(rows.Field(0).AsInt());
      rows.Close();
      local.StartTransaction(db::Isolation::ReadCommitted);
      local.ExecSql("DELETE FROM PR_Feld");
      rows.SetSql("Select KU_D_NUMMER, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT from KU_DATEI where (KU_D_GESPERRT <> 'J') "
                  "and (KU_D_PLZ <> '') order by KU_D_PLZ, KU_D_STRASSE");
      struct Address {
        std::string number, name, street, postcode, town;
      };
      Address previous;
      int index = 0;
      const auto write = [&](const Address& a) {
        local.ExecSql("INSERT INTO PR_Feld (PR_FELDINDEX, PR_ALPHAINDEX, PR_ALPHA1, PR_ALPHA3, PR_ALPHA4, PR_ALPHA5) "
                      "VALUES (?, ?, ?, ?, ?, ?)",
                      {db::Value::Int(++index), db::Value::Text(a.postcode), db::Value::Text(a.name),
                       db::Value::Text(a.number), db::Value::Text(a.street), db::Value::Text(a.town)});
      };
      for (rows.Open(); !rows.Eof(); rows.Next()) {
        const Address row{rows.Field(0).AsText(), rows.Field(1).AsText(), rows.Field(2).AsText(), rows.Field(3).AsText(),
                          rows.Field(4).AsText()};
        if (row.postcode == previous.postcode && row.street == previous.street) {
          write(row);
          write(previous);
          write(Address{});
        }
        previous = row;
      }
      rows.Close();
      local.Commit();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawDuplicateWalk)->Unit(benchmark::kMillisecond);

void BM_DuplicateList(benchmark::State& state) {
  try {
    ListsInstallation& installation = Installation();
    double cpu = 0;
    for (auto _ : state) {
      const double none = installation.Run("answer message Abbrechen\nraise ku_kartei___ku_ml_doublettenabgleich Click\n");
      const double noneCpu = installation.lastRunCpuSeconds;
      const double all = installation.Run("answer message Nein\nraise ku_kartei___ku_ml_doublettenabgleich Click\n"
                                          "click gl_infozeile___gl_b_infozeile_weiter\nclick PreviewForm___SBDone\n");
      cpu += installation.lastRunCpuSeconds - noneCpu;
      state.SetIterationTime(all - none);
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_DuplicateList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
