// The article labels of an order through tov in a scratch installation (SQLite), logged in and
// on the order card, against the raw inserts of the same rows in this process:
//   LabelRun      the labels of a 1,000-position order in layout 3 with three labels a position
//                 (1,000 rows of three articles), previewed, less the same card reading the order
//                 without labels.
//   RawLabelRows  its baseline: the 1,000 rows inserted into PR_Feld in one transaction.
#include <benchmark/benchmark.h>

#include <string>

#include "ProgramInstallation.h"

namespace {

constexpr int kPositions = 1000;
constexpr int kPerPosition = 3;
constexpr int kOrder = 950;

kvbench::InstallationOptions LabelOptions() {
  kvbench::InstallationOptions options;
  options.stem = "order_labels_bench";
  options.dataFiles = kvbench::MenuDataFiles({"PLZ_DATEI"});
  options.programs = {{KV_ROVAZAD_JET, "Rovazad.JET"}};
  options.password = "Etiketten-Bench-1";
  options.iniExtra = "WAEHRUNG=EUR\r\nUSERNAME=Muster GmbH\r\n";
  return options;
}

class LabelInstallation : public kvbench::ProgramInstallation {
public:
  LabelInstallation() : ProgramInstallation(LabelOptions()) {
    db::Database& data = Db();
    data.ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER IN (3, 5)");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER) VALUES (3, 815)");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL35, PROTAB_ZAHL36, PROTAB_ZAHL27, PROTAB_ZAHL28, "
                 "PROTAB_ZAHL29, PROTAB_ZAHL31, PROTAB_ZAHL32, PROTAB_TEXT10, PROTAB_EINSTELLUNGEN) "
                 "VALUES (5, 3, 3, 5, 64, 3, 10, 250, 'Muster GmbH', 'N')");
    data.StartTransaction(db::Isolation::ReadCommitted);
    data.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, "
                 "FA_D_NAME, FA_D_SUMME, FA_D_WAEHRUNG, FA_D_WAEHRUNGSKURS, FA_D_MAXPOSITIONEN) VALUES (?, "
                 "'Auftragsbest\xE4tigung', 1, 1, '03.12.2026', 'Meier KG', 100, 'EUR', 1, ?)",
                 {db::Value::Int(kOrder), db::Value::Int(kPositions)});
    for (int p = 1; p <= kPositions; ++p)
      data.ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, FA_D_POSARTIKELNUMMER, "
                   "FA_D_POSBEZEICHNUNG, FA_D_POSSTUECKZAHL, FA_D_POSPREIS, FA_D_POSSUMME) VALUES (?, ?, ?, ?, ?, 2, 5, 10)",
                   {db::Value::Text(std::to_string(kOrder) + "/" + std::to_string(p) + "Z"), db::Value::Int(kOrder),
                    db::Value::Int(p), db::Value::Text("ART-" + std::to_string(p)),
                    db::Value::Text("Artikel " + std::to_string(p))});
    data.Commit();
  }

  double Run(bool labels) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_auftragswesen\nset var v_ausgabe Vorschau\n"
                                    "set var fa_d_nummer " + std::to_string(kOrder) + "\nclick fa_kartei___fa_b_lesen\n" +
                         (labels ? "call fa_artikeletikett\nclick PreviewForm___SBDone\n" : ""),
                     false);
  }
};

LabelInstallation& Labels() {
  static LabelInstallation installation;
  return installation;
}

void BM_LabelRun(benchmark::State& state) {
  try {
    for (auto _ : state) state.SetIterationTime(Labels().Run(true) - Labels().Run(false));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_LabelRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawLabelRows(benchmark::State& state) {
  try {
    db::Database& local = Labels().session->OpenDatabase("TOVLOKAL");
    for (auto _ : state) {
      local.StartTransaction(db::Isolation::ReadCommitted);
      local.ExecSql("DELETE FROM PR_FELD");
      for (int row = 1; row <= kPositions * kPerPosition / 3; ++row)
        local.ExecSql("INSERT INTO PR_FELD (PR_FELDINDEX, PR_ALPHAINDEX, PR_ALPHA2, PR_ZAHL1, PR_ZAHL2, PR_ZAHL3, "
                      "PR_NUM1, PR_NUM2, PR_NUM3, PR_ALPHA4, PR_ALPHA5, PR_WAEHRUNG4, PR_WAEHRUNG5, PR_WAEHRUNG6, "
                      "PR_NUM4, PR_NUM5, PR_NUM6, PR_ALPHA7, PR_ALPHA1, PR_WAEHRUNG7, PR_WAEHRUNG8, PR_WAEHRUNG9, "
                      "PR_NUM7, PR_NUM8, PR_NUM9, PR_ALPHA8) VALUES (?, ?, 'Artikel', 2, 2, 2, 5, 5, 5, ?, 'Artikel', "
                      "2, 2, 2, 5, 5, 5, ?, 'Artikel', 2, 2, 2, 5, 5, 5, 'EUR')",
                      {db::Value::Int(row), db::Value::Text("ART-" + std::to_string(row)),
                       db::Value::Text("ART-" + std::to_string(row)), db::Value::Text("ART-" + std::to_string(row))});
      local.Commit();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawLabelRows)->Unit(benchmark::kMillisecond);

}  // namespace
