// The article card's stock runs through tov in a scratch installation (SQLite), against the
// engine's raw work for the same result in this process:
//   RangeRecompute   the card's menu entry over every stock article of 10,000 articles with
//                    200,000 bookings: the count, the work list, then per article its figure
//                    zeroed and recomputed from the bookings and written on its row; the run
//                    less a run that only opens the card.
//   RawRecompute     its baseline: per article a prepared select of its bookings, the walk,
//                    and a keyed update of its row. LA_DATEI keeps only its key's index (the
//                    table description names no other), so each select reads the whole table
//                    and the baseline grows with the square of the size: one iteration.
//   MonthlyJournal   the monthly balances journal over every booking of 2,000 articles with
//                    24 bookings each over twelve months: the selection, the pass for the
//                    earliest date and the row pass (one PR_Feld row per article and month,
//                    every article's opening stock before that date), the heading dialog, and
//                    the print's dialog cancelled, so that no page is laid out (the print is
//                    the report engine's); less a run that only opens the card.
//   RawJournal       its baseline: one iteration of the same selection with the fields read
//                    and one PR_Feld append per article and month (24,000 rows, as the
//                    journal's), in one transaction.
#include <benchmark/benchmark.h>

#include <string>

#include "ProgramInstallation.h"
#include "base/DateTime.h"
#include "db/QueryCursor.h"

namespace {

constexpr const char* kStockBenchPassword = "Bank-Lager-1";

struct StockSize {
  const char* stem;
  int articles;
  int bookingsPerArticle;
};
constexpr StockSize kRecomputeSize{"stock_bench", 10000, 20};
constexpr StockSize kJournalSize{"stock_journal_bench", 2000, 24};
constexpr const char* kJournalSelect = "SELECT * FROM LA_DATEI ORDER BY LA_D_ARTIKELNUMMER asc, LA_D_DATUM asc";

std::string ArticleNumber(int n) { return "L-" + std::to_string(n); }

// Booking b of an article: twelve months of 2026, two bookings a month.
std::string BookingDate(int b) {
  const int month = 1 + b / 2 % 12;
  return "2026-" + std::string(month < 10 ? "0" : "") + std::to_string(month) + (b % 2 == 0 ? "-05" : "-20");
}

kvbench::InstallationOptions StockOptions(const char* stem) {
  kvbench::InstallationOptions options;
  options.stem = stem;
  options.dataFiles = kvbench::MenuDataFiles({});
  options.programs = {{KV_ARTIKEL_JET, "Artikel.JET"}};
  options.password = kStockBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

class StockInstallation : public kvbench::ProgramInstallation {
public:
  explicit StockInstallation(const StockSize& size) : ProgramInstallation(StockOptions(size.stem)), size(size) {
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL1, PROTAB_ZAHL2) VALUES (10, 1, 10)");
    data.StartTransaction(db::Isolation::ReadCommitted);
    int booking = 0;
    for (int n = 1; n <= size.articles; ++n) {
      const std::string number = ArticleNumber(n);
      data.ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERCODE, "
                   "AK_D_LAGERBESTAND, AK_D_STAFFELGRUPPE) VALUES (?, ?, ?, 'Normal', 0, 10)",
                   {db::Value::Text(number), db::Value::Text(number + "Z-Z"), db::Value::Text("Lager " + number)});
      for (int b = 0; b < size.bookingsPerArticle; ++b)
        data.ExecSql("INSERT INTO LA_DATEI (LA_D_NUMMER, LA_D_ARTIKELNUMMER, LA_D_DATUM, LA_D_STUECKZAHL, "
                     "LA_D_ZUABGANG, LA_D_BEZEICHNUNG) VALUES (?, ?, ?, ?, ?, ?)",
                     {db::Value::Int(++booking), db::Value::Text(number), db::Value::Text(BookingDate(b)),
                      db::Value::Int(1 + b % 7), db::Value::Text(b % 3 == 0 ? "A" : "Z"),
                      db::Value::Text("Lager " + number)});
    }
    data.Commit();
  }

  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_artikel\n" + steps, false);
  }

  StockSize size;
};

template <const StockSize& Size>
StockInstallation& Installation() {
  static StockInstallation installation(Size);
  return installation;
}

// The card's run less a run that only opens the card, wall and CPU time of tov.
void RunLessCard(benchmark::State& state, const StockInstallation& installation, const std::string& run) {
  double cpu = 0;
  for (auto _ : state) {
    const double noneTook = installation.Run("");
    const double noneCpu = installation.lastRunCpuSeconds;
    const double took = installation.Run(run);
    cpu += installation.lastRunCpuSeconds - noneCpu;
    state.SetIterationTime(took - noneTook);
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_RangeRecompute(benchmark::State& state) {
  try {
    RunLessCard(state, Installation<kRecomputeSize>(),
                "answer message Ja\nraise ak_kartei___ak_ml_lager_korrigieren Click\n"
                "click ak_lager_sql_selektion___ak_b_lager_sql_selektionweiter\n");
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RangeRecompute)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawRecompute(benchmark::State& state) {
  try {
    StockInstallation& installation = Installation<kRecomputeSize>();
    db::Database& data = installation.Db();
    db::QueryCursor rows(*installation.session, "TOVDATEN");
    for (auto _ : state) {
      for (int n = 1; n <= installation.size.articles; ++n) {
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
BENCHMARK(BM_RawRecompute)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MonthlyJournal(benchmark::State& state) {
  try {
    // The printing entry on a printer without a set channel asks for the printer first: that
    // dialog cancelled ends the run before the report engine lays out a page.
    RunLessCard(state, Installation<kJournalSize>(),
                "set var v_ausgabe Drucken\nraise ak_kartei___ak_ml_lager_monatssalden_d Click\n"
                "click gl_sqlselektion___gl_bok_selektion\n"
                "set text gl_infozeile___v_listeninhalt Bank\nraise gl_infozeile___v_listeninhalt Exit\n"
                "answer cancel\nclick gl_infozeile___gl_b_infozeile_weiter\n");
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_MonthlyJournal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawJournal(benchmark::State& state) {
  try {
    StockInstallation& installation = Installation<kJournalSize>();
    db::Database& local = installation.session->OpenDatabase("TOVLOKAL");
    db::QueryCursor rows(*installation.session, "TOVDATEN");
    for (auto _ : state) {
      local.ExecSql("DELETE FROM PR_Feld");
      local.StartTransaction(db::Isolation::ReadCommitted);
      rows.SetSql(kJournalSelect);
      rows.Open();
      const int article = rows.FieldIndex("LA_D_ARTIKELNUMMER"), date = rows.FieldIndex("LA_D_DATUM");
      const int quantity = rows.FieldIndex("LA_D_STUECKZAHL"), mark = rows.FieldIndex("LA_D_ZUABGANG");
      const int text = rows.FieldIndex("LA_D_BEZEICHNUNG");
      std::string lastArticle, lastMonth, description;
      int index = 0, receipts = 0, issues = 0, stock = 0;
      const auto append = [&] {
        local.ExecSql("INSERT INTO PR_Feld (PR_FELDINDEX, PR_ALPHAINDEX, PR_ALPHA1, PR_ALPHA2, PR_ZAHL1, PR_ZAHL2, "
                      "PR_ZAHL3) VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {db::Value::Int(++index), db::Value::Text(lastArticle), db::Value::Text(description),
                       db::Value::Text(lastMonth), db::Value::Int(receipts), db::Value::Int(issues),
                       db::Value::Int(stock)});
        receipts = issues = 0;
      };
      for (; !rows.Eof(); rows.Next()) {
        const std::string number = rows.Field(article).AsText();
        // The month as the journal keys it: "mm.yyyy" of the date's text.
        const std::string month = base::DateToStr(rows.Field(date).AsFloat()).substr(3);
        if (!lastArticle.empty() && (number != lastArticle || month != lastMonth)) append();
        if (number != lastArticle) stock = 0;
        const int pieces = rows.Field(quantity).AsInt();
        const std::string direction = rows.Field(mark).AsText();
        if (direction == "Z") receipts += pieces, stock += pieces;
        else if (direction == "A") issues += pieces, stock -= pieces;
        description = rows.Field(text).AsText();
        lastArticle = number;
        lastMonth = month;
      }
      if (!lastArticle.empty()) append();
      rows.Close();
      local.Commit();
      state.counters["rows"] = index;
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawJournal)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
