// The stock recomputation of a range through tov in a scratch installation (SQLite), against
// the engine's raw work for the same result in this process:
//   RangeRecompute   the card's menu entry over every stock article: the count, the work list,
//                    then per article its figure zeroed, its bookings selected and walked and
//                    the figure written on its row; the run less a run that only opens the card.
//   RawRecompute     the baseline: per article a prepared select of its bookings, the walk,
//                    and a keyed update of its row.
// kArticles articles of kBookingsPerArticle bookings each. LA_DATEI has no index on the article
// number, so every per-article select of both reads the whole table: the figures grow with
// the square of the size, and the comparison holds at any size.
#include <benchmark/benchmark.h>

#include <string>

#include "ProgramInstallation.h"
#include "db/QueryCursor.h"

namespace {

constexpr int kArticles = 1000;
constexpr int kBookingsPerArticle = 20;
constexpr const char* kStockBenchPassword = "Bank-Lager-1";

std::string ArticleNumber(int n) { return "L-" + std::to_string(n); }

kvbench::InstallationOptions StockOptions() {
  kvbench::InstallationOptions options;
  options.stem = "stock_bench";
  options.dataFiles = kvbench::MenuDataFiles({});
  options.programs = {{KV_ARTIKEL_JET, "Artikel.JET"}};
  options.password = kStockBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

class StockInstallation : public kvbench::ProgramInstallation {
public:
  StockInstallation() : ProgramInstallation(StockOptions()) {
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL1, PROTAB_ZAHL2) VALUES (10, 1, 10)");
    data.StartTransaction(db::Isolation::ReadCommitted);
    int booking = 0;
    for (int n = 1; n <= kArticles; ++n) {
      const std::string number = ArticleNumber(n);
      data.ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERCODE, "
                   "AK_D_LAGERBESTAND, AK_D_STAFFELGRUPPE) VALUES (?, ?, ?, 'Normal', 0, 10)",
                   {db::Value::Text(number), db::Value::Text(number + "Z-Z"), db::Value::Text("Lager " + number)});
      for (int b = 0; b < kBookingsPerArticle; ++b)
        data.ExecSql("INSERT INTO LA_DATEI (LA_D_NUMMER, LA_D_ARTIKELNUMMER, LA_D_DATUM, LA_D_STUECKZAHL, LA_D_ZUABGANG) "
                     "VALUES (?, ?, '2026-01-10', ?, ?)",
                     {db::Value::Int(++booking), db::Value::Text(number), db::Value::Int(1 + b % 7),
                      db::Value::Text(b % 3 == 0 ? "A" : "Z")});
    }
    data.Commit();
  }

  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_artikel\n" + steps, false);
  }
};

StockInstallation& Installation() {
  static StockInstallation installation;
  return installation;
}

void BM_RangeRecompute(benchmark::State& state) {
  try {
    StockInstallation& installation = Installation();
    const std::string run = "answer message Ja\nraise ak_kartei___ak_ml_lager_korrigieren Click\n"
                            "click ak_lager_sql_selektion___ak_b_lager_sql_selektionweiter\n";
    double cpu = 0;
    for (auto _ : state) {
      const double noneTook = installation.Run("");
      const double noneCpu = installation.lastRunCpuSeconds;
      const double took = installation.Run(run);
      cpu += installation.lastRunCpuSeconds - noneCpu;
      state.SetIterationTime(took - noneTook);
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RangeRecompute)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawRecompute(benchmark::State& state) {
  try {
    StockInstallation& installation = Installation();
    db::Database& data = installation.Db();
    db::QueryCursor rows(*installation.session, "TOVDATEN");
    for (auto _ : state) {
      for (int n = 1; n <= kArticles; ++n) {
        const std::string number = ArticleNumber(n);
        rows.SetSql("SELECT LA_D_STUECKZAHL, LA_D_ZUABGANG FROM LA_DATEI WHERE LA_D_ARTIKELNUMMER = ?");
        rows.SetParams({db::Value::Text(number)});
        rows.Open();
        int stock = 0;
        for (; !rows.Eof(); rows.Next()) {
          const std::string mark = rows.Field(1).AsText();
          stock += mark == "Z" ? rows.Field(0).AsInt() : mark == "A" ? -rows.Field(0).AsInt() : 0;
        }
        rows.Close();
        data.ExecSql("UPDATE AK_DATEI SET AK_D_LAGERBESTAND = ? WHERE AK_D_ARTIKELINDEX = ?",
                     {db::Value::Int(stock), db::Value::Text(number + "Z-Z")});
      }
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawRecompute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
