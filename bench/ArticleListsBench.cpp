// The article card's sales price list of 5,000 articles through tov in a scratch installation
// (SQLite), against the engine's raw work in this process:
//   SalesPriceList  the list in preview (selection of all articles, PR_STATI.db filled, one
//                   record request per row: the scale group, two print-group articles and
//                   the row's article read by key, and the report laid out), less a run whose
//                   selection is cancelled.
//   RawPriceList    its baseline: the selection iterated with every field bound, the 5,000
//                   rows appended to PR_STATI in one transaction, then per row the PROTAB row
//                   and three articles read by key.
// The list is paired in each iteration with its baseline, in wall and CPU time (module_*, raw_*,
// x_raw the median quotient).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "RawRows.h"
#include "db/Driver.h"

namespace {

constexpr int kArticles = 5000;
constexpr const char* kBenchPassword = "Bank-Listen-1";

kvbench::InstallationOptions ListOptions() {
  kvbench::InstallationOptions options;
  options.stem = "lists_bench";
  options.dataFiles = kvbench::MenuDataFiles({});
  options.programs = {{KV_ARTIKEL_JET, "Artikel.JET"}};
  options.password = kBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

std::string Number(int n) { return "L-" + std::to_string(n); }

class ListInstallation : public kvbench::ProgramInstallation {
public:
  ListInstallation() : ProgramInstallation(ListOptions()) {
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_ZAHL3) VALUES (10, 1, 10, 100)");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = 1; n <= kArticles; ++n) {
      std::vector<db::Value> values{db::Value::Text(Number(n)), db::Value::Text(Number(n) + "Z-Z"),
                                    db::Value::Text(Number(n % kArticles + 1)), db::Value::Text(Number((n + 7) % kArticles + 1))};
      for (int i = 0; i < 8; ++i) values.push_back(db::Value::Float(1 + n % 97 + i * 0.37));
      data.ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERCODE, "
                   "AK_D_STAFFELGRUPPE, AK_D_VKWAEHRUNG, AK_D_DRUCKGRUPPE1, AK_D_DRUCKGRUPPE2, AK_D_VKPREIS1, "
                   "AK_D_VKPREIS2, AK_D_VKPREIS3, AK_D_VKPREIS4, AK_D_VKPREIS5, AK_D_VKPREIS6, AK_D_VKPREIS7, "
                   "AK_D_VKPREIS8) VALUES (?, ?, 'Artikel', 'Normal', 10, 'EUR', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   values);
    }
    data.Commit();
  }

  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_artikel\n" + steps, false);
  }
};

ListInstallation& Installation() {
  static ListInstallation installation;
  return installation;
}

// The raw work: the selection iterated with every field bound, the rows appended to PR_STATI in
// one transaction, then per row the PROTAB row and three articles read by key.
void RawPriceList(ListInstallation& installation, std::vector<std::string>& texts) {
  const std::unique_ptr<db::Session> session = installation.NewSession();
  db::Database& local = session->OpenDatabase("TOVLOKAL");
  local.ExecSql("DELETE FROM PR_STATI");
  struct Row {
    std::string number, group1, group2;
  };
  std::vector<Row> rows;
  db::QueryCursor selection(*session, "TOVDATEN");
  selection.SetSql("SELECT * FROM AK_DATEI ORDER BY AK_D_NUMMER");
  local.StartTransaction(db::Isolation::ReadCommitted);
  const auto append = local.PrepareSql(
      "INSERT INTO PR_STATI (ST_D_INDEXZAHL, ST_D_ALPHA1, ST_D_ALPHA2, ST_D_ALPHA3, ST_D_NUM1, ST_D_ZAHL2) "
      "VALUES (?, ?, ?, ?, ?, ?)");
  int index = 0;
  for (selection.Open(); !selection.Eof(); selection.Next()) {
    benchmark::DoNotOptimize(kvbench::BindRow(selection, texts));
    rows.push_back({selection.FieldByName("AK_D_NUMMER").AsText(), selection.FieldByName("AK_D_DRUCKGRUPPE1").AsText(),
                    selection.FieldByName("AK_D_DRUCKGRUPPE2").AsText()});
    append->Reset();
    append->Bind(1, db::Value::Int(++index));
    append->Bind(2, db::Value::Text(rows.back().number));
    append->Bind(3, db::Value::Text(rows.back().group1));
    append->Bind(4, db::Value::Text(rows.back().group2));
    append->Bind(5, db::Value::Float(selection.FieldByName("AK_D_VKPREIS1").AsFloat()));
    append->Bind(6, db::Value::Int(10));
    while (append->Step()) {
    }
  }
  local.Commit();
  db::QueryCursor scale(*session, "TOVDATEN"), article(*session, "TOVDATEN");
  scale.SetSql("SELECT * FROM PROTAB WHERE PROTAB_NUMMER = ?");
  article.SetSql("SELECT * FROM AK_DATEI WHERE AK_D_ARTIKELINDEX = ?");
  for (const Row& row : rows) {
    scale.SetParams({db::Value::Int(10)});
    scale.Open();
    benchmark::DoNotOptimize(kvbench::BindRow(scale, texts));
    scale.Close();
    for (const std::string* number : {&row.group1, &row.group2, &row.number}) {
      article.SetParams({db::Value::Text(*number + "Z-Z")});
      article.Open();
      if (!article.Eof()) benchmark::DoNotOptimize(kvbench::BindRow(article, texts));
      article.Close();
    }
  }
}

void BM_RawPriceList(benchmark::State& state) {
  try {
    ListInstallation& installation = Installation();
    std::vector<std::string> texts(512);
    for (auto _ : state) RawPriceList(installation, texts);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawPriceList)->Unit(benchmark::kMillisecond)->Iterations(3);

// Paired in each iteration with the raw work, on both clocks.
void BM_SalesPriceList(benchmark::State& state) {
  kvbench::PairedRuns paired;
  try {
    ListInstallation& installation = Installation();
    std::vector<std::string> texts(512);
    const std::string entry = "raise ak_kartei___ak_ml_preisliste_v Click\n";
    for (auto _ : state) {
      const kvbench::Took raw = kvbench::Timed([&] { RawPriceList(installation, texts); });
      const kvbench::Took none = kvbench::RunOf(installation, entry + "click gl_sqlselektion___gl_bende_selektion\n");
      const kvbench::Took list =
          kvbench::RunOf(installation, entry + "click gl_sqlselektion___gl_bok_selektion\n"
                                               "click gl_infozeile___gl_b_infozeile_weiter\nclick PreviewForm___SBDone\n");
      paired.Add(state, list - none, raw);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
}
BENCHMARK(BM_SalesPriceList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
