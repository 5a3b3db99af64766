// The order card's save of a 100-position document, through tov in a scratch installation, on
// each driver, against the engine's raw statements of the same work in this process:
//   CardSave   kSavesPerRun documents of 100 stored positions saved one after the other (the
//              checks, the header's completion, the totals over the positions, the header
//              written with the customer's turnover, the card cleared), less the same steps
//              refused by the first check and cleared by the new-sheet button, divided by
//              kSavesPerRun; against the raw save (below) in the same iteration, wall (x_raw)
//              and CPU time (x_raw_cpu). Each run starts after the saved headers were deleted,
//              and a first run before the timed ones leaves the positions as every later run
//              finds them (their sums and the header's values written).
//   RawSave    its baseline: in one transaction the select of the positions, each position's
//              sum written, the header's fields copied into them, the header row replaced and
//              the customer's turnover moved; and the other statements the save sends (seen
//              in the engine's statement trace): the new number's existence check, the count
//              of drop-shipment positions, and the stock step's reads (the document's earlier
//              stock bookings, its positions, the bills of materials and the articles of
//              their numbers), which find nothing to book here.
//   CardRead   saved documents of 100 positions read back by number, two in turn so that each
//              read shows another header and binds another position range: kReadsPerRun reads
//              less a run that only reaches the card, per read, against its raw baseline in the
//              same iteration: the keyed select of the header and the range query of its
//              positions, every field's text bound. No page is changed: a change repaints the
//              whole page, which is no part of the read (it was nineteen twentieths of the
//              instructions when the read went on to the position page and back). Wall time
//              (x_raw) and CPU time (x_raw_cpu: tov's against this process's), the steadier of
//              the two on a busy machine.
#include <benchmark/benchmark.h>


#include <memory>
#include <string>
#include <vector>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "RawRows.h"
#include "db/QueryCursor.h"

namespace {

constexpr int kPositions = 100;
// Enough saves that the two runs' start-up, which the difference removes, varies by little
// against them: with 5 one run's difference came out below zero, and with 20 the start-up's
// swing on a busy machine still moved the figure by half of it.
constexpr int kSavesPerRun = 100;
constexpr int kFirstDocument = 2001;
constexpr int kCustomer = 4711;
// Enough reads that the start-up the difference removes varies by little against them: a read
// takes about a millisecond, and with 20 a run came out below zero.
constexpr int kReadsPerRun = 200;
// Read back in turn, never saved over: beyond the saved ones and the raw save's.
constexpr int kReadDocument = kFirstDocument + kSavesPerRun + 1;
constexpr int kOtherReadDocument = kReadDocument + 1;
constexpr const char* kOrderBenchPassword = "Bank-Auftrag-1";

kvbench::InstallationOptions OrderOptions(const std::string& driver) {
  kvbench::InstallationOptions options;
  options.driver = driver;
  options.stem = "order_save_bench";
  options.dataFiles = kvbench::MenuDataFiles({"PLZ_DATEI"});
  options.programs = {{KV_ROVAZAD_JET, "Rovazad.JET"}};
  options.password = kOrderBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

std::string PositionKey(int document, int position) {
  return std::to_string(document) + "/" + std::to_string(position) + "Z";
}

class OrderInstallation : public kvbench::ProgramInstallation {
public:
  explicit OrderInstallation(const std::string& driver)
      : ProgramInstallation(OrderOptions(driver)) {
    Write("DATEN/FA-ZAL-D.TAB", "30 Tage netto\r\n");
    Write("DATEN/FA-VER-D.TAB", "frei Haus\r\n");
    Write("DATEN/FA_UEB_D.TAB", "Ihr Auftrag\r\n");
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2) VALUES (3, 815, 19, 7)");
    data.ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_UMSATZ, KU_D_BUDGET) "
                 "VALUES (?, 'MEIER', 'Meier GmbH', 1000, 50000)",
                 {db::Value::Int(kCustomer)});
    data.StartTransaction(db::Isolation::ReadCommitted);
    // The saved documents, and the raw baseline's one.
    for (int document = kFirstDocument; document <= kOtherReadDocument; ++document)
      for (int p = 1; p <= kPositions; ++p)
        data.ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, FA_D_POSSTUECKZAHL, "
                     "FA_D_POSPREIS, FA_D_POSMWST, FA_D_POSARTIKELNUMMER) VALUES (?, ?, ?, 2, ?, 19, ?)",
                     {db::Value::Text(PositionKey(document, p)), db::Value::Int(document), db::Value::Int(p),
                      db::Value::Float(10 + p * 0.25), db::Value::Text("A-" + std::to_string(p))});
    data.Commit();
  }

  // The saved headers go, so that each run saves new documents; the ones read back stay.
  void ForgetHeaders() { Db().ExecSql("DELETE FROM FA_DATEI WHERE FA_D_NUMMER < ?", {db::Value::Int(kReadDocument)}); }

  // The headers of the documents read back, as a save leaves them: an invoice and a
  // confirmation of other dates and terms, so that a read changes what the card shows.
  void SaveReadDocuments() {
    const char* insert =
        "INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, "
        "FA_D_KUNDENNUMMER, FA_D_NAME, FA_D_WAEHRUNG, FA_D_WAEHRUNGSKURS, FA_D_SPRACHE, FA_D_MAXPOSITIONEN, "
        "FA_D_ZAHLUNGSBEDINGUNGEN, FA_D_SUMME) VALUES (?, ?, ?, ?, ?, ?, 'Meier GmbH', 'EUR', 1, 'Deutsch', ?, ?, ?)";
    Db().ExecSql(insert, {db::Value::Int(kReadDocument), db::Value::Text("Rechnung"), db::Value::Int(3),
                          db::Value::Int(2), db::Value::Text("01.12.2026"), db::Value::Int(kCustomer),
                          db::Value::Int(kPositions), db::Value::Text("30 Tage netto"), db::Value::Float(3262.5)});
    Db().ExecSql(insert, {db::Value::Int(kOtherReadDocument), db::Value::Text("Auftragsbestätigung"), db::Value::Int(1),
                          db::Value::Int(1), db::Value::Text("15.11.2026"), db::Value::Int(kCustomer),
                          db::Value::Int(kPositions), db::Value::Text("sofort rein netto"), db::Value::Float(2725)});
  }

  // Seconds of one run of the card with these steps after the way onto it.
  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_auftragswesen\n" + steps, false);
  }
};

// The card shows document `document` of 100 positions for the customer; name empty: the save
// refuses it.
std::string Sheet(int document, const char* name) {
  return "set var fa_d_nummer " + std::to_string(document) + "\nset var fa_d_kundennummer " + std::to_string(kCustomer) +
         "\nset var fa_d_name" + (*name != '\0' ? std::string(" ") + name : std::string()) + "\nset var fa_d_maxpositionen " + std::to_string(kPositions) + "\n";
}

// The header's columns as the save writes them: every column of FA_DATEI.
std::vector<std::string> HeaderColumns(db::Session& session) {
  db::QueryCursor cursor(session, "TOVDATEN");
  cursor.SetSql("SELECT * FROM FA_DATEI WHERE FA_D_NUMMER = 0");
  cursor.Open();
  std::vector<std::string> columns;
  for (int f = 0; f < cursor.FieldCount(); ++f) columns.push_back(cursor.FieldDefAt(f).name);
  return columns;
}

// The raw statements of one save of the document beyond the card's, in one transaction.
class RawSaver {
public:
  explicit RawSaver(OrderInstallation& installation)
      : m_installation(installation), m_positions(*installation.session, "TOVDATEN"),
        m_reads(*installation.session, "TOVDATEN") {
    const std::vector<std::string> columns = HeaderColumns(*installation.session);
    std::string marks;
    m_insert = "INSERT INTO FA_DATEI (";
    for (std::size_t c = 0; c < columns.size(); ++c) {
      m_insert += (c > 0 ? ", " : "") + columns[c];
      marks += c > 0 ? ", ?" : "?";
    }
    m_insert += ") VALUES (" + marks + ")";
    m_header.assign(columns.size(), db::Value());
    m_header[0] = db::Value::Int(kDocument);
    std::string numbers, keys;
    for (int p = 1; p <= kPositions; ++p) {
      numbers += (p > 1 ? ", 'A-" : "'A-") + std::to_string(p) + "'";
      keys += (p > 1 ? ", 'A-" : "'A-") + std::to_string(p) + "Z-Z'";
    }
    m_components = "SELECT RB_WARENGRUPPE, RB_ARTIKELNUMMER, RB_RABATT3 FROM RB_DATEI WHERE RB_RABATTTYP = 'AS' "
                   "AND RB_WARENGRUPPE IN (" + numbers + ") ORDER BY RB_SCHLUESSEL";
    m_articles = "SELECT AK_D_ARTIKELINDEX, AK_D_LAGERCODE, AK_D_ARTIKELBEZEICHNUNG FROM AK_DATEI "
                 "WHERE AK_D_ARTIKELINDEX IN (" + keys + ")";
  }

  void Save() {
    db::Database& data = m_installation.Db();
    data.StartTransaction(db::Isolation::ReadCommitted);
    ReadAll("SELECT FA_D_NUMMER FROM FA_DATEI WHERE FA_D_NUMMER = ?", {db::Value::Int(kDocument)});
    ReadAll("SELECT COUNT(FA_D_POSLIEFERANT) FROM FA_POS WHERE FA_D_POSAUFTRAGSNUMMER = ? AND FA_D_POSLIEFERANT <> 0",
            {db::Value::Int(kDocument)});
    m_positions.SetSql("SELECT * FROM FA_POS WHERE FA_D_POSAUFTRAGSNUMMER = ? ORDER BY FA_D_POSNUMMER");
    m_positions.SetParams({db::Value::Int(kDocument)});
    double total = 0;
    std::vector<std::pair<std::string, double>> sums;
    for (m_positions.Open(); !m_positions.Eof(); m_positions.Next()) {
      const double sum =
          m_positions.FieldByName("FA_D_POSSTUECKZAHL").AsFloat() * m_positions.FieldByName("FA_D_POSPREIS").AsFloat();
      total += sum;
      sums.emplace_back(m_positions.FieldByName("FA_D_POSSCHLUESSEL").AsText(), sum);
    }
    m_positions.Close();
    for (const auto& [key, sum] : sums)
      data.ExecSql("UPDATE FA_POS SET FA_D_POSSUMME = ? WHERE FA_D_POSSCHLUESSEL = ?",
                   {db::Value::Float(sum), db::Value::Text(key)});
    data.ExecSql("UPDATE FA_POS SET FA_D_POSKUNDENNUMMER = ?, FA_D_POSFORMULARNR = 1, FA_D_POSFORMULARGRUPPE = 1, "
                 "FA_D_POSDATUM = ?, FA_D_POSPLZ = '', FA_D_POSBRANCHE = '' WHERE FA_D_POSAUFTRAGSNUMMER = ?",
                 {db::Value::Int(kCustomer), db::Value(), db::Value::Int(kDocument)});
    data.ExecSql("DELETE FROM FA_DATEI WHERE FA_D_NUMMER = ?", {db::Value::Int(kDocument)});
    data.ExecSql(m_insert, m_header);
    data.ExecSql("UPDATE KU_DATEI SET KU_D_UMSATZ = KU_D_UMSATZ + ?, KU_D_BUDGET = KU_D_BUDGET - ? WHERE KU_D_NUMMER = ?",
                 {db::Value::Float(total), db::Value::Float(total), db::Value::Int(kCustomer)});
    ReadAll("SELECT * FROM LA_DATEI WHERE LA_D_VORGANGSNUMMER = ? AND LA_D_ZUABGANG = 'A' ORDER BY LA_D_NUMMER",
            {db::Value::Int(kDocument)});
    ReadAll("SELECT * FROM FA_POS WHERE FA_D_POSAUFTRAGSNUMMER = ? ORDER BY FA_D_POSNUMMER", {db::Value::Int(kDocument)});
    ReadAll(m_components, {});
    ReadAll(m_articles, {});
    data.Commit();
  }

private:
  // A select's rows walked, every field's text taken, as the save's reads take theirs.
  void ReadAll(const std::string& sql, const std::vector<db::Value>& params) {
    m_reads.SetSql(sql);
    m_reads.SetParams(params);
    for (m_reads.Open(); !m_reads.Eof(); m_reads.Next())
      for (int f = 0; f < m_reads.FieldCount(); ++f) benchmark::DoNotOptimize(m_reads.Field(f).AsText());
    m_reads.Close();
  }

  static constexpr int kDocument = kFirstDocument + kSavesPerRun;
  OrderInstallation& m_installation;
  db::QueryCursor m_positions;
  db::QueryCursor m_reads;
  std::string m_insert, m_components, m_articles;
  std::vector<db::Value> m_header;
};

void BM_RawSave(benchmark::State& state, const char* driver) {
  const std::unique_ptr<OrderInstallation> installation = kvbench::SetUpOrSkip<OrderInstallation>(state, driver);
  if (!installation) return;
  try {
    RawSaver raw(*installation);
    for (auto _ : state) raw.Save();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}
BENCHMARK_CAPTURE(BM_RawSave, sqlite, "sqlite")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawSave, firebird, "firebird")->Unit(benchmark::kMillisecond);

void BM_CardSave(benchmark::State& state, const char* driver) {
  const std::unique_ptr<OrderInstallation> installation = kvbench::SetUpOrSkip<OrderInstallation>(state, driver);
  if (!installation) return;
  kvbench::PairedRuns paired;
  try {
    std::string saves, refusals;
    for (int i = 0; i < kSavesPerRun; ++i) {
      // The question whether to print the saved document is answered no.
      saves += Sheet(kFirstDocument + i, "Meier GmbH") + "answer message Nein\nclick fa_kartei___fa_b_speichern\n";
      refusals += Sheet(kFirstDocument + i, "") + "click fa_kartei___fa_b_speichern\nclick fa_kartei___fa_b_leer\n";
    }
    RawSaver raw(*installation);
    installation->ForgetHeaders();
    installation->Run(saves);
    raw.Save();
    for (auto _ : state) {
      const kvbench::Took rawSaves = kvbench::Timed([&] {
        for (int i = 0; i < kSavesPerRun; ++i) raw.Save();
      });
      installation->ForgetHeaders();
      const kvbench::Took none = kvbench::RunOf(*installation, refusals);
      installation->ForgetHeaders();
      paired.Add(state, kvbench::RunOf(*installation, saves) - none, rawSaves, kSavesPerRun);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
}
BENCHMARK_CAPTURE(BM_CardSave, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_CardSave, firebird, "firebird")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int ReadDocument(int read) { return read % 2 == 0 ? kReadDocument : kOtherReadDocument; }

void RawRead(OrderInstallation& installation, int read) {
  kvbench::RawReadDocument(*installation.session, ReadDocument(read));
}

void BM_CardRead(benchmark::State& state, const char* driver) {
  const std::unique_ptr<OrderInstallation> installation = kvbench::SetUpOrSkip<OrderInstallation>(state, driver);
  if (!installation) return;
  kvbench::PairedRuns paired;
  try {
    installation->SaveReadDocuments();
    std::string reads;
    for (int i = 0; i < kReadsPerRun; ++i)
      reads += "set var fa_d_nummer " + std::to_string(ReadDocument(i)) + "\nclick fa_kartei___fa_b_lesen\n";
    for (auto _ : state) {
      const kvbench::Took raw = kvbench::Timed([&] {
        for (int i = 0; i < kReadsPerRun; ++i) RawRead(*installation, i);
      });
      const kvbench::Took none = kvbench::RunOf(*installation, "");
      paired.Add(state, kvbench::RunOf(*installation, reads) - none, raw, kReadsPerRun);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "us");
}
BENCHMARK_CAPTURE(BM_CardRead, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_CardRead, firebird, "firebird")->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace
