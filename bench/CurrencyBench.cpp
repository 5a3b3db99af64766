// The order card's currency change of a 500-position document from DM to EUR, through tov in a
// scratch installation, on each driver, against the engine's raw statements of the same work:
//   CardConversion  the stored document read, the currency list clicked and the conversion
//                   answered yes (every position's three prices, rate and sum written in one
//                   transaction, then the totals), less the same steps answered no followed by
//                   the totals button, so that only the conversion counts.
//   RawConversion   its baseline: in one transaction the select of the document's keys, each
//                   row read by its key and its prices, rate and sum updated.
// Before each timed run of either side the positions have their DM prices again.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ProgramInstallation.h"
#include "db/QueryCursor.h"

namespace {

constexpr int kPositions = 500;
constexpr int kDocument = 900;
constexpr double kEuroRate = 1.95583;
constexpr const char* kCurrencyBenchPassword = "Bank-Waehrung-1";

kvbench::InstallationOptions CurrencyOptions(const std::string& driver) {
  kvbench::InstallationOptions options;
  options.driver = driver;
  options.stem = "currency_bench";
  options.dataFiles = kvbench::MenuDataFiles({"PLZ_DATEI"});
  options.programs = {{KV_ROVAZAD_JET, "Rovazad.JET"}};
  options.password = kCurrencyBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

std::string PositionKey(int position) { return std::to_string(kDocument) + "/" + std::to_string(position) + "Z"; }

class CurrencyInstallation : public kvbench::ProgramInstallation {
public:
  explicit CurrencyInstallation(const std::string& driver) : ProgramInstallation(CurrencyOptions(driver)) {
    Write("DATEN/FA-ZAL-D.TAB", "30 Tage netto\r\n");
    Write("DATEN/FA-VER-D.TAB", "frei Haus\r\n");
    Write("DATEN/FA_UEB_D.TAB", "Ihr Auftrag\r\n");
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2) VALUES (3, 815, 19, 7)");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL1, PROTAB_ZAHL11) VALUES (6, 1, ?)",
                 {db::Value::Float(kEuroRate)});
    data.ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME) VALUES (4711, 'MEIER', 'Meier GmbH')");
    data.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, "
                 "FA_D_KUNDENNUMMER, FA_D_NAME, FA_D_WAEHRUNG, FA_D_WAEHRUNGSKURS, FA_D_SPRACHE, FA_D_MAXPOSITIONEN, "
                 "FA_D_MWST1) VALUES (?, 'Auftragsbestätigung', 1, 1, 4711, 'Meier GmbH', 'DM', 1, 'Deutsch', ?, 19)",
                 {db::Value::Int(kDocument), db::Value::Int(kPositions)});
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int p = 1; p <= kPositions; ++p)
      data.ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, FA_D_POSSTUECKZAHL, "
                   "FA_D_POSPREISGRUPPE, FA_D_POSMWST, FA_D_POSARTIKELNUMMER) VALUES (?, ?, ?, 2, 'E', 1, ?)",
                   {db::Value::Text(PositionKey(p)), db::Value::Int(kDocument), db::Value::Int(p),
                    db::Value::Text("A-" + std::to_string(p))});
    data.Commit();
    ResetPrices();
  }

  // The DM prices and the header's currency of every run's start.
  void ResetPrices() {
    db::Database& data = Db();
    data.StartTransaction(db::Isolation::ReadCommitted);
    data.ExecSql("UPDATE FA_POS SET FA_D_POSPREIS = 10 + FA_D_POSNUMMER * 0.25, FA_D_POSEKPREIS = 5, FA_D_POSEKPREIS2 = 1, "
                 "FA_D_POSWAEHRUNGSKURS = 1 WHERE FA_D_POSAUFTRAGSNUMMER = ?",
                 {db::Value::Int(kDocument)});
    data.ExecSql("UPDATE FA_DATEI SET FA_D_WAEHRUNG = 'DM', FA_D_WAEHRUNGSKURS = 1 WHERE FA_D_NUMMER = ?",
                 {db::Value::Int(kDocument)});
    data.Commit();
  }

  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_auftragswesen\n" + steps, false);
  }
};

// The document read (its currency notice answered), then the list set to EUR.
std::string Change(bool convert) {
  std::string steps = "set var fa_d_nummer " + std::to_string(kDocument) +
                      "\nclick fa_kartei___fa_b_lesen\nset text fa_kartei___fa_cb_waehrung EUR\n";
  steps += convert ? "answer message Ja\nraise fa_kartei___fa_cb_waehrung Click\n"
                   : "answer message Nein\nraise fa_kartei___fa_cb_waehrung Click\nraise fa_kartei___fa_b_summe1 Click\n";
  return steps;
}

void BM_CardConversion(benchmark::State& state, const char* driver) {
  const std::unique_ptr<CurrencyInstallation> installation = kvbench::SetUpOrSkip<CurrencyInstallation>(state, driver);
  if (!installation) return;
  try {
    for (auto _ : state) {
      installation->ResetPrices();
      const double none = installation->Run(Change(false));
      installation->ResetPrices();
      const double all = installation->Run(Change(true));
      state.SetIterationTime(all - none);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK_CAPTURE(BM_CardConversion, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CardConversion, firebird, "firebird")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

double Cents(double x) { return std::round(x * 100) / 100; }

void BM_RawConversion(benchmark::State& state, const char* driver) {
  const std::unique_ptr<CurrencyInstallation> installation = kvbench::SetUpOrSkip<CurrencyInstallation>(state, driver);
  if (!installation) return;
  try {
    db::Database& data = installation->Db();
    db::QueryCursor keys(*installation->session, "TOVDATEN");
    db::QueryCursor row(*installation->session, "TOVDATEN");
    for (auto _ : state) {
      state.PauseTiming();
      installation->ResetPrices();
      state.ResumeTiming();
      data.StartTransaction(db::Isolation::ReadCommitted);
      keys.SetSql("SELECT FA_D_POSSCHLUESSEL, FA_D_POSNUMMER FROM FA_POS WHERE FA_D_POSAUFTRAGSNUMMER = ?");
      keys.SetParams({db::Value::Int(kDocument)});
      std::vector<std::string> found;
      for (keys.Open(); !keys.Eof(); keys.Next()) found.push_back(keys.FieldByName("FA_D_POSSCHLUESSEL").AsText());
      keys.Close();
      for (const std::string& key : found) {
        row.SetSql("SELECT * FROM FA_POS WHERE FA_D_POSSCHLUESSEL = ?");
        row.SetParams({db::Value::Text(key)});
        row.Open();
        const double price = Cents(row.FieldByName("FA_D_POSPREIS").AsFloat() / kEuroRate);
        const double purchase = Cents(row.FieldByName("FA_D_POSEKPREIS").AsFloat() / kEuroRate);
        const double purchase2 = Cents(row.FieldByName("FA_D_POSEKPREIS2").AsFloat() / kEuroRate);
        const double sum = Cents(row.FieldByName("FA_D_POSSTUECKZAHL").AsFloat() * price);
        row.Close();
        data.ExecSql("UPDATE FA_POS SET FA_D_POSPREIS = ?, FA_D_POSEKPREIS = ?, FA_D_POSEKPREIS2 = ?, "
                     "FA_D_POSWAEHRUNGSKURS = ?, FA_D_POSSUMME = ? WHERE FA_D_POSSCHLUESSEL = ?",
                     {db::Value::Float(price), db::Value::Float(purchase), db::Value::Float(purchase2),
                      db::Value::Float(kEuroRate), db::Value::Float(sum), db::Value::Text(key)});
      }
      data.Commit();
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK_CAPTURE(BM_RawConversion, sqlite, "sqlite")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawConversion, firebird, "firebird")->Unit(benchmark::kMillisecond);

}  // namespace
