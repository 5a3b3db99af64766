// The stock step of saving an order document of 200 positions, 50 of them bills of materials
// of two components each (250 movements), through the helper test program (kvhelfer, which
// calls fa_la_stornieren and fa_la_abbuchen by name), against its baseline on the engine, on
// SQLite and on Firebird: the raw deletes of the 250 earlier issues with their stock updates
// and the inserts of the 250 new ones with theirs, in one transaction. Every run starts from
// the document as an earlier save booked it. The program's time is that of a run saving
// kRunsPerProgram times less that of a run saving none, divided by kRunsPerProgram. The
// Firebird half needs KV_FIREBIRD_HOST, KV_FIREBIRD_DBDIR and root to read the SYSDBA
// password; without them it is skipped with the reason.
#include "db/Database.h"
#include "db/Session.h"
#include "install/Install.h"

#include "BenchAlias.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

constexpr int kPositions = 200;
constexpr int kComposed = 50;  // every fourth position
constexpr int kRunsPerProgram = 3;
constexpr int kDocument = 815;
constexpr int kUser = 2;

// One issue of the document: its article and quantity.
struct Issue {
  std::string article;
  int quantity;
};

struct StockSetup {
  explicit StockSetup(const std::string& driver) : alias(driver, "stock_bench", "TOVDATEN") {
    session = alias.NewSession();
    std::ifstream in(KV_DATABASE_ROWS, std::ios::binary);
    std::ostringstream rows;
    rows << in.rdbuf();
    for (const auto& entry : kv::install::ReadTableEntries(rows.str()))
      for (const char* file : {"ROVAZADPOS_DATEI", "ARTIKEL_DATEI", "RABATT_DATEI", "LAGER_DATEI", "PROTAB_DATEI",
                               "KUNDEN_DATEI", "DRUCKFELD_DATEI"})
        if (entry.dataFile == file) Db().CreateTable(kv::install::TableDefOf(entry));
    FillArticles();
    std::string text;
    for (const char* name : {"TOVDATEN", "TOVLOKAL"}) {
      text += std::string("[") + name + "]\nDRIVER=" + driver + "\n";
      for (const auto& [key, value] : alias.alias.params) text += key + "=" + value + "\n";
    }
    std::ofstream(alias.dir + "/kvdb.cfg", std::ios::binary) << text;
  }
  ~StockSetup() { session.reset(); }
  db::Database& Db() { return session->OpenDatabase("TOVDATEN"); }

  static std::string Article(int p) { return "ART-" + std::to_string(p); }
  static bool Composed(int p) { return p % 4 == 0; }

  // The articles (each position its own, a composed one with two components of its own) and
  // the document's positions; the issues an earlier save wrote.
  void FillArticles() {
    Db().StartTransaction(db::Isolation::ReadCommitted);
    Db().ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL33) VALUES (?, 0)", {db::Value::Int(kUser)});
    Db().ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_EINSTELLUNGEN) VALUES (3, ?)",
                 {db::Value::Text(std::string(150, 'N'))});
    const auto article = [&](const std::string& number) {
      Db().ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_SUCHKODE, AK_D_ARTIKELINDEX, AK_D_LAGERCODE, "
                   "AK_D_LAGERBESTAND, AK_D_AUFTRAGSBESTAND, AK_D_VKPREIS1) VALUES (?, ?, ?, 'Rechnung', 100000, 0, 2)",
                   {db::Value::Text(number), db::Value::Text(number.substr(0, 8)), db::Value::Text(number + "Z-Z")});
    };
    for (int p = 1; p <= kPositions; ++p) {
      article(Article(p));
      Db().ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, "
                   "FA_D_POSARTIKELNUMMER, FA_D_POSSTUECKZAHL, FA_D_POSSUMME, FA_D_POSKUNDENNUMMER, "
                   "FA_D_POSFORMULARGRUPPE) VALUES (?, ?, ?, ?, ?, ?, 4711, 2)",
                   {db::Value::Text(std::to_string(kDocument) + "/" + std::to_string(p) + "Z"),
                    db::Value::Int(kDocument), db::Value::Int(p), db::Value::Text(Article(p)),
                    db::Value::Int(p % 7 + 1), db::Value::Float(10.0 * p)});
      if (!Composed(p)) {
        issues.push_back({Article(p), p % 7 + 1});
        continue;
      }
      for (int c = 1; c <= 2; ++c) {
        const std::string component = Article(p) + "-" + std::to_string(c);
        article(component);
        Db().ExecSql("INSERT INTO RB_DATEI (RB_SCHLUESSEL, RB_WARENGRUPPE, RB_ARTIKELNUMMER, RB_RABATT3, "
                     "RB_RABATTTYP) VALUES (?, ?, ?, ?, 'AS')",
                     {db::Value::Text(component), db::Value::Text(Article(p)), db::Value::Text(component),
                      db::Value::Float(c)});
        issues.push_back({component, (p % 7 + 1) * c});
      }
    }
    Db().Commit();
  }

  // The issues of an earlier save, numbered from `first`.
  void FillIssues(int first) {
    Db().StartTransaction(db::Isolation::ReadCommitted);
    Db().ExecSql("DELETE FROM LA_DATEI");
    int n = first;
    for (const Issue& issue : issues)
      Db().ExecSql("INSERT INTO LA_DATEI (LA_D_NUMMER, LA_D_ARTIKELNUMMER, LA_D_VORGANGSNUMMER, LA_D_STUECKZAHL, "
                   "LA_D_ZUABGANG) VALUES (?, ?, ?, ?, 'A')",
                   {db::Value::Int(n++), db::Value::Text(issue.article), db::Value::Int(kDocument),
                    db::Value::Int(issue.quantity)});
    Db().Commit();
  }

  static std::string SaveSteps(int count) {
    std::string steps = "set var v_usernummerorg 2\nset var fa_d_formularnr 3\nset var fa_d_datum 14.12.2026\n"
                        "set var fa_d_name Meier\nset var fa_d_kundennummer 4711\nset var protab_einstellungen " +
                        std::string(150, 'N') + "\nset var v_fa_statuspositionen GE\xC3\x84NDERT\n";  // the script file is UTF-8
    for (int i = 0; i < count; ++i)
      steps += "set text helfer_main___e_aufruf fa_la_stornieren\nclick helfer_main___b_aufruf\n"
               "set text helfer_main___e_aufruf fa_la_abbuchen\nclick helfer_main___b_aufruf\n";
    return steps;
  }

  double RunProgram(const std::string& steps) {
    FillIssues(1);
    const std::string& dir = alias.dir;
    const db::fb::ConnectParams& server = alias.server;
    const std::string script = dir + "/schritte.txt";
    std::ofstream out(script, std::ios::binary);
    out << "set var v_database SQL-INTERBASE\nset var fa_d_nummer " << kDocument << "\n" << steps;
    out.close();
    std::string command = "KV_ENGINE_CONFIG='" + dir + "/kvdb.cfg' KV_TEST_SCRIPT='" + script +
                          "' KV_TEST_OUTPUT=/dev/null QT_QPA_PLATFORM=offscreen";
    if (!server.password.empty()) {
      setenv("KV_TEST_USER", server.user.c_str(), 1);
      setenv("KV_TEST_PASSWORD", server.password.c_str(), 1);
    }
    command += " '" + std::string(KV_HELFER) + "' >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) throw std::runtime_error("kvhelfer failed");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  kvbench::BenchAlias alias;
  std::unique_ptr<db::Session> session;
  std::vector<Issue> issues;
};

void RawStockStep(benchmark::State& state, const char* driver) {
  std::unique_ptr<StockSetup> setup = kvbench::SetUpOrSkip<StockSetup>(state, driver);
  if (!setup) return;
  db::Database& database = setup->Db();
  int next = 1000000;
  for (auto _ : state) {
    setup->FillIssues(1);
    const auto start = std::chrono::steady_clock::now();
    database.StartTransaction(db::Isolation::ReadCommitted);
    int n = 1;
    for (const Issue& issue : setup->issues) {
      database.ExecSql("UPDATE AK_DATEI SET AK_D_LAGERBESTAND = AK_D_LAGERBESTAND + ? WHERE AK_D_ARTIKELINDEX = ?",
                       {db::Value::Int(issue.quantity), db::Value::Text(issue.article + "Z-Z")});
      database.ExecSql("DELETE FROM LA_DATEI WHERE LA_D_NUMMER = ? AND LA_D_ZUABGANG = 'A'", {db::Value::Int(n++)});
    }
    for (const Issue& issue : setup->issues) {
      database.ExecSql("INSERT INTO LA_DATEI (LA_D_NUMMER, LA_D_ARTIKELNUMMER, LA_D_DATUM, LA_D_VORGANGSNUMMER, "
                       "LA_D_KUNDENNUMMER, LA_D_KUNDENNAME, LA_D_STUECKZAHL, LA_D_BEZEICHNUNG, LA_D_SUMME, "
                       "LA_D_ZUABGANG) VALUES (?, ?, ?, ?, 4711, 'Meier', ?, '', 0, 'A')",
                       {db::Value::Int(next++), db::Value::Text(issue.article), db::Value::Float(46370),
                        db::Value::Int(kDocument), db::Value::Int(issue.quantity)});
      database.ExecSql("UPDATE AK_DATEI SET AK_D_LAGERBESTAND = AK_D_LAGERBESTAND - ? WHERE AK_D_ARTIKELINDEX = ?",
                       {db::Value::Int(issue.quantity), db::Value::Text(issue.article + "Z-Z")});
    }
    database.Commit();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

void ProgramStockStep(benchmark::State& state, const char* driver) {
  std::unique_ptr<StockSetup> setup = kvbench::SetUpOrSkip<StockSetup>(state, driver);
  if (!setup) return;
  for (auto _ : state) {
    const double none = setup->RunProgram(StockSetup::SaveSteps(0));
    const double saved = setup->RunProgram(StockSetup::SaveSteps(kRunsPerProgram));
    state.SetIterationTime((saved - none) / kRunsPerProgram);
  }
}

BENCHMARK_CAPTURE(RawStockStep, sqlite, "sqlite")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProgramStockStep, sqlite, "sqlite")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawStockStep, firebird, "firebird")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProgramStockStep, firebird, "firebird")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
