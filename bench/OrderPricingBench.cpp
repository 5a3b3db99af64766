// The article of an order position read and priced, through tov on the order card in a scratch
// installation, on each driver (range(0): 0 sqlite, 1 firebird), against the engine's raw
// statements of the same work in this process:
//   PricePosition  fa_ak_lesen of an article with price scales, a commodity-group and an
//                  article discount row, a price in another currency and a stock line:
//                  kCallsPerRun calls less as many calls of a procedure that does nothing,
//                  divided by kCallsPerRun, so the test driver's steps are not counted.
//   RawPriceReads  its baseline: the prepared keyed selects it needs (the article by its key,
//                  the scale row, the customer, the representative's row, the two discount
//                  rows), every field's text copied out.
//   FallbackMiss   a scanned number that no article has: the barcode, supplier-number and EAN
//                  searches of fa_ak_lesen_lieferanten_artikelnummer and
//                  fa_ak_lesen_ean_artikelnummer, measured the same way.
//   RawFallback    its baseline: the three selects of the article's key.
// x_raw: the card's time per item over its baseline's, measured before it in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DriverSetups.h"
#include "ProgramInstallation.h"
#include "RawRows.h"
#include "db/QueryCursor.h"

namespace {

constexpr int kArticles = 2000;
constexpr int kCallsPerRun = 40;
constexpr const char* kPricingBenchPassword = "Bank-Preis-1";

std::string ArticleNumber(int n) { return "P-" + std::to_string(n); }
std::string Spread(int i) { return ArticleNumber(1 + (i * 739) % kArticles); }

kvbench::InstallationOptions PricingOptions(const std::string& driver) {
  kvbench::InstallationOptions options;
  options.driver = driver;
  options.stem = "pricing_bench";
  options.dataFiles = kvbench::MenuDataFiles({});
  options.programs = {{KV_ROVAZAD_JET, "Rovazad.JET"}};
  options.password = kPricingBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

class PricingInstallation : public kvbench::ProgramInstallation {
public:
  explicit PricingInstallation(const std::string& driver) : ProgramInstallation(PricingOptions(driver)) {
    db::Database& data = Db();
    // Letters 10, 11 and 12: every discount step runs.
    std::string letters(69, 'N');
    letters[9] = letters[10] = letters[11] = 'J';
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_EINSTELLUNGEN) VALUES (3, 815, ?)",
                 {db::Value::Text(letters)});
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL1, PROTAB_ZAHL11) VALUES (6, 1.95583, 1)");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_VERTRETER_APROV3) VALUES (8, 4)");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL2, PROTAB_ZAHL3) VALUES (95, 10, 50)");
    data.ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_NAME, KU_D_PREISLISTE) VALUES (4711, 'Meier', '1')");
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int n = 1; n <= kArticles; ++n) {
      const std::string number = ArticleNumber(n);
      data.ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_PREISGRUPPE, AK_D_LAGERCODE, "
                   "AK_D_LAGERBESTAND, AK_D_STAFFELGRUPPE, AK_D_VKPREIS1, AK_D_VKPREIS2, AK_D_VKPREIS3, AK_D_EKPREIS1, "
                   "AK_D_VKWAEHRUNG, AK_D_PROVISIONSCODE, AK_D_SELEKTIONSKODE1, AK_D_BEZEICHNUNG) "
                   "VALUES (?, ?, 'E', 'Normal', 500, 95, ?, ?, ?, ?, 'DM', 3, ?, ?)",
                   {db::Value::Text(number), db::Value::Text(number + "Z-Z"), db::Value::Float(10 + n % 7),
                    db::Value::Float(9), db::Value::Float(8), db::Value::Float(6),
                    db::Value::Text("WG" + std::to_string(n % 20)), db::Value::Text("Artikel " + number)});
      data.ExecSql("INSERT INTO RB_DATEI (RB_SCHLUESSEL, RB_RABATT1, RB_RABATT2, RB_PREIS) VALUES (?, 3, 1, 0)",
                   {db::Value::Text("K4711." + number + ".Y")});
    }
    for (int g = 0; g < 20; ++g)
      data.ExecSql("INSERT INTO RB_DATEI (RB_SCHLUESSEL, RB_RABATT1, RB_RABATT2, RB_RABATT3) VALUES (?, 10, 2, 0)",
                   {db::Value::Text("K4711.WG" + std::to_string(g) + ".Y")});
    data.Commit();
  }

  // Seconds of one run on the position page of a document of customer 4711 in EUR with
  // representative 8, then these steps.
  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_auftragswesen\nclick fa_kartei___fa_b_leer\n"
                                    "set var fa_d_name Meier\nset var fa_d_kundennummer 4711\n"
                                    "set var fa_d_vertreternr 8\nselect fa_kartei___fa_kartei_register1 1\n"
                                    "click fa_kartei___fa_b_neueposition\nset var fa_d_posstueckzahl 20\n" +
                         steps,
                     true);
  }
};

kvbench::DriverSetups<PricingInstallation>& Setups() {
  static kvbench::DriverSetups<PricingInstallation> setups;
  return setups;
}

// Raw microseconds per item by benchmark and driver.
std::map<std::pair<std::string, int>, double>& RawMicros() {
  static std::map<std::pair<std::string, int>, double> micros;
  return micros;
}

// The card's time per item: a run of `all` less a run of `none` (the same steps calling a
// procedure that does nothing), over kCallsPerRun items.
void CardTimes(benchmark::State& state, const char* raw, const std::string& all, const std::string& none) {
  PricingInstallation* installation = Setups().Get(state);
  if (installation == nullptr) return;
  try {
    double total = 0;
    for (auto _ : state) {
      const double seconds = (installation->Run(all) - installation->Run(none)) / kCallsPerRun;
      state.SetIterationTime(seconds);
      total += seconds;
    }
    const auto it = RawMicros().find({raw, static_cast<int>(state.range(0))});
    if (it != RawMicros().end() && state.iterations() > 0)
      state.counters["x_raw"] = total / static_cast<double>(state.iterations()) * 1e6 / it->second;
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

constexpr const char* kNothing = "call fa_artikel_stapelverarbeitung\n";

struct RawSelect {
  const char* sql;
  std::vector<db::Value> (*params)(int i);
};

void RawTimes(benchmark::State& state, const char* name, const std::vector<RawSelect>& selects) {
  PricingInstallation* installation = Setups().Get(state);
  if (installation == nullptr) return;
  try {
    std::vector<std::unique_ptr<db::QueryCursor>> cursors;
    for (const RawSelect& select : selects) {
      cursors.push_back(std::make_unique<db::QueryCursor>(*installation->session, "TOVDATEN"));
      cursors.back()->SetSql(select.sql);
    }
    std::vector<std::string> texts(256);
    int i = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
      for (std::size_t s = 0; s < selects.size(); ++s) {
        cursors[s]->SetParams(selects[s].params(i));
        cursors[s]->Open();
        if (!cursors[s]->Eof()) benchmark::DoNotOptimize(kvbench::BindRow(*cursors[s], texts));
        cursors[s]->Close();
      }
      ++i;
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - begin;
    if (state.iterations() > 0)
      RawMicros()[{name, static_cast<int>(state.range(0))}] = took.count() / static_cast<double>(state.iterations());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

void BM_RawPriceReads(benchmark::State& state) {
  RawTimes(state, "price",
           {{"SELECT * FROM AK_DATEI WHERE AK_D_ARTIKELINDEX = ?",
             [](int i) { return std::vector<db::Value>{db::Value::Text(Spread(i) + "Z-Z")}; }},
            {"SELECT * FROM PROTAB WHERE PROTAB_NUMMER = ?", [](int) { return std::vector<db::Value>{db::Value::Int(95)}; }},
            {"SELECT * FROM KU_DATEI WHERE KU_D_NUMMER = ?", [](int) { return std::vector<db::Value>{db::Value::Int(4711)}; }},
            {"SELECT * FROM PROTAB WHERE PROTAB_NUMMER = ?", [](int) { return std::vector<db::Value>{db::Value::Int(8)}; }},
            {"SELECT * FROM RB_DATEI WHERE RB_SCHLUESSEL = ?",
             [](int i) { return std::vector<db::Value>{db::Value::Text("K4711.WG" + std::to_string(i % 20) + ".Y")}; }},
            {"SELECT * FROM RB_DATEI WHERE RB_SCHLUESSEL = ?",
             [](int i) { return std::vector<db::Value>{db::Value::Text("K4711." + Spread(i) + ".Y")}; }}});
}
BENCHMARK(BM_RawPriceReads)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PricePosition(benchmark::State& state) {
  std::string all, none;
  for (int i = 0; i < kCallsPerRun; ++i) {
    const std::string set = "set text fa_kartei___fa_d_posartikelnummer " + Spread(i) + "\n";
    all += set + "call fa_ak_lesen\n";
    none += set + kNothing;
  }
  CardTimes(state, "price", all, none);
}
BENCHMARK(BM_PricePosition)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

void BM_RawFallback(benchmark::State& state) {
  RawTimes(state, "fallback",
           {{"SELECT AK_D_ARTIKELINDEX FROM AK_DATEI WHERE AK_D_BARCODE = ?",
             [](int i) { return std::vector<db::Value>{db::Value::Int(99900000 + i)}; }},
            {"SELECT AK_D_ARTIKELINDEX FROM AK_DATEI WHERE AK_D_ARTNR_LIEFERANT = ?",
             [](int i) { return std::vector<db::Value>{db::Value::Text("-99" + std::to_string(900000 + i))}; }},
            {"SELECT AK_D_ARTIKELINDEX FROM AK_DATEI WHERE AK_D_EANCODE = ?",
             [](int i) { return std::vector<db::Value>{db::Value::Text("-99" + std::to_string(900000 + i))}; }}});
}
BENCHMARK(BM_RawFallback)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Both procedures count as one item: the chain of one miss.
void BM_FallbackMiss(benchmark::State& state) {
  std::string all, none;
  for (int i = 0; i < kCallsPerRun; ++i) {
    const std::string set = "set var ak_d_nummer -99" + std::to_string(900000 + i) + "\n";
    all += set + "call fa_ak_lesen_lieferanten_artikelnummer\ncall fa_ak_lesen_ean_artikelnummer\n";
    none += set + kNothing + kNothing;
  }
  CardTimes(state, "fallback", all, none);
}
BENCHMARK(BM_FallbackMiss)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  Setups().Clear();
  benchmark::Shutdown();
  return 0;
}
