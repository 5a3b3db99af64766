// The article card on a table of 10,000 articles, through tov in a scratch installation
// (SQLite), logged in and on the card, against the engine's raw reads of the same table in
// this process:
//   CardRead      ak_lesen + ak_nacheinlesen of one article by number (the read button):
//                 kReadsPerRun reads less as many clicks on the number field, whose handler
//                 only sets two variables, divided by kReadsPerRun; so the test driver's steps
//                 and the event's dispatch are not counted.
//   CardReadOn    the read-on step through articles of one search code, the same way.
//                 Both in wall time and, as the counter cpu_us, in tov's CPU time; and paired
//                 in each iteration with kReadsPerRun of the raw baseline's reads (x_raw,
//                 x_raw_cpu) and of the Shown one's (x_shown, x_shown_cpu), run beside the
//                 two tov runs: apart, minutes between them, the quotient swung by half.
//   RawKeyedRead  the baseline of CardRead: a prepared keyed select of the row by its key
//                 plus the card's field binding (every field's text copied out).
//   RawNextRow    the baseline of CardReadOn: the next row of the search-code order plus the
//                 same binding.
//   RawKeyedReadShown, RawNextRowShown  the same reads with the binding the card does: each
//                 field the card's form binds set into a line edit of a shown offscreen Qt
//                 window, which then paints what changed.
// On a busy machine the CPU figures (cpu_us against the CPU column) are the ones to compare.
// The card's figures hold what the toolkit does for the texts set and the repaint that the
// read's "NachrichtenAbarbeiten" asks for (about half of a read, most of a read-on step); the
// first raw baselines have no widgets, the Shown ones have the card's fields as plain edits
// (not its captions, hint line or picture).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "Median.h"
#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "RawCardForm.h"
#include "RawRows.h"
#include "db/QueryCursor.h"

namespace {

constexpr int kArticles = 10000;
// Enough reads that the two runs' start-up, which the difference removes, varies by little
// against them on a busy machine.
constexpr int kReadsPerRun = 200;
constexpr const char* kCardBenchPassword = "Bank-Artikel-1";

// Article n: number "A-<n>", search code "S<n / 250>", so that 250 articles share a code.
std::string ArticleNumber(int n) { return "A-" + std::to_string(n); }

kvbench::InstallationOptions ArticleOptions() {
  kvbench::InstallationOptions options;
  options.stem = "article_bench";
  options.dataFiles = kvbench::MenuDataFiles({});
  options.programs = {{KV_ARTIKEL_JET, "Artikel.JET"}};
  options.password = kCardBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

class ArticleInstallation : public kvbench::ProgramInstallation {
public:
  ArticleInstallation()
      : ProgramInstallation(ArticleOptions()) {
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL1, PROTAB_ZAHL2) VALUES (10, 1, 10)");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = 1; n <= kArticles; ++n) {
      const std::string number = ArticleNumber(n);
      data.ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_SUCHKODE, AK_D_ARTIKELBEZEICHNUNG, "
                   "AK_D_LAGERCODE, AK_D_LAGERBESTAND, AK_D_STAFFELGRUPPE, AK_D_VKPREIS1, AK_D_BILDBREITE, "
                   "AK_D_BILDHOEHE) VALUES (?, ?, ?, ?, 'Normal', ?, 10, ?, 400, 400)",
                   {db::Value::Text(number), db::Value::Text(number + "Z-Z"),
                    db::Value::Text("S" + std::to_string(n / 250)), db::Value::Text("Artikel " + std::to_string(n)),
                    db::Value::Int(n % 50), db::Value::Float(1.5 + n)});
    }
    data.Commit();
  }

  // Seconds of one run of the card with these steps after the way onto it.
  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_artikel\n" + steps, true);
  }
};

ArticleInstallation& Installation() {
  static ArticleInstallation installation;
  return installation;
}

// Numbers spread over the table, so that no read finds its row in a cache of the last one.
std::string ReadNumberOf(int i) { return ArticleNumber(1 + (i * 2473) % kArticles); }

std::string ReadSteps(const char* click) {
  std::string steps;
  for (int i = 0; i < kReadsPerRun; ++i) steps += "set text ak_kartei___ak_d_nummer " + ReadNumberOf(i) + "\n" + click;
  return steps;
}

using Bind = std::function<std::size_t(db::QueryCursor&)>;

// The keyed select of the i-th article read, its row handed to `bind`.
void KeyedRead(db::QueryCursor& cursor, int i, const Bind& bind) {
  cursor.SetSql("SELECT * FROM AK_DATEI WHERE AK_D_ARTIKELINDEX = ?");
  cursor.SetParams({db::Value::Text(ReadNumberOf(i) + "Z-Z")});
  cursor.Open();
  benchmark::DoNotOptimize(bind(cursor));
  cursor.Close();
}

void OpenSearchCodeOrder(db::QueryCursor& cursor) {
  cursor.SetSql("SELECT * FROM AK_DATEI ORDER BY AK_D_SUCHKODE, AK_D_ARTIKELINDEX");
  cursor.Open();
}

// The next row of the search-code order, from the first again after the last, handed to `bind`.
void NextRow(db::QueryCursor& cursor, const Bind& bind) {
  cursor.Next();
  if (cursor.Eof()) {
    cursor.Close();
    cursor.Open();
  }
  benchmark::DoNotOptimize(bind(cursor));
}

kvbench::RawCardForm& ShownCard() {
  // Lives until the process ends, as the application does: destroyed at the exit, after Qt's
  // own statics, its edits' focus-out reached a font engine already gone.
  static auto* card = new kvbench::RawCardForm(KV_ARTICLE_CARD_FORM, 797, 560);
  return *card;
}

std::size_t BindShown(db::QueryCursor& row) { return ShownCard().Bind(row, "AK_"); }

// kReadsPerRun raw reads with the binding given.
using RawRun = std::function<void(const Bind&)>;

// One step's time: the run of `steps` less the run of `none`, each kReadsPerRun steps. The
// counter cpu_us is tov's CPU time of a step, which a busy machine disturbs far less than the
// wall time; it compares with the CPU column of the raw baselines. Each iteration also runs
// `raw` with both bindings, whose times per read pair with the step's.
void MeasureSteps(benchmark::State& state, const ArticleInstallation& installation, const std::string& none,
                  const std::string& steps, const RawRun& raw) {
  std::vector<std::string> texts(256);
  const Bind bare = [&](db::QueryCursor& row) { return kvbench::BindRow(row, texts); };
  kvbench::PairedRuns paired;
  std::vector<double> shown, shownCpu;
  double cpu = 0;
  ShownCard();  // made before the first iteration, whose raw reads would carry its making
  for (auto _ : state) {
    const kvbench::Took rawBare = kvbench::Timed([&] { raw(bare); });
    const kvbench::Took rawShown = kvbench::Timed([&] { raw(&BindShown); });
    const kvbench::Took noneTook = kvbench::RunOf(installation, none);
    const kvbench::Took module = kvbench::RunOf(installation, steps) - noneTook;
    cpu += module.cpu / kReadsPerRun;
    paired.Add(state, module, rawBare, kReadsPerRun);
    if (rawShown.wall > 0) shown.push_back(module.wall / rawShown.wall);
    if (rawShown.cpu > 0) shownCpu.push_back(module.cpu / rawShown.cpu);
  }
  state.counters["cpu_us"] = benchmark::Counter(cpu * 1e6, benchmark::Counter::kAvgIterations);
  paired.Report(state, "us");
  state.counters["x_shown"] = kvbench::Median(shown);
  state.counters["x_shown_cpu"] = kvbench::Median(shownCpu);
}

void BM_CardRead(benchmark::State& state) {
  try {
    ArticleInstallation& installation = Installation();
    const std::string reads = ReadSteps("click ak_kartei___ak_b_lesen\n");
    const std::string clicks = ReadSteps("click ak_kartei___ak_d_nummer\n");
    db::QueryCursor cursor(*installation.session, "TOVDATEN");
    MeasureSteps(state, installation, clicks, reads, [&](const Bind& bind) {
      for (int i = 0; i < kReadsPerRun; ++i) KeyedRead(cursor, i, bind);
    });
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_CardRead)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

// The first read of code S20 starts the sequence; every further click reads on.
void BM_CardReadOn(benchmark::State& state) {
  try {
    ArticleInstallation& installation = Installation();
    const std::string start = "raise ak_kartei___ak_d_suchkode Enter\nset text ak_kartei___ak_d_suchkode S20\n"
                              "click ak_kartei___ak_b_lesen\n";
    std::string readOn = start, clicks = start;
    for (int i = 0; i < kReadsPerRun; ++i) {
      readOn += "click ak_kartei___ak_b_lesen\n";
      clicks += "raise ak_kartei___ak_d_suchkode Enter\n";
    }
    db::QueryCursor cursor(*installation.session, "TOVDATEN");
    OpenSearchCodeOrder(cursor);
    MeasureSteps(state, installation, clicks, readOn, [&](const Bind& bind) {
      for (int i = 0; i < kReadsPerRun; ++i) NextRow(cursor, bind);
    });
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK(BM_CardReadOn)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

// The keyed select of one article after another, each row handed to `bind`.
void KeyedReads(benchmark::State& state, const Bind& bind) {
  try {
    ArticleInstallation& installation = Installation();
    db::QueryCursor cursor(*installation.session, "TOVDATEN");
    int i = 0;
    for (auto _ : state) KeyedRead(cursor, i++, bind);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// The next row of the search-code order, from the first again after the last, handed to `bind`.
void NextRows(benchmark::State& state, const Bind& bind) {
  try {
    ArticleInstallation& installation = Installation();
    db::QueryCursor cursor(*installation.session, "TOVDATEN");
    OpenSearchCodeOrder(cursor);
    for (auto _ : state) NextRow(cursor, bind);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

void BM_RawKeyedRead(benchmark::State& state) {
  std::vector<std::string> texts(256);
  KeyedReads(state, [&](db::QueryCursor& row) { return kvbench::BindRow(row, texts); });
}
BENCHMARK(BM_RawKeyedRead)->Unit(benchmark::kMicrosecond);

void BM_RawNextRow(benchmark::State& state) {
  std::vector<std::string> texts(256);
  NextRows(state, [&](db::QueryCursor& row) { return kvbench::BindRow(row, texts); });
}
BENCHMARK(BM_RawNextRow)->Unit(benchmark::kMicrosecond);

void BM_RawKeyedReadShown(benchmark::State& state) {
  KeyedReads(state, [](db::QueryCursor& row) { return ShownCard().Bind(row, "AK_"); });
  state.counters["edits"] = ShownCard().Edits();
}
BENCHMARK(BM_RawKeyedReadShown)->Unit(benchmark::kMicrosecond);

void BM_RawNextRowShown(benchmark::State& state) {
  NextRows(state, [](db::QueryCursor& row) { return ShownCard().Bind(row, "AK_"); });
  state.counters["edits"] = ShownCard().Edits();
}
BENCHMARK(BM_RawNextRowShown)->Unit(benchmark::kMicrosecond);

}  // namespace
