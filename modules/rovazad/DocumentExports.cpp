// The card's commands over many documents at once: the invoice export RECHNUNG.TXT and the
// documents' addresses UPS-AUSE.TXT in the shared directory (their lines are
// library/exports/DocumentExportRules.h), the list of documents an exchange-format import made
// and nobody has looked at, and the completion of the orders' customer data and of the
// positions' branch from their documents.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Transaction.h"
#include "library/exports/DocumentExportRules.h"
#include "library/exports/ExportFile.h"
#include "library/lists/JournalSteps.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

namespace document_exports {

const Record& Head = Rovazad_Satz;

std::string HeadText(const char* field) { return Text(Head[field].Text()); }
std::int64_t HeadNumber(const char* field) { return static_cast<std::int64_t>(Head[field].Float()); }

void Notice(const char* text) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text);
  Call(gl_na_fenster_zeigen);
}
void NoticeOff() { kvlib::GL_NA_Fenster.SetVisible(false); }

// The notice stands while the export runs and goes however it ends: an unwritable file ends
// it with the run-time's error box, which must not stay behind a "wait a moment".
struct NoticeWhile {
  explicit NoticeWhile(const char* text) { Notice(text); }
  ~NoticeWhile() { NoticeOff(); }
  NoticeWhile(const NoticeWhile&) = delete;
  NoticeWhile& operator=(const NoticeWhile&) = delete;
};

// The amount as gl_zahlrunden writes it (two decimals, decimal comma), by its rule without the
// two variables: six amounts a document through them cost a fifth of the export.
std::string Amount(double value) { return kvlib::lists::RoundedText(value); }

// The documents' selection dialog sorted by number; false when cancelled or empty.
bool SelectDocuments(const char* caption, const char* extra) {
  kvlib::GL_SQLSelektion.SetCaption(caption);
  v_zusatzselekt = extra;
  v_suchdatei = "Rovazad_Datei";
  kvlib::GL_SQLSelektion.TV_Sortfeld1.SetCaption("FA_D_NUMMER");
  kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge.SetIntProperty("itemindex", 0);
  Call(gl_start_selektion);
  return !SameText(v_ergebniss, "ABBRUCH") && !SameText(v_ergebniss, "LEER");
}

// The card's controls follow the head again however the walk ends (an unwritable file ends
// it with the run-time's error).
struct Detached {
  Detached() { Head.Order("BedienelementeAbschalten"); }
  ~Detached() { Head.Order("BedienelementeAnschalten"); }
  Detached(const Detached&) = delete;
  Detached& operator=(const Detached&) = delete;
};

template <class Each>
void ForEachSelected(Each each) {
  SQL_Selektdatei.Order("Erster");
  while (!SQL_Selektdatei.BoolProperty("eof")) {
    SQL_Selektdatei.Order("LeseIn Rovazad_Satz");
    each();
    SQL_Selektdatei.Order("Nächster");
  }
}

std::string SharedFile(const char* name) { return Text(v_alias.Get()) + name; }

// Delivery notes and internal invoices are no bookkeeping.
bool Booked(int kind) { return kind != 9 && kind != 19; }

std::string Column(const DataFile& file, const char* field) {
  file.SetProperty("field", field);
  return Text(file.Property("fieldtext"));
}
double ColumnValue(const DataFile& file, const char* field) {
  file.SetProperty("field", field);
  return file.FloatProperty("fieldvalue");
}

// The selection's current row read where it stands: copying each whole row into the head cost
// more than the rest of the export, which needs fourteen of its fields.
std::string RowText(const char* field) { return Column(SQL_Selektdatei, field); }
double RowValue(const char* field) { return ColumnValue(SQL_Selektdatei, field); }
std::int64_t RowNumber(const char* field) { return static_cast<std::int64_t>(RowValue(field)); }

kvlib::exports::InvoiceExport Invoice() {
  kvlib::exports::InvoiceExport line;
  line.number = RowNumber("fa_d_nummer");
  line.date = RowText("fa_d_datum");
  line.account = RowText("fa_d_fibukonto_kunde");
  line.name = RowText("fa_d_name");
  const double gross = RowValue("fa_d_bruttosumme");
  line.gross = Amount(gross);
  line.vat1 = Amount(RowValue("fa_d_mwstbetrag1"));
  line.vat2 = Amount(RowValue("fa_d_mwstbetrag2"));
  line.downPayment = Amount(RowValue("fa_d_akontozahlung"));
  const kvlib::exports::InvoicePayment payment = kvlib::exports::PaymentOf(
      gross, RowValue("fa_d_summe"), RowValue("fa_d_skontoabzug"), RowNumber("fa_d_formulargruppe") == 3);
  line.discount = Amount(payment.discount);
  line.payment = Amount(payment.payment);
  line.paidOn = RowText("fa_d_zahldatum");
  line.bank = RowText("fa_d_fibukontobank");
  return line;
}

void InvoiceExport() {
  if (!SelectDocuments("Selektion für Rechnungsdaten/Buchungsdatenexport",
                       "(FA_D_FORMULARGRUPPE= 2 or FA_D_FORMULARGRUPPE= 3)"))
    return;
  {
    const NoticeWhile notice(" Einen Moment bitte, erstelle Rechnungsexportdatei.... ");
    const Detached detached;
    kvlib::exports::LineFile lines;
    lines.Add(kvlib::exports::kInvoiceExportHeader);
    // The file made anew first: an unwritable one ends the export before a document is read.
    lines.Save(SharedFile("RECHNUNG.TXT"));
    for (SQL_Selektdatei.Order("Erster"); !SQL_Selektdatei.BoolProperty("eof"); SQL_Selektdatei.Order("Nächster")) {
      rovazad::Hint(rovazad::Number(RowNumber("fa_d_nummer")));
      if (Booked(static_cast<int>(RowNumber("fa_d_formularnr"))))
        lines.Add(kvlib::exports::InvoiceExportLine(Invoice()));
    }
    lines.Save(SharedFile("RECHNUNG.TXT"));
  }
  kvlib::Message("Ihre selektierten Rechnungsdaten wurden als Textdatei unter " + SharedFile("RECHNUNG.TXT") +
                 " gespeichert.");
  Call(fa_neuesblatt);
}

void UpsExport() {
  Call(fa_erlaubt);
  if (!v_erlaubt) return;
  if (!SelectDocuments("Adress-Selektion für UPS OnLine WorldShip - Export ausstehender Senungen", "")) return;
  {
    const NoticeWhile notice(" Einen Moment bitte, erstelle UPS-Exportdatei.... ");
    const Detached detached;
    kvlib::exports::LineFile lines;
    lines.Save(SharedFile("UPS-AUSE.TXT"));
    ForEachSelected([&] {
      fa_kartei.gauge1.SetIntProperty("progress", fa_kartei.gauge1.IntProperty("progress") + 1);
      lines.Add(kvlib::exports::UpsDocumentLine({HeadNumber("fa_d_nummer"), HeadText("fa_d_name"),
                                                 HeadText("fa_d_abteilung"), HeadText("fa_d_strasse"),
                                                 HeadText("fa_d_ort"), HeadText("fa_d_plz")}));
    });
    lines.Save(SharedFile("UPS-AUSE.TXT"));
  }
  Call(fa_neuesblatt);
}

// The unchecked imports newest first, of the shown customer only when the card shows one.
void ImportReview() {
  kvlib::GL_SQLSuche.SetCaption("Ausgabe aller unbearbeiteten Vorgänge aus ZOR-Importen");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  v_breite = 791;
  Call(gl_sqlfelder_fa_suchen);
  const std::int64_t customer = HeadNumber("fa_d_kundennummer");
  if (customer == 0) {
    V_Memo.SetProperty("newitem", " from FA_DATEI where FA_D_ZORIMPORT = 'UNGEPRÜFT' order by FA_D_DATUM desc");
  } else {
    kvlib::GL_SQLSuche.SetCaption(
        ("Ausgabe aller unbearbeiteten Vorgänge aus ZOR-Importen von " + HeadText("fa_d_name") + " suchen").c_str());
    Call(gl_sqlfelder_fa_suchen);
    sql::Statement from(" from FA_DATEI where FA_D_KUNDENNUMMER = ");
    from.Value(customer).Sql(" and FA_D_ZORIMPORT = 'UNGEPRÜFT' order by FA_D_DATUM desc");
    V_Memo.SetProperty("newitem", from.c_str());
  }
  Call(gl_sqlsuche_start);
  if (!v_auswahl) return;
  Call(fa_erlaubt);
  if (v_erlaubt) Call(fa_sql_einlesen);
}

// ---- branch completion ----

std::vector<std::int64_t> DistinctCustomers() {
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect", "Select distinct FA_D_KUNDENNUMMER from FA_DATEI");
  V_Textliste.Order("leeren");
  std::vector<std::int64_t> customers;
  SQL_Datei.Order("Erster");
  while (!SQL_Datei.BoolProperty("eof")) {
    customers.push_back(static_cast<std::int64_t>(ColumnValue(SQL_Datei, "FA_D_KUNDENNUMMER")));
    V_Textliste.SetProperty("newitem", rovazad::Number(customers.back()).c_str());
    SQL_Datei.Order("Nächster");
  }
  SQL_Datei.SetBoolProperty("active", false);
  return customers;
}

// Numbers a statement names at most in one IN list: a statement a row cost the server a scan
// of the table each (75 s for 10,000 orders on Firebird), and Firebird takes 1,500 at most.
constexpr std::size_t kPerStatement = 500;

// The numbers [first, first + kPerStatement) for one statement's "in" list.
std::span<const std::int64_t> Chunk(const std::vector<std::int64_t>& numbers, std::size_t first) {
  return std::span(numbers).subspan(first, std::min(kPerStatement, numbers.size() - first));
}

// The six values a customer gives its orders.
struct CustomerData {
  std::string branch;
  double tour = 0, account = 0, account0 = 0;
  std::string supplier, ident;
  auto operator<=>(const CustomerData&) const = default;
};

// The customer records of the numbers, read in a few statements; a number without record is
// missing from the result.
std::map<std::int64_t, CustomerData> ReadCustomers(const std::vector<std::int64_t>& customers) {
  std::map<std::int64_t, CustomerData> found;
  sql_tempdatei.SetBoolProperty("active", false);
  sql_tempdatei.SetProperty("databasename", Kunden_Datei.Property("databasename"));
  for (std::size_t first = 0; first < customers.size(); first += kPerStatement) {
    sql::Statement select("Select KU_D_NUMMER, KU_D_Fibukonto, KU_D_Fibukonto0, KU_D_Lieferantennummer, "
                          "KU_D_IdentNr, KU_D_BRANCHE, KU_D_Tourennummer from KU_DATEI where KU_D_NUMMER");
    select.In(Chunk(customers, first));
    sql_tempdatei.SetProperty("sqlselect", select.c_str());
    for (sql_tempdatei.Order("Erster"); !sql_tempdatei.BoolProperty("eof"); sql_tempdatei.Order("Nächster"))
      found[static_cast<std::int64_t>(ColumnValue(sql_tempdatei, "KU_D_NUMMER"))] = {
          Column(sql_tempdatei, "KU_D_BRANCHE"),          ColumnValue(sql_tempdatei, "KU_D_Tourennummer"),
          ColumnValue(sql_tempdatei, "KU_D_Fibukonto"),   ColumnValue(sql_tempdatei, "KU_D_Fibukonto0"),
          Column(sql_tempdatei, "KU_D_Lieferantennummer"), Column(sql_tempdatei, "KU_D_IdentNr")};
    sql_tempdatei.SetBoolProperty("active", false);
  }
  return found;
}

// The customers' data into their orders, one statement for the customers of equal data.
void UpdateOrders(const std::map<CustomerData, std::vector<std::int64_t>>& byData) {
  sql_tempdatei.SetBoolProperty("active", false);
  sql_tempdatei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  for (const auto& [data, customers] : byData)
    for (std::size_t first = 0; first < customers.size(); first += kPerStatement) {
      sql::Statement update("Update FA_DATEI set FA_D_IdentNr = ");
      update.Value(data.ident).Sql(", FA_D_FIBUKONTO_KUNDE = ").Value(data.account);
      update.Sql(", FA_D_Lieferantennr_Kunde = ").Value(data.supplier).Sql(", FA_D_FIBUKONTO0 = ").Value(data.account0);
      update.Sql(", FA_D_BRANCHE = ").Value(data.branch).Sql(", FA_D_Tourennummer = ").Value(data.tour);
      update.Sql(" where FA_D_KUNDENNUMMER");
      update.In(Chunk(customers, first));
      sql_tempdatei.SetProperty("sqlexec", update.c_str());
    }
}

// Each customer's record into the orders of that number; a number without record is skipped.
void CompleteOrders(const std::vector<std::int64_t>& customers) {
  const std::map<std::int64_t, CustomerData> found = ReadCustomers(customers);
  std::map<CustomerData, std::vector<std::int64_t>> byData;
  const auto& gauge = fa_kartei.gauge1;
  for (std::size_t i = 0; i < customers.size(); ++i) {
    v_schleifenzaehler = static_cast<int>(i);
    // The gauge moves by hundreds: a step of it costs more than a customer.
    if ((i + 1) % 100 == 0 || i + 1 == customers.size()) gauge.SetIntProperty("progress", static_cast<int>(i + 1));
    const auto it = found.find(customers[i]);
    if (it != found.end()) byData[it->second].push_back(customers[i]);
  }
  if (!customers.empty()) Kunden_Satz["ku_d_nummer"].SetFloat(static_cast<double>(customers.back()));
  UpdateOrders(byData);
}

// The values an order gives its positions; no entry date leaves theirs.
struct OrderData {
  std::string branch;
  double second = 0;
  std::optional<std::string> entered;
  auto operator<=>(const OrderData&) const = default;
};

// The orders' data into their positions, one statement for the orders of equal data.
void UpdatePositions(const std::map<std::int64_t, OrderData>& orders) {
  std::map<OrderData, std::vector<std::int64_t>> byData;
  for (const auto& [number, data] : orders) byData[data].push_back(number);
  SQL_UpdateDatei.SetBoolProperty("active", false);
  SQL_UpdateDatei.SetProperty("databasename", RovazadPOS_Datei.Property("databasename"));
  for (const auto& [data, numbers] : byData)
    for (std::size_t first = 0; first < numbers.size(); first += kPerStatement) {
      sql::Statement update("Update FA_POS set FA_D_POSBRANCHE = ");
      update.Value(data.branch).Sql(", FA_D_POSVertreterNr2 = ").Value(data.second);
      if (data.entered) update.Sql(", FA_D_POSERFASSTAM = ").Value(*data.entered);
      update.Sql(" where FA_D_POSAUFTRAGSNUMMER");
      update.In(Chunk(numbers, first));
      SQL_UpdateDatei.SetProperty("sqlexec", update.c_str());
    }
}

// Each order's branch, second representative and (when it has one) entry date into its
// positions; an order number twice gives its positions the values of its last row, as a
// statement a row would.
void CompletePositions() {
  SQL_Selektdatei.SetBoolProperty("active", false);
  SQL_Selektdatei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  SQL_Selektdatei.SetProperty("sqlselect",
                              "Select FA_D_NUMMER, FA_D_BRANCHE, FA_D_ERFASSTAM, FA_D_VertreterNr2 from FA_DATEI");
  std::map<std::int64_t, OrderData> orders;
  int count = 0;
  SQL_Selektdatei.Order("Erster");
  while (!SQL_Selektdatei.BoolProperty("eof")) {
    ++count;
    const auto number = static_cast<std::int64_t>(ColumnValue(SQL_Selektdatei, "FA_D_NUMMER"));
    OrderData& data = orders[number];
    data.branch = Column(SQL_Selektdatei, "FA_D_BRANCHE");
    data.second = ColumnValue(SQL_Selektdatei, "FA_D_VertreterNr2");
    const std::string entered = Column(SQL_Selektdatei, "FA_D_ERFASSTAM");
    data.entered = entered.empty() ? std::nullopt : std::optional<std::string>(entered);
    kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(
        ("verarbeitete Positionen: " + std::to_string(count) + "  -> " + rovazad::Number(number)).c_str());
    SQL_Selektdatei.Order("Nächster");
  }
  UpdatePositions(orders);
}

void BranchCompletion() {
  Call(fa_erlaubt);
  if (!v_erlaubt) return;
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", "mdWarnung");
  Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  Haupt_Dialog1.SetCaption(
      "Dieser Programmteil überträgt in alle Aufträge die in der Kundendatei bei dem jeweiligen Kunden stehendene "
      "aktuellen Branchen, Tourennummern, Umsatzsteueridentnummer, Fibukonten und ihre Lieferantennummer beim "
      "Kunden. Der Vorgang kann unter Umständen längere Zeit in Anspruch nehmen. Er kann beliebig oft ausgeführt "
      "werden, möchten Sie nun die Daten nachtragen/aktualisieren lassen ?");
  Haupt_Dialog1.Order("StarteDialog");
  if (!SameText(Haupt_Dialog1.Property("messagereturn"), "daJa")) return;
  Call(gl_opendatabase);
  {
    // The card's controls would follow every order and customer the passes set into the head.
    const Detached detached;
    Notice(" Erstelle Kundennummernliste, bitte warten.... ");
    const std::vector<std::int64_t> customers = DistinctCustomers();
    Notice(" Branchennachtrag in Aufträge läuft, bitte warten.... ");
    fa_kartei.gauge1.SetIntProperty("maxvalue", static_cast<int>(customers.size()));
    fa_kartei.gauge1.SetIntProperty("progress", 0);
    fa_kartei.gauge1.SetVisible(true);
    const std::string orders = Text(Rovazad_Datei.Property("databasename"));
    // One transaction per pass: a failure leaves the pass undone, not half done.
    kvlib::InTransaction(orders, [&] { CompleteOrders(customers); });
    sql_tempdatei.SetBoolProperty("active", false);
    fa_kartei.gauge1.SetVisible(false);
    Notice(" verarbeite Auftragspositionen, bitte warten.... ");
    kvlib::InTransaction(Text(RovazadPOS_Datei.Property("databasename")), [&] { CompletePositions(); });
    RovazadPOS_Datei.SetBoolProperty("active", false);
    RovazadPOS_Datei.SetBoolProperty("active", true);
    SQL_UpdateDatei.SetBoolProperty("active", false);
    SQL_Selektdatei.SetBoolProperty("active", false);
    NoticeOff();
    fa_kartei.gauge1.SetVisible(false);
  }
  // The card would show the last order's fields under the last customer's data.
  Call(fa_neuesblatt);
}

}  // namespace document_exports

KV_ON(fa_kartei, fa_ml_rechnungsexport, Klick) {
  document_exports::InvoiceExport();
  return 0;
}

KV_ON(fa_kartei, fa_ml_ups_adressexport, Klick) {
  document_exports::UpsExport();
  return 0;
}

KV_ON(fa_kartei, fa_ml_zorimportklick, Klick) {
  document_exports::ImportReview();
  return 0;
}

KV_ON(fa_kartei, fa_ml_branchennachtrag, Klick) {
  document_exports::BranchCompletion();
  return 0;
}
