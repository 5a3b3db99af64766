// The article card's shelf labels of 2,000 articles in layout 1 (four labels a strip, 500
// strips) through tov in a scratch installation (SQLite), against the engine's raw work in
// this process:
//   ShelfLabels        the labels printed (selection of all articles, no row skipped, the
//                      strips written to PR_Feld.db) up to the printer dialog, which is
//                      cancelled: laying out the sheet is the report engine's, which the
//                      baseline has no part of; less a run whose selection is cancelled. A run
//                      of tov prints the labels kRuns times and its baseline cancels as often,
//                      paired in each iteration with kRuns raw passes on both clocks, all
//                      reported per pass: one label run a run of tov is less than tov's
//                      start-up varies by (single runs swung from a third to three times the
//                      pass). x_raw and x_raw_cpu are the medians of the quotients.
//   RawShelfLabelRows  the 500 strips appended to PR_Feld in one transaction.
//   RawShelfLabelPass  the baseline: the same with the selection iterated first, every field
//                      bound.
// The labels are held against the pass: a run cannot write a label of an article it has not
// read, and the appends alone leave out the reading of the 2,000 articles, which costs several
// times the appends; the rows alone show the appends' share.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "RawRows.h"
#include "db/Driver.h"
#include "db/QueryCursor.h"

namespace {

constexpr int kArticles = 2000;
constexpr int kPerStrip = 4;

kvbench::InstallationOptions LabelOptions() {
  kvbench::InstallationOptions options;
  options.stem = "shelf_labels_bench";
  options.dataFiles = kvbench::MenuDataFiles({});
  options.programs = {{KV_ARTIKEL_JET, "Artikel.JET"}};
  options.password = "Regal-Etiketten-1";
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

std::string Number(int n) { return "E-" + std::to_string(10000 + n); }

class LabelInstallation : public kvbench::ProgramInstallation {
public:
  LabelInstallation() : ProgramInstallation(LabelOptions()) {
    db::Database& data = Db();
    data.ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER IN (5, 10)");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_ZAHL3) VALUES (10, 1, 10, 100)");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL35, PROTAB_ZAHL13, PROTAB_ZAHL14, PROTAB_ZAHL15, "
                 "PROTAB_ZAHL16, PROTAB_ZAHL17, PROTAB_TEXT10, PROTAB_EINSTELLUNGEN) "
                 "VALUES (5, 1, 10, 180, 0, 4, 40, 'Muster GmbH', 'N')");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = 1; n <= kArticles; ++n)
      data.ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERCODE, "
                   "AK_D_STAFFELGRUPPE, AK_D_VKWAEHRUNG, AK_D_VKPREIS1, AK_D_STANDVOM) "
                   "VALUES (?, ?, 'Artikel', 'Normal', 10, 'EUR', ?, '01.03.2026')",
                   {db::Value::Text(Number(n)), db::Value::Text(Number(n) + "Z-Z"), db::Value::Float(1 + n % 97 * 0.25)});
    data.Commit();
  }

  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_artikel\n" + steps, false);
  }
};

LabelInstallation& Installation() {
  static LabelInstallation installation;
  return installation;
}


// The strips of the article numbers and prices, appended with one prepared statement; the
// other number and currency fields 0, as the program's rows hold them.
void AppendStrips(db::Database& local, const std::vector<std::pair<std::string, double>>& articles) {
  local.StartTransaction(db::Isolation::ReadCommitted);
  local.ExecSql("DELETE FROM PR_FELD");
  const auto append = local.PrepareSql(
      "INSERT INTO PR_FELD (PR_FELDINDEX, PR_ALPHAINDEX, PR_ALPHA1, PR_ALPHA2, PR_ALPHA3, PR_ALPHA4, PR_NUM1, PR_NUM2, "
      "PR_NUM3, PR_NUM4, PR_NUM5, PR_NUM6, PR_NUM7, PR_NUM8, PR_NUM9, PR_NUM10, PR_WAEHRUNG1, PR_WAEHRUNG2, "
      "PR_WAEHRUNG3, PR_WAEHRUNG4, PR_WAEHRUNG5, PR_WAEHRUNG6, PR_WAEHRUNG7, PR_WAEHRUNG8, PR_WAEHRUNG9, "
      "PR_WAEHRUNG10) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
  for (std::size_t first = 0; first < articles.size(); first += kPerStrip) {
    append->Reset();
    append->Bind(1, db::Value::Int(static_cast<int>(first / kPerStrip + 1)));
    append->Bind(2, db::Value::Text(articles[first].first));
    for (int slot = 0; slot < kPerStrip; ++slot) {
      const std::size_t n = first + static_cast<std::size_t>(slot);
      append->Bind(3 + slot, db::Value::Text(n < articles.size() ? "Nr. " + articles[n].first : ""));
      append->Bind(7 + slot, db::Value::Float(n < articles.size() ? articles[n].second : 0));
    }
    while (append->Step()) {
    }
  }
  local.Commit();
}

std::vector<std::pair<std::string, double>> Articles() {
  std::vector<std::pair<std::string, double>> articles;
  for (int n = 1; n <= kArticles; ++n) articles.emplace_back(Number(n), 1 + n % 97 * 0.25);
  return articles;
}

void BM_RawShelfLabelRows(benchmark::State& state) {
  try {
    const std::unique_ptr<db::Session> session = Installation().NewSession();
    db::Database& local = session->OpenDatabase("TOVLOKAL");
    const std::vector<std::pair<std::string, double>> articles = Articles();
    for (auto _ : state) AppendStrips(local, articles);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawShelfLabelRows)->Unit(benchmark::kMillisecond);

// The selection read, every field bound, then the strips appended.
void RawPass(db::Session& session, db::Database& local, std::vector<std::string>& texts) {
  std::vector<std::pair<std::string, double>> articles;
  db::QueryCursor selection(session, "TOVDATEN");
  selection.SetSql("SELECT * FROM AK_DATEI ORDER BY AK_D_NUMMER");
  for (selection.Open(); !selection.Eof(); selection.Next()) {
    benchmark::DoNotOptimize(kvbench::BindRow(selection, texts));
    articles.emplace_back(selection.FieldByName("AK_D_NUMMER").AsText(), selection.FieldByName("AK_D_VKPREIS1").AsFloat());
  }
  AppendStrips(local, articles);
}

void BM_RawShelfLabelPass(benchmark::State& state) {
  try {
    const std::unique_ptr<db::Session> session = Installation().NewSession();
    db::Database& local = session->OpenDatabase("TOVLOKAL");
    std::vector<std::string> texts(512);
    for (auto _ : state) RawPass(*session, local, texts);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawShelfLabelPass)->Unit(benchmark::kMillisecond)->Iterations(3);

int StripCount(db::Session& session) {
  db::QueryCursor count(session, "TOVLOKAL");
  count.SetSql("SELECT COUNT(*) FROM PR_FELD");
  count.Open();
  return static_cast<int>(count.Field(0).AsInt());
}

// Label runs a run of tov, and raw passes an iteration: with four, a run's labels were still
// within what tov's start-up varies by (1.5x to 2.2x in three repetitions).
constexpr int kRuns = 12;

void BM_ShelfLabels(benchmark::State& state) {
  kvbench::PairedRuns paired;
  try {
    LabelInstallation& installation = Installation();
    const std::unique_ptr<db::Session> session = installation.NewSession();
    db::Database& local = session->OpenDatabase("TOVLOKAL");
    std::vector<std::string> texts(512);
    const std::string entry = "set var v_ausgabe Drucken\nraise ak_kartei___ak_ml_auszeichnungetiketten_d Click\n";
    std::string cancelled, labelled;
    for (int run = 0; run < kRuns; ++run) {
      cancelled += entry + "click gl_sqlselektion___gl_bende_selektion\n";
      labelled += entry + "click gl_sqlselektion___gl_bok_selektion\nset var v_druckanzahl 0\n"
                          "answer cancel\nclick gl_etikettensprung___gl_b_etikettensprung\n";
    }
    for (auto _ : state) {
      const kvbench::Took none = kvbench::RunOf(installation, cancelled);
      const kvbench::Took labels = kvbench::RunOf(installation, labelled);
      // Each run wrote every strip before the printer dialog was cancelled.
      if (const int strips = StripCount(*session); strips != kArticles / kPerStrip)
        throw std::runtime_error("PR_FELD: " + std::to_string(strips) + " rows");
      const kvbench::Took raw = kvbench::Timed([&] {
        for (int run = 0; run < kRuns; ++run) RawPass(*session, local, texts);
      });
      paired.Add(state, labels - none, raw, kRuns);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
}
BENCHMARK(BM_ShelfLabels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
