// The order card's conversions through tov in a scratch installation, on SQLite and on the
// Firebird test server (KV_FIREBIRD_HOST and KV_FIREBIRD_DBDIR; without them skipped with the
// reason), each against its raw baseline measured in the same iteration (x_raw: the median of
// the iterations' quotients, wall time):
//   CollectiveInvoice  an order of 200 positions moved onto the customer's collective invoice
//                      of 3: the positions appended, the order cancelled with its positions,
//                      its stock movements and the customer's turnover moved, the invoice read
//                      and saved; less a run that reads the order and leaves the invoice list.
//                      Raw: the select of the positions, their 200 inserts under the invoice,
//                      the four updates and the invoice's header with its new count and total,
//                      in one transaction. A run of tov makes kMoves such moves (one per
//                      customer, each onto an invoice of 3) and the raw side as many: one move
//                      is less than tov's start-up varies by, which made single runs'
//                      differences swing, and four were still within it on a loaded machine
//                      (ten now); both sides report one move, by wall and by CPU time
//                      (x_raw_cpu: tov's CPU against this process's). invoice_save_ms: the
//                      first grown invoice read and saved again by hand, less its read (the
//                      run's last step).
//   PurchaseOrders     an order of 500 positions of 50 suppliers (10 positions each, stock
//                      articles) saved with purchase orders: the two counts, the three passes,
//                      per supplier a purchase order with its counter, positions and ordered
//                      stock, and the hand-over to the purchase-order program (a stand-in that
//                      only shows it); less the same save without purchase orders. Raw: the
//                      two count queries and, per supplier in one transaction, the counter
//                      update, the header and its 10 position inserts; then the ordered
//                      articles' stock: one grouped select of their open positions' sums and
//                      each article's row updated, in one transaction. Both by wall and by
//                      CPU time (x_raw_cpu: tov's CPU against this process's).
// The rows of both are put back before each run.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "PairedTimes.h"
#include "ProgramInstallation.h"
#include "db/QueryCursor.h"

namespace {

constexpr int kCustomer = 4711;
constexpr int kInvoice = 900;
constexpr int kMoved = 901;
// Moves a run of tov, and raw passes an iteration: move m is customer kCustomer + m's order
// kMoved + 10 m onto its invoice kInvoice + 10 m.
constexpr int kMoves = 10;
constexpr int kInvoicePositions = 3;
constexpr int kMovedPositions = 200;
constexpr int kOrder = 905;
constexpr int kOrderPositions = 500;
constexpr int kSuppliers = 50;
constexpr int kFirstPurchaseOrder = 3000;
constexpr const char* kConversionBenchPassword = "Bank-Umwandlung-1";

std::string Key(int document, int position) { return std::to_string(document) + "/" + std::to_string(position) + "Z"; }
int SupplierOf(int position) { return 1 + (position - 1) % kSuppliers; }
int CustomerOf(int move) { return kCustomer + move; }
int InvoiceOf(int move) { return kInvoice + 10 * move; }
int MovedOf(int move) { return kMoved + 10 * move; }

kvbench::InstallationOptions ConversionOptions(const std::string& driver) {
  kvbench::InstallationOptions options;
  options.driver = driver;
  options.stem = "order_conversion_bench";
  options.dataFiles = kvbench::MenuDataFiles({"CALLERID_DATEI", "KASSEN_DATEI"});
  options.programs = {{KV_ROVAZAD_JET, "Rovazad.JET"}, {KV_BESTELL_JET, "Bestell.jet"}};
  options.password = kConversionBenchPassword;
  options.iniExtra = "WAEHRUNG=EUR\r\n";
  return options;
}

class ConversionInstallation : public kvbench::ProgramInstallation {
public:
  explicit ConversionInstallation(const std::string& driver) : ProgramInstallation(ConversionOptions(driver)) {
    for (const char* list : {"FA-ZAL-D.TAB", "FA-VER-D.TAB", "FA_UEB_D.TAB", "BE-ZAL-D.TAB"})
      Write(std::string("DATEN/") + list, "30 Tage netto\r\n");
    db::Database& data = Db();
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2) VALUES (3, 6000, 19, 7)");
    data.ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2) VALUES (4, ?, 19, 7)",
                 {db::Value::Int(kFirstPurchaseOrder)});
    data.StartTransaction(db::Isolation::ReadCommitted);
    for (int m = 0; m < kMoves; ++m)
      data.ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_UMSATZ, KU_D_BUDGET) "
                   "VALUES (?, 'MEIER', 'Meier', 100000, 50000)",
                   {db::Value::Int(CustomerOf(m))});
    for (int s = 1; s <= kSuppliers; ++s)
      data.ExecSql("INSERT INTO LI_DATEI (LI_D_NUMMER, LI_D_SUCHKODE, LI_D_NAME, LI_D_ORT, LI_D_MWSTJN) "
                   "VALUES (?, ?, ?, 'Ulm', 'J')",
                   {db::Value::Int(s), db::Value::Text("L" + std::to_string(s)),
                    db::Value::Text("Lieferant " + std::to_string(s))});
    // The moved order's articles are kept without stock; the ordered ones with stock.
    for (int p = 1; p <= kMovedPositions; ++p)
      data.ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_SUCHKODE, AK_D_ARTIKELINDEX, AK_D_LAGERCODE) "
                   "VALUES (?, ?, ?, 'KEIN Lager')",
                   {db::Value::Text("S-" + std::to_string(p)), db::Value::Text("S" + std::to_string(p)),
                    db::Value::Text("S-" + std::to_string(p) + "Z-Z")});
    for (int p = 1; p <= kOrderPositions; ++p)
      data.ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_SUCHKODE, AK_D_ARTIKELINDEX, AK_D_LAGERCODE) "
                   "VALUES (?, ?, ?, 'Normal')",
                   {db::Value::Text("B-" + std::to_string(p)), db::Value::Text("B" + std::to_string(p)),
                    db::Value::Text("B-" + std::to_string(p) + "Z-Z")});
    data.Commit();
  }

  double Run(const std::string& steps) const {
    return RunScript(LoginSteps() + "click hauptmenue___hm_b_auftragswesen\n" + steps, false);
  }

  // Each customer's collective invoice of 3 positions and order of 200 with its stock
  // movements, as before a move; the customers' turnover as it was.
  void ResetCollective() {
    db::Database& data = Db();
    data.StartTransaction(db::Isolation::ReadCommitted);
    data.ExecSql("DELETE FROM FA_DATEI WHERE FA_D_NUMMER BETWEEN ? AND ?",
                 {db::Value::Int(InvoiceOf(0)), db::Value::Int(MovedOf(kMoves - 1))});
    data.ExecSql("DELETE FROM FA_POS WHERE FA_D_POSAUFTRAGSNUMMER BETWEEN ? AND ?",
                 {db::Value::Int(InvoiceOf(0)), db::Value::Int(MovedOf(kMoves - 1))});
    data.ExecSql("DELETE FROM LA_DATEI");
    data.ExecSql("UPDATE KU_DATEI SET KU_D_UMSATZ = 100000, KU_D_BUDGET = 50000");
    // Each document and position as the card's save leaves them: the header with its entry
    // date, the positions with the header's carried fields, the week and the commission
    // percentage filled in. The positions' dates are bound as the engine stores a date (its
    // day's ISO text), so that the program reads them as dates.
    const auto position = [&](int document, int p, int kind, int group, int customer, const char* date) {
      data.ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, "
                   "FA_D_POSARTIKELNUMMER, FA_D_POSBEZEICHNUNG, FA_D_POSSTUECKZAHL, FA_D_POSPREIS, FA_D_POSSUMME, "
                   "FA_D_POSMWST, FA_D_POSFORMULARNR, FA_D_POSFORMULARGRUPPE, FA_D_POSKUNDENNUMMER, FA_D_POSDATUM, "
                   "FA_D_POSERFASSTAM, FA_D_POSKW, FA_D_POSPROVISIONPROZENTE) "
                   "VALUES (?, ?, ?, ?, 'Kugelschreiber blau', 1, 10, 10, 1, ?, ?, ?, ?, ?, 0, 0)",
                   {db::Value::Text(Key(document, p)), db::Value::Int(document), db::Value::Int(p),
                    db::Value::Text("S-" + std::to_string(p)), db::Value::Int(kind), db::Value::Int(group),
                    db::Value::Int(customer), db::Value::Text(date), db::Value::Text(date)});
    };
    for (int m = 0; m < kMoves; ++m) {
      data.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, "
                   "FA_D_KUNDENNUMMER, FA_D_NAME, FA_D_SUMME, FA_D_WAEHRUNG, FA_D_WAEHRUNGSKURS, FA_D_SPRACHE, "
                   "FA_D_STATUSVORGANG, FA_D_MAXPOSITIONEN, FA_D_KURZINHALT, FA_D_MWST1, FA_D_MWST2, FA_D_BRIEFFAX, "
                   "FA_D_VERSANDBEDINGUNGEN, FA_D_ERFASSTAM) "
                   "VALUES (?, 'Rechnung', 3, 2, '01.12.2026', ?, 'Meier', 30, 'EUR', 1, 'Deutsch', 'Sammelrechnung', ?, "
                   "'Dezember', 19, 7, 'Brief', 'Lieferung erfolgte am 01.12.2026 ab Werk', '01.12.2026')",
                   {db::Value::Int(InvoiceOf(m)), db::Value::Int(CustomerOf(m)), db::Value::Int(kInvoicePositions)});
      data.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, "
                   "FA_D_KUNDENNUMMER, FA_D_NAME, FA_D_SUMME, FA_D_WAEHRUNG, FA_D_WAEHRUNGSKURS, FA_D_SPRACHE, "
                   "FA_D_MAXPOSITIONEN, FA_D_KURZINHALT, FA_D_MWST1, FA_D_MWST2, FA_D_BRIEFFAX, FA_D_ERFASSTAM) VALUES (?, "
                   "'Auftragsbestätigung', 1, 1, '05.12.2026', ?, 'Meier', ?, 'EUR', 1, 'Deutsch', ?, 'Lieferung', 19, "
                   "7, 'Brief', '05.12.2026')",
                   {db::Value::Int(MovedOf(m)), db::Value::Int(CustomerOf(m)), db::Value::Int(kMovedPositions * 10),
                    db::Value::Int(kMovedPositions)});
      for (int p = 1; p <= kInvoicePositions; ++p) position(InvoiceOf(m), p, 3, 2, CustomerOf(m), "2026-12-01");
      for (int p = 1; p <= kMovedPositions; ++p) {
        position(MovedOf(m), p, 1, 1, CustomerOf(m), "2026-12-05");
        data.ExecSql("INSERT INTO LA_DATEI (LA_D_NUMMER, LA_D_ARTIKELNUMMER, LA_D_VORGANGSNUMMER, LA_D_KUNDENNUMMER, "
                     "LA_D_STUECKZAHL, LA_D_ZUABGANG) VALUES (?, ?, ?, ?, 1, 'A')",
                     {db::Value::Int(1000000 + 1000 * m + p), db::Value::Text("S-" + std::to_string(p)),
                      db::Value::Int(MovedOf(m)), db::Value::Int(CustomerOf(m))});
      }
    }
    data.Commit();
  }

  // Throws unless the run left `expected` rows.
  void Expect(const char* select, int expected) {
    db::QueryCursor count(*session, "TOVDATEN");
    count.SetSql(select);
    count.Open();
    const int rows = count.Eof() ? 0 : count.Field(0).AsInt();
    count.Close();
    if (rows != expected)
      throw std::runtime_error(std::string(select) + ": " + std::to_string(rows) + " statt " + std::to_string(expected));
  }

  // The order of 500 positions, no purchase order and the counter at its start.
  void ResetOrder() {
    db::Database& data = Db();
    data.StartTransaction(db::Isolation::ReadCommitted);
    data.ExecSql("DELETE FROM BE_DATEI");
    data.ExecSql("DELETE FROM BE_POS");
    data.ExecSql("UPDATE PROTAB SET PROTAB_HAUPTZAEHLER = ? WHERE PROTAB_NUMMER = 4", {db::Value::Int(kFirstPurchaseOrder)});
    data.ExecSql("UPDATE AK_DATEI SET AK_D_BESTELLBESTAND = 0");
    data.ExecSql("DELETE FROM FA_DATEI WHERE FA_D_NUMMER = ?", {db::Value::Int(kOrder)});
    data.ExecSql("DELETE FROM FA_POS WHERE FA_D_POSAUFTRAGSNUMMER = ?", {db::Value::Int(kOrder)});
    data.ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, "
                 "FA_D_KUNDENNUMMER, FA_D_SUCHKODE, FA_D_NAME, FA_D_ORT, FA_D_SUMME, FA_D_WAEHRUNG, "
                 "FA_D_WAEHRUNGSKURS, FA_D_SPRACHE, FA_D_MAXPOSITIONEN, FA_D_MWST1, FA_D_MWST2, FA_D_BRIEFFAX, "
                 "FA_D_AUFTRAGVOM) VALUES (?, 'Angebot', 10, 4, '01.12.2026', ?, 'MEIER', 'Meier', 'Ulm', 0, 'EUR', 1, "
                 "'Deutsch', ?, 19, 7, 'Brief', 'Wir liefern Ihnen')",
                 {db::Value::Int(kOrder), db::Value::Int(kCustomer), db::Value::Int(kOrderPositions)});
    for (int p = 1; p <= kOrderPositions; ++p)
      data.ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, "
                   "FA_D_POSARTIKELNUMMER, FA_D_POSSTUECKZAHL, FA_D_POSPREISGRUPPE, FA_D_POSPREIS, FA_D_POSEKPREIS, "
                   "FA_D_POSSUMME, FA_D_POSMWST, FA_D_POSLIEFERANT, FA_D_POSVEREDLER, FA_D_POSKW, "
                   "FA_D_POSBEZEICHNUNG) VALUES (?, ?, ?, ?, 4, 'E', 10, 6, 40, 1, ?, 0, 0, 'Block kariert')",
                   {db::Value::Text(Key(kOrder, p)), db::Value::Int(kOrder), db::Value::Int(p),
                    db::Value::Text("B-" + std::to_string(p)), db::Value::Int(SupplierOf(p))});
    data.Commit();
  }
};

// The raw work of move m: its positions selected and inserted under the invoice, the order,
// its positions, its stock movements, the customer and the invoice's header updated, in one
// transaction.
void RawMove(db::Database& data, db::QueryCursor& positions, int m) {
  const int invoice = InvoiceOf(m), moved = MovedOf(m);
  data.StartTransaction(db::Isolation::ReadCommitted);
  positions.SetSql("SELECT * FROM FA_POS WHERE FA_D_POSAUFTRAGSNUMMER = ? ORDER BY FA_D_POSNUMMER");
  positions.SetParams({db::Value::Int(moved)});
  std::vector<std::vector<db::Value>> rows;
  std::string columns, marks;
  for (positions.Open(); !positions.Eof(); positions.Next()) {
    std::vector<db::Value> row;
    for (int f = 0; f < positions.FieldCount(); ++f) row.push_back(positions.Field(f));
    rows.push_back(std::move(row));
  }
  for (int f = 0; f < positions.FieldCount(); ++f) {
    columns += (f > 0 ? ", " : "") + positions.FieldDefAt(f).name;
    marks += f > 0 ? ", ?" : "?";
  }
  const int number = positions.FieldIndex("FA_D_POSNUMMER"), key = positions.FieldIndex("FA_D_POSSCHLUESSEL");
  const int document = positions.FieldIndex("FA_D_POSAUFTRAGSNUMMER");
  positions.Close();
  int next = kInvoicePositions;
  for (std::vector<db::Value>& row : rows) {
    ++next;
    row[static_cast<std::size_t>(number)] = db::Value::Int(next);
    row[static_cast<std::size_t>(key)] = db::Value::Text(Key(invoice, next));
    row[static_cast<std::size_t>(document)] = db::Value::Int(invoice);
    data.ExecSql("INSERT INTO FA_POS (" + columns + ") VALUES (" + marks + ")", row);
  }
  data.ExecSql("UPDATE FA_DATEI SET FA_D_KURZINHALT = ?, FA_D_FORMULARTYP = 'Storniert', FA_D_FORMULARNR = 17, "
               "FA_D_FORMULARGRUPPE = 5 WHERE FA_D_NUMMER = ?",
               {db::Value::Text("SR#" + std::to_string(invoice) + " Lieferung"), db::Value::Int(moved)});
  data.ExecSql("UPDATE FA_POS SET FA_D_POSFORMULARNR = 17, FA_D_POSFORMULARGRUPPE = 5 "
               "WHERE FA_D_POSAUFTRAGSNUMMER = ?",
               {db::Value::Int(moved)});
  data.ExecSql("UPDATE LA_DATEI SET LA_D_VORGANGSNUMMER = ? WHERE LA_D_VORGANGSNUMMER = ?",
               {db::Value::Int(invoice), db::Value::Int(moved)});
  data.ExecSql("UPDATE KU_DATEI SET KU_D_UMSATZ = KU_D_UMSATZ - ?, KU_D_BUDGET = KU_D_BUDGET + ? "
               "WHERE KU_D_NUMMER = ?",
               {db::Value::Float(2000), db::Value::Float(2000), db::Value::Int(CustomerOf(m))});
  data.ExecSql("UPDATE FA_DATEI SET FA_D_MAXPOSITIONEN = ?, FA_D_SUMME = ? WHERE FA_D_NUMMER = ?",
               {db::Value::Int(kInvoicePositions + kMovedPositions),
                db::Value::Float(10.0 * (kInvoicePositions + kMovedPositions)), db::Value::Int(invoice)});
  data.Commit();
}

// Each customer's order read and its collective-invoice list opened; moved when `move`, else
// the list left.
std::string CollectiveSteps(bool move) {
  std::string steps = "set var v_systemdatum 14.12.2026\n";
  for (int m = 0; m < kMoves; ++m)
    steps += "set var fa_d_nummer " + std::to_string(MovedOf(m)) +
             "\nclick fa_kartei___fa_b_lesen\nraise fa_kartei___fa_ml_sammelrechnung_komplett Click\n" +
             (move ? "answer message Ja\nclick gl_sqlsuche___gl_b_suchenok\n" : "click gl_sqlsuche___gl_b_suchenende\n");
  return steps;
}

void BM_CollectiveInvoice(benchmark::State& state, const char* driver) {
  const std::unique_ptr<ConversionInstallation> installation = kvbench::SetUpOrSkip<ConversionInstallation>(state, driver);
  if (!installation) return;
  kvbench::PairedRuns paired;
  std::vector<double> saves;
  try {
    db::Database& data = installation->Db();
    db::QueryCursor positions(*installation->session, "TOVDATEN");
    for (auto _ : state) {
      installation->ResetCollective();
      const kvbench::Took raw = kvbench::Timed([&] {
        for (int m = 0; m < kMoves; ++m) RawMove(data, positions, m);
      });
      installation->ResetCollective();
      const kvbench::Took none = kvbench::RunOf(*installation, CollectiveSteps(false));
      installation->ResetCollective();
      const kvbench::Took all = kvbench::RunOf(*installation, CollectiveSteps(true));
      for (int m = 0; m < kMoves; ++m) {
        const std::string count =
            "SELECT COUNT(*) FROM FA_POS WHERE FA_D_POSAUFTRAGSNUMMER = " + std::to_string(InvoiceOf(m));
        installation->Expect(count.c_str(), kInvoicePositions + kMovedPositions);
      }
      // The first grown invoice read and saved again by hand, less a run that only reads it:
      // the share of a move's last step.
      const std::string invoice = "set var v_systemdatum 14.12.2026\nset var fa_d_nummer " + std::to_string(kInvoice) +
                                  "\nclick fa_kartei___fa_b_lesen\n";
      const double readOnly = installation->Run(invoice);
      const double saved = installation->Run(invoice + "set var v_fa_statuspositionen GEÄNDERT\n"
                                                       "set var v_fa_statusvorgang GEÄNDERT\nanswer message Nein\n"
                                                       "click fa_kartei___fa_b_speichern\n");
      saves.push_back(saved - readOnly);
      paired.Add(state, all - none, raw, kMoves);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
  state.counters["invoice_save_ms"] = kvbench::Median(saves) * 1e3;
}
BENCHMARK_CAPTURE(BM_CollectiveInvoice, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_CollectiveInvoice, firebird, "firebird")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int Count(db::Session& session, const char* select) {
  db::QueryCursor count(session, "TOVDATEN");
  count.SetSql(select);
  count.SetParams({db::Value::Int(kOrder)});
  count.Open();
  const int n = count.Eof() ? 0 : count.Field(0).AsInt();
  count.Close();
  return n;
}

void BM_PurchaseOrders(benchmark::State& state, const char* driver) {
  const std::unique_ptr<ConversionInstallation> installation = kvbench::SetUpOrSkip<ConversionInstallation>(state, driver);
  if (!installation) return;
  kvbench::PairedRuns paired;
  try {
    const auto save = [](int choice) {
      return "set var v_systemdatum 14.12.2026\nset var fa_d_nummer " + std::to_string(kOrder) +
             "\nclick fa_kartei___fa_b_lesen\nselect fa_kartei___fa_rg_bestellungen " + std::to_string(choice) +
             // No to printing the order; with purchase orders no to printing them at once.
             "\nanswer message Nein\n" + (choice != 0 ? "answer message Nein\n" : "") + "click fa_kartei___fa_b_speichern\n";
    };
    db::Database& data = installation->Db();
    for (auto _ : state) {
      installation->ResetOrder();
      const kvbench::Took raw = kvbench::Timed([&] {
        const int counted =
            Count(*installation->session, "SELECT COUNT(FA_D_POSLIEFERANT) AS VL_ANZAHL FROM FA_POS WHERE "
                                          "FA_D_POSAUFTRAGSNUMMER = ? AND FA_D_POSLIEFERANT <> 0") +
            Count(*installation->session, "SELECT COUNT(FA_D_POSVEREDLER) AS VL_ANZAHL FROM FA_POS WHERE "
                                          "FA_D_POSAUFTRAGSNUMMER = ? AND FA_D_POSVEREDLER <> 0");
        benchmark::DoNotOptimize(counted);
        for (int s = 1; s <= kSuppliers; ++s) {
          const int number = kFirstPurchaseOrder + s - 1;
          data.StartTransaction(db::Isolation::ReadCommitted);
          data.ExecSql("UPDATE PROTAB SET PROTAB_HAUPTZAEHLER = PROTAB_HAUPTZAEHLER + 1 WHERE PROTAB_NUMMER = 4");
          int position = 0;
          for (int p = s; p <= kOrderPositions; p += kSuppliers)
            data.ExecSql("INSERT INTO BE_POS (BE_D_POSSCHLUESSEL, BE_D_POSAUFTRAGSNUMMER, BE_D_POSNUMMER, "
                         "BE_D_POSLIEFERANTENNUMMER, BE_D_POSARTIKELNUMMER, BE_D_POSSTUECKZAHL, BE_D_POSPREIS, "
                         "BE_D_POSSUMME, BE_D_POSMWST, BE_D_POSBEZEICHNUNG, BE_D_POSFORMULARNUMMER, "
                         "BE_D_POSFORMULARGRUPPE) VALUES (?, ?, ?, ?, ?, 4, 6, 24, 1, 'Block kariert', 1, 1)",
                         {db::Value::Text(Key(number, ++position)), db::Value::Int(number), db::Value::Int(position),
                          db::Value::Int(s), db::Value::Text("B-" + std::to_string(p))});
          data.ExecSql("INSERT INTO BE_DATEI (BE_D_NUMMER, BE_D_LIEFERANTENNUMMER, BE_D_NAME, BE_D_ORT, "
                       "BE_D_FORMULARTYP, BE_D_FORMULARNR, BE_D_FORMULARGRUPPE, BE_D_MAXPOSITIONEN, BE_D_SUMME, "
                       "BE_D_KUNDENAUFTRAGSNR, BE_D_SPRACHE, BE_D_WAEHRUNG) "
                       "VALUES (?, ?, ?, 'Ulm', 'Bestellung', 1, 1, ?, 240, ?, 'Deutsch', 'EUR')",
                       {db::Value::Int(number), db::Value::Int(s), db::Value::Text("Lieferant " + std::to_string(s)),
                        db::Value::Int(position), db::Value::Int(kOrder)});
          data.Commit();
        }
        // The ordered articles' stock: their open positions summed by one grouped select, each
        // article's row written by the same bound update.
        db::QueryCursor awaited(*installation->session, "TOVDATEN");
        awaited.SetSql("SELECT BE_D_POSARTIKELNUMMER, SUM(COALESCE(BE_D_POSSTUECKZAHL, 0) - COALESCE(BE_D_POSLAGERZUGANG, 0)) "
                       "FROM BE_POS WHERE BE_D_POSFORMULARGRUPPE = 1 GROUP BY BE_D_POSARTIKELNUMMER");
        std::vector<std::pair<db::Value, db::Value>> sums;
        for (awaited.Open(); !awaited.Eof(); awaited.Next()) sums.emplace_back(awaited.Field(0), awaited.Field(1));
        awaited.Close();
        data.StartTransaction(db::Isolation::ReadCommitted);
        for (const auto& [article, sum] : sums)
          data.ExecSql("UPDATE AK_DATEI SET AK_D_BESTELLBESTAND = ? WHERE AK_D_NUMMER = ?", {sum, article});
        data.Commit();
      });
      installation->ResetOrder();
      const kvbench::Took none = kvbench::RunOf(*installation, save(0));
      installation->ResetOrder();
      const kvbench::Took all = kvbench::RunOf(*installation, save(1));
      installation->Expect("SELECT COUNT(*) FROM BE_DATEI", kSuppliers);
      installation->Expect("SELECT COUNT(*) FROM BE_POS", kOrderPositions);
      installation->Expect("SELECT COUNT(*) FROM AK_DATEI WHERE AK_D_BESTELLBESTAND = 4", kOrderPositions);
      paired.Add(state, all - none, raw);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  paired.Report(state, "ms");
}
BENCHMARK_CAPTURE(BM_PurchaseOrders, sqlite, "sqlite")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_PurchaseOrders, firebird, "firebird")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
