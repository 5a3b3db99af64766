// The article statistics through tov in a scratch installation (SQLite), against the engine's
// raw statements in this process:
//   GrossProfitJournal  the gross-profit journal over 2,000 articles with 50 order positions
//                       each, to its preview and closed, less a run that cancels the selection.
//   RawGrossProfit      its baseline: per article the count and the position query with the
//                       article and the period bound, the figures summed here, and one PR_Feld
//                       row appended.
//   WeekDistribution    the distribution by week over 20,000 positions (each counted under its
//                       week and the total) to its preview, less a run that cancels.
//   RawDistribution     its baseline: per position and column the keyed PR_STATI look-up and
//                       the write of the new or the added sum, in one transaction as tov's.
// Both in wall time and, as the counter cpu_us, in tov's CPU time. FA_POS has no index on the
// article number, so every per-article query reads the whole table: the journal's pair runs
// once per start.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

#include "ProgramInstallation.h"
#include "db/Driver.h"

namespace {

// Positions are dealt out in turn, so the journal's table holds 2,000 * 50 = 100,000 rows and each
// article gets exactly 50 of them.
constexpr int kArticles = 2000;
constexpr int kPositionsPerArticle = 50;
constexpr int kDistributionPositions = 20000;
constexpr int kDistributionArticles = 200;
// 8 divides the 200 distribution articles, so the positions of one article all fall in the same
// week. An article therefore yields two sums, its week and its total. Changing either constant can
// change the number of PR_STATI rows and the share of updates.
constexpr int kWeeks = 8;
constexpr const char* kBenchPassword = "Bank-Statistik-1";

kvbench::InstallationOptions StatisticsOptions(const char* stem) {
  kvbench::InstallationOptions options;
  options.stem = stem;
  options.dataFiles = kvbench::MenuDataFiles({});
  options.programs = {{KV_ARTIKEL_JET, "Artikel.JET"}};
  options.password = kBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

// The offset keeps the numbers at five digits, so their text order is also their numeric order: 1
// gives S-10001, 2000 gives S-12000.
std::string Number(int n) { return "S-" + std::to_string(10000 + n); }

// The journal's installation: articles S-10001 .. S-12000 with 50 positions each in 2026
// (groups 1 to 3, every fifth one in a foreign currency). The distribution's: 20,000 positions
// of the first 200 articles in weeks 1 to 8.
class StatisticsInstallation : public kvbench::ProgramInstallation {
public:
  // Both installations get all kArticles articles; only the positions differ. articles must not
  // exceed kArticles, or positions would name articles that AK_DATEI does not hold.
  StatisticsInstallation(const char* stem, int positions, int articles)
      : ProgramInstallation(StatisticsOptions(stem)) {
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL1, PROTAB_ZAHL2) VALUES (10, 1, 10)");
    // One transaction spans articles and positions, which spares a commit for each of up to
    // 102,000 rows.
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = 1; n <= kArticles; ++n)
      data.ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, AK_D_STAFFELGRUPPE) "
                   "VALUES (?, ?, 'Artikel', 10)",
                   {db::Value::Text(Number(n)), db::Value::Text(Number(n) + "Z-Z")});
    // Prepared once and bound anew for each row. Bind counts only the question marks, from 1, so
    // the literals for position number, price group, customer and form number take no index.
    const auto insert = data.PrepareSql(
        "INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, FA_D_POSARTIKELNUMMER, "
        "FA_D_POSSTUECKZAHL, FA_D_POSFORMULARGRUPPE, FA_D_POSDATUM, FA_D_POSSUMME, FA_D_POSPREISGRUPPE, FA_D_POSEKPREIS, "
        "FA_D_POSWAEHRUNGSKURS, FA_D_POSKW, FA_D_POSKUNDENNUMMER, FA_D_POSFORMULARNR) VALUES (?, ?, 1, ?, ?, ?, ?, ?, 'E', "
        "?, ?, ?, 1, 20)");
    for (int p = 0; p < positions; ++p) {
      const int article = p % articles + 1;
      insert->Reset();
      insert->Bind(1, db::Value::Text(std::to_string(p) + "/1Z"));
      insert->Bind(2, db::Value::Int(p));
      insert->Bind(3, db::Value::Text(Number(article)));
      // Pieces run from 1 to 7 and are never 0, so the baseline's replacement of 0 by 1 does not
      // come into play with these rows.
      insert->Bind(4, db::Value::Int(1 + p % 7));
      // Groups stay within 1 to 3, so the baseline's bound of 3 on the group drops no row.
      insert->Bind(5, db::Value::Int(1 + p % 3));
      // Months below 10 need the leading zero for the dates to compare correctly as text: p % 12 =
      // 8 gives 2026-09-15, 9 gives 2026-10-15.
      insert->Bind(6, db::Value::Text("2026-" + std::string(p % 12 < 9 ? "0" : "") + std::to_string(1 + p % 12) + "-15"));
      insert->Bind(7, db::Value::Float(10 + p % 13));
      insert->Bind(8, db::Value::Float(4.5));
      // The article counts, 2,000 and 200, are multiples of 5, so an article has either all its
      // positions at rate 1.5 or all at 1. Both values are exact in binary, which lets the
      // baseline compare the rate with 1 directly.
      insert->Bind(9, db::Value::Float(p % 5 == 0 ? 1.5 : 1));
      insert->Bind(10, db::Value::Int(1 + p % kWeeks));
      while (insert->Step()) {
      }
    }
    // tov is a process of its own and sees only committed rows, so this has to come before the
    // first Run.
    data.Commit();
  }

  // One run of tov; a whole statistic in the sanitizers' build outlasts the usual three
  // minutes a run may take.
  double Run(const std::string& steps) const {
    kvtest::RunOptions options;
    options.environment = {{"KV_ENGINE_CONFIG", root + "/kvdb.cfg"}};
    options.workingDir = root;
    options.timeoutSeconds = 1800;
    const double cpuBefore = kvbench::ChildCpuSeconds();
    const auto begin = std::chrono::steady_clock::now();
    const kvtest::ProgramRun run =
        kvtest::RunProgram(root + "/tov", LoginSteps() + "click hauptmenue___hm_b_artikel\n" + steps, options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    lastRunCpuSeconds = kvbench::ChildCpuSeconds() - cpuBefore;
    // A script step can fail while tov still exits with 0, so the output is searched as well. The
    // exception ends in the benchmark's SkipWithError, so a failed run yields no figure.
    if (run.status != 0 || run.output.find("error") != std::string::npos)
      throw std::runtime_error("tov: " + std::to_string(run.status) + " " + run.output);
    return took.count();
  }
};

// Built on the first call and shared by the journal and its baseline, so the 100,000 rows are
// filled in once per process and outside the timed loop. If the constructor throws, the next call
// tries again.
StatisticsInstallation& JournalInstallation() {
  static StatisticsInstallation installation("statistics_journal_bench", kArticles * kPositionsPerArticle, kArticles);
  return installation;
}

StatisticsInstallation& DistributionInstallation() {
  static StatisticsInstallation installation("statistics_spread_bench", kDistributionPositions, kDistributionArticles);
  return installation;
}

// The run that cancels costs the same start, login and menu as the full one, so the difference
// leaves the statistic itself: 9 s less 1 s counts as 8 s. SetIterationTime takes effect only for
// benchmarks registered with UseManualTime.
void Measure(benchmark::State& state, const StatisticsInstallation& installation, const std::string& none,
             const std::string& steps) {
  double cpu = 0;
  for (auto _ : state) {
    const double noneTook = installation.Run(none);
    // Copied before the second run replaces it.
    const double noneCpu = installation.lastRunCpuSeconds;
    const double stepsTook = installation.Run(steps);
    cpu += installation.lastRunCpuSeconds - noneCpu;
    state.SetIterationTime(stepsTook - noneTook);
  }
  // kAvgIterations divides the total by the iterations: 3 s of CPU time over two iterations shows
  // as 1,500,000.
  state.counters["cpu_us"] = benchmark::Counter(cpu * 1e6, benchmark::Counter::kAvgIterations);
}

const std::string kHeading = "set text gl_infozeile___v_listeninhalt Bank\nraise gl_infozeile___v_listeninhalt Exit\n"
                             "click gl_infozeile___gl_b_infozeile_weiter\n";

// The date typed here must stay the same day as the baseline's 2026-01-01, so that both cover the
// same positions.
void BM_GrossProfitJournal(benchmark::State& state) {
  try {
    Measure(state, JournalInstallation(),
            "raise ak_kartei___ak_ml_rohertragsliste_v Click\n"
            "click ak_lager_sql_selektion___ak_b_lager_sql_selektionabbruch\n",
            "raise ak_kartei___ak_ml_rohertragsliste_v Click\nset text ak_lager_sql_selektion___v_datum1 01.01.2026\n"
            "raise ak_lager_sql_selektion___v_datum1 Exit\n"
            "click ak_lager_sql_selektion___ak_b_lager_sql_selektionweiter\n" + kHeading +
                "click PreviewForm___SBDone\n");
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_GrossProfitJournal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RawGrossProfit(benchmark::State& state) {
  try {
    StatisticsInstallation& installation = JournalInstallation();
    db::Database& data = installation.Db();
    db::Database& local = installation.session->OpenDatabase("TOVLOKAL");
    for (auto _ : state) {
      // Clears what an earlier run left in PR_Feld; the deletion and the three prepares below are
      // part of the measured time.
      local.ExecSql("DELETE FROM PR_Feld");
      const auto count = data.PrepareSql(
          "SELECT COUNT(FA_D_POSAUFTRAGSNUMMER) FROM FA_POS WHERE FA_D_POSARTIKELNUMMER = ? AND FA_D_POSFORMULARGRUPPE "
          "<= 3 AND FA_D_POSDATUM >= ?");
      const auto positions = data.PrepareSql(
          "SELECT FA_D_POSSTUECKZAHL, FA_D_POSSUMME, FA_D_POSPREISGRUPPE, FA_D_POSEKPREIS, FA_D_POSWAEHRUNGSKURS FROM "
          "FA_POS WHERE FA_D_POSARTIKELNUMMER = ? AND FA_D_POSFORMULARGRUPPE <= 3 AND FA_D_POSDATUM >= ?");
      const auto append = local.PrepareSql(
          "INSERT INTO PR_Feld (PR_FELDINDEX, PR_ALPHAINDEX, PR_ALPHA1, PR_ZAHL1, PR_NUM1, PR_NUM2, PR_NUM3, PR_NUM4, "
          "PR_NUM5) VALUES (?, ?, 'Artikel', ?, ?, ?, ?, ?, ?)");
      for (int n = 1; n <= kArticles; ++n) {
        // Both queries take the same article and date, so one loop binds them.
        for (const auto* s : {&count, &positions}) {
          (*s)->Reset();
          (*s)->Bind(1, db::Value::Text(Number(n)));
          (*s)->Bind(2, db::Value::Text("2026-01-01"));
        }
        // The count is not used; the query runs for its cost. With the one below that makes 4,000
        // scans of 100,000 rows.
        while (count->Step()) {
        }
        double quantity = 0, sales = 0, cost = 0;
        while (positions->Step()) {
          const double rate = positions->Column(4).AsFloat();
          // Fractions of a piece are cut off, and a result of 0 counts as one piece: 0.5 becomes 0
          // and then 1, in the quantity as in the cost.
          const double pieces = std::trunc(positions->Column(0).AsFloat());
          quantity += pieces == 0 ? 1 : pieces;
          double sum = positions->Column(1).AsFloat(), price = positions->Column(3).AsFloat();
          // Amounts are converted and rounded to cents per position, before summing; rounding the
          // totals instead could give other figures. A price of 4.50 at rate 1.5 becomes 6.75.
          if (rate != 1) {
            sum = std::round(sum * rate * 100) / 100;
            price = std::round(price * rate * 100) / 100;
          }
          sales += sum;
          // The price is per piece, while the sum above already stands for the whole position: 3
          // pieces at 6.75 cost 20.25.
          cost += (pieces == 0 ? 1 : pieces) * price;
        }
        append->Reset();
        append->Bind(1, db::Value::Int(n));
        append->Bind(2, db::Value::Text(Number(n)));
        append->Bind(3, db::Value::Int(static_cast<int>(quantity)));
        append->Bind(4, db::Value::Float(sales));
        append->Bind(5, db::Value::Float(cost));
        append->Bind(6, db::Value::Float(sales - cost));
        // Profit in percent of cost, then in percent of sales, each 0 where its divisor is 0.
        // Sales of 200 and cost of 150 give 33.33 and 25.
        append->Bind(7, db::Value::Float(cost != 0 ? (sales - cost) / (cost / 100) : 0));
        append->Bind(8, db::Value::Float(sales != 0 ? 100 - 100 * cost / sales : 0));
        while (append->Step()) {
        }
      }
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawGrossProfit)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WeekDistribution(benchmark::State& state) {
  try {
    // Both runs open the same selection dialog; one cancels it, the other confirms it and goes on
    // to the preview.
    const std::string select = "raise ak_kartei___ak_ml_verteilstat_kw_v Click\n";
    // Eight weeks and the total: one page of columns.
    Measure(state, DistributionInstallation(), select + "click gl_sqlselektion___gl_bende_selektion\n",
            select + "click gl_sqlselektion___gl_bok_selektion\n" + kHeading + "click PreviewForm___SBDone\n");
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_WeekDistribution)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RawDistribution(benchmark::State& state) {
  try {
    StatisticsInstallation& installation = DistributionInstallation();
    db::Database& local = installation.session->OpenDatabase("TOVLOKAL");
    for (auto _ : state) {
      local.ExecSql("DELETE FROM PR_STATI");
      const auto find = local.PrepareSql("SELECT ST_D_ZAHL1 FROM PR_STATI WHERE ST_D_ALPHA1 = ?");
      const auto add = local.PrepareSql("UPDATE PR_STATI SET ST_D_ZAHL1 = ? WHERE ST_D_ALPHA1 = ?");
      const auto insert = local.PrepareSql(
          "INSERT INTO PR_STATI (ST_D_INDEXZAHL, ST_D_ALPHA1, ST_D_NUM1, ST_D_ZAHL1, ST_D_ZAHL2, ST_D_ZAHL3, ST_D_ALPHA2, "
          "ST_D_ALPHA3) VALUES (0, ?, 0, ?, 1, ?, ?, 'Artikel')");
      local.StartTransaction(db::Isolation::ReadCommitted);
      // Article, week and quantity are recomputed with the constructor's formulas instead of being
      // read from FA_POS, so a change there must be repeated here. The 40,000 sums end in 400
      // rows: 400 inserts and 39,600 updates.
      for (int p = 0; p < kDistributionPositions; ++p) {
        const std::string article = Number(p % kDistributionArticles + 1);
        // 99 is the column of the total and must lie outside the weeks, or the two sums would
        // share a key. Position 0 writes S-10001---1Z-Z and S-10001---99Z-Z.
        for (const int week : {1 + p % kWeeks, 99}) {
          const std::string key = article + "---" + std::to_string(week) + "Z-Z";
          find->Reset();
          find->Bind(1, db::Value::Text(key));
          const int quantity = 1 + p % 7;
          if (find->Step()) {
            // The old sum is read before the look-up is stepped to its end, which in turn comes
            // before the update of the same row. Position 200 is the second of S-10001: 1 + 5 = 6.
            const int sum = static_cast<int>(find->Column(0).AsInt()) + quantity;
            while (find->Step()) {
            }
            add->Reset();
            add->Bind(1, db::Value::Int(sum));
            add->Bind(2, db::Value::Text(key));
            while (add->Step()) {
            }
          } else {
            insert->Reset();
            insert->Bind(1, db::Value::Text(key));
            insert->Bind(2, db::Value::Int(quantity));
            insert->Bind(3, db::Value::Int(week));
            insert->Bind(4, db::Value::Text(article));
            while (insert->Step()) {
            }
          }
        }
      }
      // Inside the loop, so the cost of the commit is measured too.
      local.Commit();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_RawDistribution)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
