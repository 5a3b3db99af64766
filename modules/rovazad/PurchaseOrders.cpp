// Purchase orders made from a saved order: one for each supplier named in its positions
// (first those whose goods go straight to the customer, then those whose goods go to a
// finisher), then one for each finisher, each under the next number of PROTAB row 4, taken in
// the one transaction that writes its positions, totals and header; the ordered stock
// follows, and the purchase-order program takes over to print them or to show them.
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/Chain.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Protab.h"
#include "library/ProtabRow.h"
#include "library/Transaction.h"
#include "library/document/DocumentRules.h"
#include "library/stock/StockProcedures.h"
#include "library/totals/OfferTotals.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

KV_EXTERN_PROCEDURE(fa_be_neuanlage);
KV_EXTERN_PROCEDURE(fa_be_neuanlage_veredler);
KV_EXTERN_PROCEDURE(fa_be_bedingungen);

namespace purchase {

// The purchase-order area's row of PROTAB and the row of the purchase currencies.
constexpr int kPurchaseRow = 4;
constexpr int kPurchaseCurrencyRow = 90;
// A supplier or finisher number that puts a position into every purchase order of its pass.
constexpr int kEveryOrder = -999;

const Record& Head = Rovazad_Satz;
const Record& Pos = RovazadPOS_Satz;
const Record& Order = Bestell_Satz;
const Record& OrderPos = BestellPOS_Satz;
const Record& Supplier = Lieferanten_Satz;

std::string HeadText(const char* field) { return Text(Head[field].Text()); }
std::string OrderText(const char* field) { return Text(Order[field].Text()); }

void Notice(const std::string& text) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text.c_str());
  Call(gl_na_fenster_zeigen);
}
void NoticeOff() { kvlib::GL_NA_Fenster.SetVisible(false); }

// The texts by language: German, English, French, Dutch; any other language is German.
using Texts = std::array<const char*, 4>;
int LanguageIndex(const std::string& language) {
  if (language == "Englisch") return 1;
  if (language == "Französisch") return 2;
  if (language == "Niederlande") return 3;
  return 0;
}

constexpr Texts kDeliveryStandard = {
    "Auftragsbestätigung und Rechnung an uns, Lieferung streng neutral an obige Adresse.",
    "Order confirmation and invoice to our address, delivery strict neutral to obove mentioned address.",
    "La confirmation et la facture à notre adresse, la livraison rigoureux neutre à l'adresse susidite.",
    "Orderbevestiging, Rekening aan ons Levering strikt blanco aan adress boven."};
constexpr Texts kDeliveryToUs = {
    "Auftragsbestätigung, Rechnung und Lieferung an obige Adresse.",
    "Order confirmation, invoice and delivery to obove mentioned address.",
    "La lettre de confirmation, la facture et la livraison à l'adresse susidite.",
    "Orderbevestiging, Rekening aan ons Levering aan adress boven."};
constexpr const char* kDeliveryToUsFinisherEnglish = "Order confirmation, invoice and delivery to obove mentioned address";
constexpr Texts kDeliveryCommission = {
    "Auftragsbestätigung, Rechnung und Lieferung an unsere Adresse.",
    "Order confirmation, invoice and delivery to our address.",
    "La lettre de confirmation, la facture et la livraison à notre adresse.",
    "Orderbevestiging, Rekening aan ons Levering aan ons adress."};
constexpr Texts kReferenceSupplier = {"Unsere Bestellung ", "Our Order ", "Notre ordre ", "Onze bestelling "};
constexpr Texts kReferenceSupplierCommission = {"Unsere Bestellung, Kommission ", "Our order, comm. ",
                                                "Notre ordre comm. ", "Onze bestelling, commissie "};
constexpr Texts kReferenceFinisher = {"Sie werden zur Veredlung folgende Artikel erhalten: ",
                                      "You will get the folloing articles for refinement: ",
                                      "Vous recevrez les articles suivants pour l'ennoblissement: ",
                                      "U zult om te veredelen volgend Artikel krygen:"};
constexpr Texts kReferenceFinisherCommission = {
    "Sie werden zur Veredlung folgende Artikel erhalten, Kommission ",
    "You will get the folloing articles for refinement, comm. ",
    "Vous recevrez les articles suivants pour l'ennoblissement, comm. ",
    "U zult om te veredelen volgend Artikel krygen:, commissie "};
constexpr Texts kGoodsToFinisher = {"Sie erhalten zur Veredlung folgende Artikel: ",
                                    "You get the folloing articles for refinement: ",
                                    "Vous recevez les articles suivants pour l'ennoblissement: ",
                                    "U krygt om te veredelen volgend Artikel krygen:"};
constexpr Texts kTermsFiles = {"BE-ZAL-D.TAB", "BE-ZAL-E.TAB", "BE-ZAL-F.TAB", "BE-ZAL-N.TAB"};

// The order's reference line turned from charging into delivering.
std::string DeliveringReference(const std::string& line) {
  struct Opening {
    const char* from;
    const char* to;
  };
  constexpr Opening kOpenings[] = {{"We charge", "We deliver"},         {"Wir berechnen Ihnen", "Wir liefern Ihnen"},
                                   {"Nous chargeons", "Nous livrons"},   {"Wir bestätigen Ihnen", "Wir liefern Ihnen"},
                                   {"We confirm", "We deliver"},         {"Nous confirmons", "Nous livrons"}};
  std::string text = line;
  for (const Opening& o : kOpenings) {
    const std::string from = o.from;
    if (text.compare(0, from.size(), from) == 0) text = o.to + text.substr(from.size(), 150);
  }
  return text;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

// Which purchase orders a run writes.
enum class Pass { WithoutFinisher, WithFinisher, Finisher };

// The supplier row of that number into Lieferanten_Satz, which is emptied first: a number
// without a row leaves the supplier fields empty rather than the previous supplier's.
void ReadSupplier(int number) {
  Supplier.Order("LöscheFeldInhalte");
  Supplier["li_d_nummer"].SetInt(number);
  Lieferanten_Datei.SetIndexName("LI_D_NUMMER");
  Lieferanten_Datei.Order("FindePassenden Lieferanten_Satz");
  Lieferanten_Datei.SetProperty("field", "LI_D_NUMMER");
  if (!Lieferanten_Datei.BoolProperty("eof") && static_cast<int>(Lieferanten_Datei.FloatProperty("fieldvalue")) == number)
    Lieferanten_Datei.Order("Lesein Lieferanten_Satz");
  else
    Supplier["li_d_nummer"].SetInt(number);
}

void CopyField(const char* from, const char* to) { SetCharField(to, GetCharField(from)); }

void SupplierIntoHeader(int number, Pass pass) {
  Order["be_d_lieferantennummer"].SetInt(number);
  for (const char* field : {"suchkode", "name", "abteilung", "strasse", "plz", "ort", "plzpostfach", "postfachnr",
                            "identnr", "telefax"})
    CopyField(("li_d_" + std::string(field)).c_str(), ("be_d_" + std::string(field)).c_str());
  CopyField("li_d_ansprechpartner1", "be_d_zuhaenden");
  if (pass != Pass::Finisher) CopyField("li_d_email", "be_d_email");
  CopyField("li_d_zahlungsbedingungen", "be_d_zahlungsbedingungen");
  CopyField("li_d_kundennummer", "be_d_lieferantkundennr");
  Order["be_d_rabatt"].SetFloat(Supplier["li_d_rabatt"].Float());
  Order["be_d_aberhalten"].SetText("Nein");
  CopyField("li_d_mwstjn", "be_d_mwstjn");
  Order["be_d_ausdruckstatus"].SetText("J");
  const std::string language = Text(Supplier["li_d_sprache"].Text());
  Order["be_d_sprache"].SetText(language.empty() ? "Deutsch" : language.c_str());
  const std::string currency = Text(Supplier["li_d_waehrung"].Text());
  Order["be_d_waehrung"].SetText(currency.empty() ? v_landeswaehrung.Get() : currency.c_str());
  const std::string salutation = Text(Supplier["li_d_briefanrede1"].Text());
  Order["be_d_anrede"].SetText(salutation.empty() ? "Sehr geehrte Damen und Herren," : salutation.c_str());
  if (OrderText("be_d_zahlungsbedingungen").empty()) Call(fa_be_bedingungen);
}

// The purchase currency's rate of row 90; a code outside the twelve, and a rate of 0, count 1.
double ReadPurchaseRate(const std::string& currency) {
  const char* field = document::CurrencyRateField(currency);
  if (field == nullptr) return 1;
  kvlib::ProtabVisit visit;
  const double rate = visit.Position(kPurchaseCurrencyRow) ? visit.Value(field) : 0;
  return rate == 0 ? 1 : rate;
}

// The rates read during a run of fa_bestellungen, by currency: row 90 is read once per
// currency rather than once per purchase order.
std::optional<std::map<std::string, double>> g_runRates;

double PurchaseRate(const std::string& currency) {
  if (!g_runRates) return ReadPurchaseRate(currency);
  const auto known = g_runRates->find(currency);
  if (known != g_runRates->end()) return known->second;
  const double rate = ReadPurchaseRate(currency);
  g_runRates->emplace(currency, rate);
  return rate;
}

// The payment terms of the terms files read during a run of fa_bestellungen, by file: each
// file is read once per run rather than once per purchase order of a supplier without terms;
// none for a file that is missing or empty.
std::optional<std::map<std::string, std::optional<std::string>>> g_runTerms;

// The first line of the terms file, none for a file missing or empty.
std::optional<std::string> ReadTerms(const std::string& file) {
  if (!kvlib::FileExists(file)) return std::nullopt;
  V_SQLMemo.Order(("LadeDatei " + file).c_str());
  if (V_SQLMemo.IntProperty("itemcount") < 1) return std::nullopt;
  V_SQLMemo.SetIntProperty("itemindex", 0);
  return Text(V_SQLMemo.Property("item"));
}

std::optional<std::string> Terms(const std::string& file) {
  if (!g_runTerms) return ReadTerms(file);
  const auto known = g_runTerms->find(file);
  if (known != g_runTerms->end()) return known->second;
  return g_runTerms->emplace(file, ReadTerms(file)).first->second;
}

bool Exists(int number) {
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Bestell_Datei.Property("databasename"));
  sql::Statement select("Select BE_D_NUMMER from BE_DATEI Where BE_D_NUMMER= ");
  select.Value(number);
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  const bool exists = !SQL_Suchdatei.BoolProperty("eof");
  SQL_Suchdatei.SetBoolProperty("active", false);
  return exists;
}

// The VAT rates of row 4 read during a run of fa_bestellungen: the row is read once per run,
// as row 90 is, not once more beside each purchase order's counter.
std::optional<std::array<double, 2>> g_runRowRates;

// The VAT rates of row 4, or none after the message that there is no row 4 to number the
// purchase order by.
std::optional<std::array<double, 2>> PurchaseRowRates() {
  if (g_runRowRates) return g_runRowRates;
  kvlib::ProtabVisit visit;
  if (!visit.Position(kPurchaseRow)) {
    kvlib::Message("Die Programm-Steuerdatei enthält keinen Bestellzähler (Zeile 4), daher können keine "
                   "Bestellungen erstellt werden....");
    return std::nullopt;
  }
  const std::array<double, 2> rates{visit.Value("PROTAB_ZAHL1"), visit.Value("PROTAB_ZAHL2")};
  if (g_runRates) g_runRowRates = rates;
  return rates;
}

// The next purchase-order number, taken as the first step of the purchase order's
// transaction.
int TakeNumber() {
  const Protab protab(PROTAB_Datei, Protab_Satz, SQL_Datei, SQL_Query, kvsystem);
  return protab.NextNumberInTransaction(kPurchaseRow);
}

// What the positions of one purchase order leave for its header.
struct Taken {
  int count = 0;
  int finisher = 0;  // the finisher the supplier's goods go to (the last position naming one)
  int week = 0;      // the earliest position week above 0
  std::string shortContent;
};

double Rounded(double value) { return rovazad::Cents(value); }

// What a purchase order takes of one order position, read once from the position file.
struct Source {
  int supplier = 0;  // as the walk saw them, before a pass sets one aside
  int finisher = 0;
  int quantity = 0;
  std::string unit;
  std::string article;
  double cost = 0, cost2 = 0, price = 0;
  int week = 0;
  // The texts copied as they are, in kCopiedTexts' order.
  std::array<std::string, 7> copied;
  std::string text, purchaseText;
};

constexpr std::array<const char*, 7> kCopiedTexts = {"pospreisgruppe", "posprovisionprozente", "poslieferschein",
                                                     "posartnrlieferant", "poskw", "posveredler", "posmwst"};
constexpr std::size_t kWeekText = 4;
constexpr std::size_t kVatText = 6;

// The position the file stands on, its fields read from the file itself: a read of the whole
// row into RovazadPOS_Satz converts its forty fields for the twenty taken here.
// The copied fields' column names in the order's position file, made once.
const std::array<std::string, kCopiedTexts.size()>& CopiedColumns() {
  static const std::array<std::string, kCopiedTexts.size()> kColumns = [] {
    std::array<std::string, kCopiedTexts.size()> columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      columns[i] = "FA_D_" + std::string(kCopiedTexts[i]);
      for (char& c : columns[i]) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return columns;
  }();
  return kColumns;
}

Source ReadSource(kv4::Component* positions, int supplier, int finisher) {
  const std::array<std::string, kCopiedTexts.size()>& columns = CopiedColumns();
  const auto text = [&](const char* column) {
    SetProperty("field", positions, column);
    return Text(GetProperty("fieldtext", positions));
  };
  const auto value = [&](const char* column) {
    SetProperty("field", positions, column);
    return GetFloatProperty("fieldvalue", positions);
  };
  Source s;
  s.supplier = supplier;
  s.finisher = finisher;
  s.quantity = static_cast<int>(std::trunc(value("FA_D_POSSTUECKZAHL")));
  s.article = text("FA_D_POSARTIKELNUMMER");
  s.cost = value("FA_D_POSEKPREIS");
  s.cost2 = value("FA_D_POSEKPREIS2");
  s.price = value("FA_D_POSPREIS");
  for (std::size_t i = 0; i < kCopiedTexts.size(); ++i) {
    s.copied[i] = text(columns[i].c_str());
    // Of the numbers among them only the week is taken as a number.
    if (i == kWeekText) s.week = static_cast<int>(std::trunc(GetFloatProperty("fieldvalue", positions)));
  }
  s.unit = s.copied[0];
  s.text = text("FA_D_POSBEZEICHNUNG");
  s.purchaseText = text("FA_D_POSBEBEZEICHNUNG");
  return s;
}

// The text of a VAT field set to 0, as the position record gives it.
std::string NoVatText() {
  Pos["fa_d_posmwst"].SetInt(0);
  return Text(GetCharField("fa_d_posmwst"));
}

// What every position of one purchase order takes of its header: the header stands while its
// positions are written, so it is read once, before the first of them.
struct HeaderValues {
  bool noVat = false;
  std::string noVatText;  // the VAT text of a position without VAT
  double discount = 0;    // the header's discount, rounded
  double rate = 0;
  bool converted = false;  // the order's currency is not the purchase order's
  std::string date, postcode;
  int kind = 0, group = 0;
  std::string mark;
};

HeaderValues ReadHeaderValues() {
  HeaderValues h;
  h.noVat = OrderText("be_d_mwstjn") == "N";
  if (h.noVat) h.noVatText = NoVatText();
  h.discount = Rounded(Order["be_d_rabatt"].Float());
  h.rate = Order["be_d_waehrungskurs"].Float();
  h.converted = HeadText("fa_d_waehrung") != OrderText("be_d_waehrung");
  h.date = Text(v_systemdatum.Get());
  h.postcode = OrderText("be_d_plz");
  h.kind = Order["be_d_formularnr"].Int();
  h.group = Order["be_d_formulargruppe"].Int();
  h.mark = Text(v_poszeichen.Get());
  return h;
}

// What a position leaves for its purchase order's header: the finisher its goods go to, the
// earliest week and the short content.
void TakeFrom(const Source& s, int supplier, Pass pass, Taken& taken) {
  const int week = s.week;
  const bool earlier = week > 0 && (taken.week == 0 || week < taken.week);
  if (pass == Pass::Finisher) {
    if (s.supplier == 0 && earlier) taken.week = week;
  } else {
    if (s.finisher > 0) taken.finisher = s.finisher;
    if (earlier) taken.week = week;
  }
  const int own = pass == Pass::Finisher ? s.finisher : s.supplier;
  if (own == supplier && taken.shortContent.empty()) taken.shortContent = FirstLine(s.text);
}

// The order position as purchase-order position taken.count.
void WritePosition(const Source& s, const HeaderValues& h, int number, int supplier, Pass pass, Taken& taken) {
  const std::string& vat = h.noVat ? h.noVatText : s.copied[kVatText];
  const int quantity = s.quantity;
  const double priced = document::PricedQuantity(quantity, s.unit);
  const int posSupplier = s.supplier;
  const int n = ++taken.count;
  OrderPos.Order("LöscheFeldInhalte");
  OrderPos["be_d_posnummer"].SetInt(n);
  const std::string key = document::PositionKey(number, n, h.mark).value_or("");
  OrderPos["be_d_posschluessel"].SetText(key.c_str());
  OrderPos["be_d_posauftragsnummer"].SetInt(number);
  OrderPos["be_d_poslieferantennummer"].SetInt(supplier);
  SetCharField("be_d_posartikelnummer", s.article.c_str());
  OrderPos["be_d_posstueckzahl"].SetInt(quantity);
  if (quantity == 0) kvsystem.Order("NULL BE_D_POSSTUECKZAHL");
  OrderPos["be_d_pospreis"].SetFloat(s.cost);
  OrderPos["be_d_pospreis2"].SetFloat(s.cost2);
  OrderPos["be_d_posvkpreis"].SetFloat(s.price);
  // The copied fields' names in the purchase-order position, made once.
  static const std::array<std::string, kCopiedTexts.size()> kFields = [] {
    std::array<std::string, kCopiedTexts.size()> fields;
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = "be_d_" + std::string(kCopiedTexts[i]);
    return fields;
  }();
  for (std::size_t i = 0; i < kCopiedTexts.size(); ++i)
    SetCharField(kFields[i].c_str(), i == kVatText ? vat.c_str() : s.copied[i].c_str());
  const double discount = h.discount;
  OrderPos["be_d_posrabatt"].SetFloat(discount);
  OrderPos["be_d_poswaehrungskurs"].SetFloat(h.rate);
  const auto sum = [&] { return priced * OrderPos["be_d_pospreis"].Float() * (100 - discount) / 100; };
  OrderPos["be_d_possumme"].SetFloat(sum());
  if (h.converted) {
    v_num1 = 0.0;
    v_num2 = 0.0;
    v_alpha1 = Head["fa_d_waehrung"].Text();
    v_alpha2 = Order["be_d_waehrung"].Text();
    Call(gl_waehrungsfaktor);
    const double from = v_num1.Get(), to = v_num2.Get();
    OrderPos["be_d_pospreis"].SetFloat(Rounded(OrderPos["be_d_pospreis"].Float() * from / to));
    OrderPos["be_d_posvkpreis"].SetFloat(Rounded(OrderPos["be_d_posvkpreis"].Float() * from / to));
    OrderPos["be_d_possumme"].SetFloat(sum());
  }
  if (pass == Pass::Finisher && posSupplier != 0) {
    // Goods a supplier sends: the finisher sees them without prices.
    for (const char* field : {"be_d_pospreis", "be_d_posvkpreis", "be_d_posprovisionprozente", "be_d_posrabatt",
                              "be_d_possumme"})
      OrderPos[field].SetFloat(0);
    for (const char* field : {"be_d_posartikelnummer", "be_d_posartnrlieferant"})
      OrderPos[field].SetText((Text(OrderPos[field].Text()) + ".").c_str());
  }
  TakeFrom(s, supplier, pass, taken);
  if (!s.purchaseText.empty()) {
    OrderPos["be_d_posbezeichnung"].SetText(s.purchaseText.c_str());
    OrderPos["be_d_posfabezeichnung"].SetText(s.text.c_str());
  } else {
    OrderPos["be_d_posbezeichnung"].SetText(s.text.c_str());
  }
  // The header values the totals copy into every position, as they will stand then: a row
  // that holds them already is not written a second time.
  OrderPos["be_d_posdatum"].SetText(h.date.c_str());
  OrderPos["be_d_posplz"].SetText(h.postcode.c_str());
  OrderPos["be_d_posformularnummer"].SetInt(h.kind);
  OrderPos["be_d_posformulargruppe"].SetInt(h.group);
  BestellPOS_Datei.Order("SchreibeNeuAus BestellPos_Satz");
  kvmod::totals::WrittenPurchasePositions::NoteWritten();
}

// The positions' rows from the file standing on the first of them, in the file's order: those
// that name a supplier or finisher, read further only where a purchase order can take them.
std::vector<Source> ReadPositions(kv4::Component* positions) {
  std::vector<Source> sources;
  const auto whole = [&](const char* field) {
    SetProperty("field", positions, field);
    return static_cast<int>(std::trunc(GetFloatProperty("fieldvalue", positions)));
  };
  const auto named = [](int n) { return n > 0 || n == kEveryOrder; };
  while (GetBoolProperty("eof", positions) != 1) {
    const int supplier = whole("FA_D_POSLIEFERANT");
    const int finisher = whole("FA_D_POSVEREDLER");
    if (named(supplier) || named(finisher)) sources.push_back(ReadSource(positions, supplier, finisher));
    SetProperty("order", positions, "Nächster");
  }
  return sources;
}

// The order's positions that name a supplier or finisher, in their order: one walk. On the
// tables a query of the columns taken, in the order of the position file's walk (by the
// order's number, then as stored): the file's rows bring their forty columns each.
std::vector<Source> WalkPositions() {
  if (rovazad::NoSql()) {
    sql::Statement select("Select FA_D_POSLIEFERANT, FA_D_POSVEREDLER, FA_D_POSSTUECKZAHL, FA_D_POSARTIKELNUMMER, "
                          "FA_D_POSEKPREIS, FA_D_POSEKPREIS2, FA_D_POSPREIS, FA_D_POSBEZEICHNUNG, "
                          "FA_D_POSBEBEZEICHNUNG");
    for (const std::string& column : CopiedColumns()) select.Sql(", ").Name(column);
    select.Sql(" from FA_POS Where FA_D_POSAUFTRAGSNUMMER = ").Value(Head["fa_d_nummer"].Int());
    select.Sql(" order by FA_D_POSAUFTRAGSNUMMER ASC, rowid ASC");
    SQL_Suchdatei.SetBoolProperty("active", false);
    SQL_Suchdatei.SetProperty("databasename", RovazadPOS_Datei.Property("databasename"));
    SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
    std::vector<Source> sources = ReadPositions(SQL_Suchdatei);
    SQL_Suchdatei.SetBoolProperty("active", false);
    return sources;
  }
  Call(fa_database_posbereich);
  kv4::Component* positions = GetCompPointer(v_datendatei.Get());
  SetProperty("order", positions, "Erster");
  return ReadPositions(positions);
}

// The positions of the run of fa_bestellungen, walked once for its work lists and purchase
// orders (a pass writes purchase orders, never the order's positions); outside a run each
// purchase order walks them itself. Likewise the supplier orders of a run whose articles'
// ordered stock is recounted once, after the last of them.
std::optional<std::vector<Source>> g_runPositions;
std::vector<std::int64_t> g_runRecount;
bool g_inRun = false;

struct RunScope {
  RunScope() {
    g_runPositions.reset();
    g_runRates.emplace();
    g_runTerms.emplace();
    g_runRowRates.reset();
    g_runRecount.clear();
    g_inRun = true;
  }
  ~RunScope() {
    g_runPositions.reset();
    g_runRates.reset();
    g_runTerms.reset();
    g_runRowRates.reset();
    g_runRecount.clear();
    g_inRun = false;
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;
};

const std::vector<Source>& OrderPositions() {
  if (!g_inRun || !g_runPositions) g_runPositions = WalkPositions();
  return *g_runPositions;
}

// Every order position of the pass that names this supplier (finisher) or every one.
Taken WritePositions(int number, int supplier, Pass pass) {
  Taken taken;
  const std::vector<Source>& sources = OrderPositions();
  std::optional<HeaderValues> header;
  for (const Source& s : sources) {
    int posSupplier = s.supplier;
    if (pass == Pass::WithoutFinisher && s.finisher > 0) posSupplier = 0;
    if (pass == Pass::WithFinisher && s.finisher < 1) posSupplier = 0;
    const int own = pass == Pass::Finisher ? s.finisher : posSupplier;
    if (own != supplier && own != kEveryOrder) continue;
    if (!header) header = ReadHeaderValues();
    WritePosition(s, *header, number, supplier, pass, taken);
  }
  return taken;
}

// The delivery address of the purchase order.
void DeliverTo(const char* name, const char* department, const char* attention, const char* street,
               const char* postcode, const char* town) {
  Order["be_d_versandname"].SetText(name);
  Order["be_d_versandabteilung"].SetText(department);
  Order["be_d_versandzuhaenden"].SetText(attention);
  Order["be_d_versandstrasse"].SetText(street);
  Order["be_d_versandplz"].SetText(postcode);
  Order["be_d_versandort"].SetText(town);
}
void DeliverToFields(const char* prefix, const char* attention) {
  const std::string p = prefix;
  const std::string name = Text(GetCharField((p + "name").c_str())), department = Text(GetCharField((p + "abteilung").c_str())),
                    att = Text(GetCharField((p + attention).c_str())), street = Text(GetCharField((p + "strasse").c_str())),
                    postcode = Text(GetCharField((p + "plz").c_str())), town = Text(GetCharField((p + "ort").c_str()));
  DeliverTo(name.c_str(), department.c_str(), att.c_str(), street.c_str(), postcode.c_str(), town.c_str());
}

// The header after the positions, each later step over the earlier ones.
void CompleteHeader(const Taken& taken, Pass pass, bool commission, bool customerLeftOut, bool weekEarlier) {
  const int language = LanguageIndex(OrderText("be_d_sprache"));
  Order["be_d_maxpositionen"].SetInt(taken.count);
  Order["be_d_ltzaenderung"].SetText(v_systemdatum.Get());
  Order["be_d_datum"].SetText(v_systemdatum.Get());
  Order["be_d_erfasstam"].SetText(kvsystem.Property("datetime"));
  Order["be_d_sachbearbeiter"].SetText(v_userzeichen.Get());
  Order["be_d_kurzinhalt"].SetText(taken.shortContent.c_str());
  Call(gm_be_summe);
  Order["be_d_faauftragvom"].SetText(DeliveringReference(HeadText("fa_d_auftragvom")).c_str());
  Order["be_d_kundenauftragsnr"].SetInt(Head["fa_d_nummer"].Int());
  CopyField("fa_d_fixtermin", "be_d_fixtermin");
  int week = static_cast<int>(std::trunc(Head["fa_d_kw"].Float()));
  if (taken.week > 0) week = taken.week;
  if (weekEarlier && Head["fa_d_kw"].Float() > 2) week -= 1;
  Order["be_d_kw"].SetInt(week);
  const std::string channel = Text(fa_kartei.fa_rg_druckart.Property("item"));
  Order["be_d_brieffax"].SetText(channel.empty() || OrderText("be_d_telefax").empty() ? "Brief" : channel.c_str());
  const int kind = Head["fa_d_formularnr"].Int();
  const bool toUs = kind >= 14 && kind <= 16;
  Order["be_d_formulartyp"].SetText(toUs ? "Bestellung" : "Bestellung + Kundenlieferschein");
  const char* terms = toUs ? kDeliveryToUs[language] : kDeliveryStandard[language];
  if (toUs && pass == Pass::Finisher && language == 1) terms = kDeliveryToUsFinisherEnglish;
  Order["be_d_versandbedingungen"].SetText(terms);
  CopyField("fa_d_suchkode", "be_d_kusuchkode");
  Order["be_d_kundennummer"].SetInt(Head["fa_d_kundennummer"].Int());
  CopyField("fa_d_sprache", "be_d_kusprache");
  if (!HeadText("fa_d_versandname").empty()) DeliverToFields("fa_d_versand", "zuhaenden");
  else DeliverToFields("fa_d_", "zuhaenden");
  const bool finisherOrder = pass == Pass::Finisher;
  Order["be_d_auftragvom"].SetText(finisherOrder ? kReferenceFinisher[language] : kReferenceSupplier[language]);
  if (commission) {
    Order["be_d_formulartyp"].SetText("Bestellung");
    Order["be_d_versandbedingungen"].SetText(kDeliveryCommission[language]);
    DeliverTo("", "", "", "", "", "");
    if (!customerLeftOut) {
      const std::string line = std::string(finisherOrder ? kReferenceFinisherCommission[language]
                                                         : kReferenceSupplierCommission[language]) +
                               HeadText("fa_d_name") + " " + rovazad::Number(Head["fa_d_nummer"].Int());
      Order["be_d_auftragvom"].SetText(line.c_str());
    }
  }
  if (!finisherOrder && taken.finisher > 0) {
    ReadSupplier(taken.finisher);
    DeliverToFields("li_d_", "ansprechpartner1");
    Order["be_d_formulartyp"].SetText("Bestellung + Kundenlieferschein");
    Order["be_d_faauftragvom"].SetText(kGoodsToFinisher[language]);
    Order["be_d_versandbedingungen"].SetText(kDeliveryStandard[language]);
  }
  const bool plain = OrderText("be_d_formulartyp") == "Bestellung";
  Order["be_d_formularnr"].SetInt(plain ? 1 : 2);
  Order["be_d_formulargruppe"].SetInt(1);
}

// One purchase order of the supplier (finisher) in st_d_indexzahl.
void WriteOne(Pass pass) {
  const bool customerLeftOut = rovazad::Letter(14);
  const bool weekEarlier = rovazad::Letter(29);
  const bool commission = fa_kartei.fa_rg_bestellungen.IntProperty("itemindex") == 2;
  v_alpha5 = commission ? "Kommission" : "";
  OrderPos.Order("LöscheFeldInhalte");
  Order.Order("LöscheFeldInhalte");
  const int supplier = Statistik_Satz["st_d_indexzahl"].Int();
  ReadSupplier(supplier);
  SupplierIntoHeader(supplier, pass);
  Order["be_d_waehrungskurs"].SetFloat(PurchaseRate(OrderText("be_d_waehrung")));
  const std::optional<std::array<double, 2>> rates = PurchaseRowRates();
  if (!rates) {
    v_alpha5 = "ABBRUCH";
    return;
  }
  // Counter, positions and header stand or fall together; a number taken already is refused
  // once the counter's step is committed, so that it is gone.
  int refused = 0;
  const std::vector<std::string> aliases = {Text(PROTAB_Datei.Property("databasename")),
                                            Text(BestellPOS_Datei.Property("databasename"))};
  kvlib::InTransactions(aliases, [&] {
    const int number = TakeNumber();
    if (Exists(number)) {
      refused = number;
      return;
    }
    Order["be_d_mwst1"].SetFloat((*rates)[0]);
    Order["be_d_mwst2"].SetFloat((*rates)[1]);
    Order["be_d_nummer"].SetInt(number);
    if (OrderText("be_d_mwstjn") == "N")
      for (const char* vat : {"be_d_mwst1", "be_d_mwst2", "be_d_mwst3"}) Order[vat].SetFloat(0);
    Order["be_d_formularnr"].SetInt(1);
    Order["be_d_formulargruppe"].SetInt(1);
    // The header's totals take the positions as they are written here.
    const kvmod::totals::WrittenPurchasePositions written(number);
    const Taken taken = WritePositions(number, supplier, pass);
    Pos.Order("BedienelementeAnschalten");
    CompleteHeader(taken, pass, commission, customerLeftOut, weekEarlier);
    OrderPos.Order("BedienelementeAnschalten");
    Order.Order("BedienelementeAnschalten");
    Bestell_Datei.SetIndexName("BE_D_NUMMER");
    Bestell_Datei.Order("SchreibeNeuAus Bestell_Satz");
    // The articles' ordered stock stands or falls with the purchase order that moves it; in a
    // run the supplier orders' articles are recounted together after the last of them.
    if (pass != Pass::Finisher) {
      if (g_inRun) g_runRecount.push_back(number);
      else Call(be_bestellbestand);
    }
  });
  if (refused != 0) {
    kvlib::Message("Es exsitiert schon eine Bestellung unter der Nummer " + rovazad::Number(refused) +
                   ". Die Speicherung wird daher abgelehnt....  ");
    v_alpha5 = "ABBRUCH";
    return;
  }
  Order.Order("LöscheFeldInhalte");
}

// The work list PR_STATI.db: emptied, each number once, lowest first; the numbers as listed.
// Emptied and filled in one transaction: row by row each write was a commit of its own, a
// wait for the disk per supplier. The list is the workstation's own, so what it holds is
// what was written: it is not read back.
std::set<int> ListNumbers(const std::vector<int>& numbers) {
  const std::set<int> listed(numbers.begin(), numbers.end());
  kvlib::InTransaction(Text(Statistik_Datei.Property("databasename")), [&] {
    Statistik_Datei.DeleteAll();
    // A number named by many positions is written once, not once per position. Appended:
    // in the list just emptied a search by key for the row to overwrite finds none.
    constexpr const char* kAppend = "A";
    for (int n : listed) {
      Statistik_Satz.Order("LöscheFeldInhalte");
      Statistik_Satz["st_d_indexzahl"].SetInt(n);
      Statistik_Datei.Write(Statistik_Satz, kAppend);
    }
  });
  return listed;
}

int PositionsNaming() {
  int total = 0;
  const std::int64_t order = Head["fa_d_nummer"].Int();
  sql::Statement suppliers("Select Count(FA_D_POSLIEFERANT) as VL_Anzahl from FA_POS Where FA_D_POSAUFTRAGSNUMMER= ");
  suppliers.Value(order).Sql(" and FA_D_POSLIEFERANT <> 0");
  sql::Statement finishers("Select Count(FA_D_POSVEREDLER) as VL_Anzahl from FA_POS Where FA_D_POSAUFTRAGSNUMMER= ");
  finishers.Value(order).Sql(" and FA_D_POSVEREDLER <> 0");
  for (const sql::Statement* count : {&suppliers, &finishers}) {
    SQL_Datei.SetBoolProperty("active", false);
    SQL_Datei.SetProperty("databasename", RovazadPOS_Datei.Property("databasename"));
    SQL_Datei.SetProperty("sqlselect", count->c_str());
    total += static_cast<int>(std::atof(Text(SQL_Datei.Property("_vl_anzahl")).c_str()));
    SQL_Datei.SetBoolProperty("active", false);
  }
  return total;
}

// The suppliers (finishers) of one pass, from the order's positions in their order. They come
// from the run's one walk of the positions, which the purchase orders then take their
// positions from: every position naming a supplier or finisher above 0 is among them.
std::vector<int> NumbersOfPass(Pass pass) {
  std::vector<int> numbers;
  for (const Source& s : OrderPositions()) {
    const int supplier = s.supplier, finisher = s.finisher;
    if (pass == Pass::WithoutFinisher && supplier > 0 && finisher < 1) numbers.push_back(supplier);
    if (pass == Pass::WithFinisher && supplier > 0 && finisher > 0) numbers.push_back(supplier);
    if (pass == Pass::Finisher && finisher > 0) numbers.push_back(finisher);
  }
  return numbers;
}

// Every purchase order of the order, earlier ones included, into the work list.
void ListPurchaseOrdersOf(int order) {
  std::vector<int> numbers;
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Bestell_Datei.Property("databasename"));
  sql::Statement select("Select * from BE_DATEI Where BE_D_KUNDENAUFTRAGSNR = ");
  select.Value(order);
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  while (!SQL_Suchdatei.BoolProperty("eof")) {
    SQL_Suchdatei.SetProperty("field", "BE_D_NUMMER");
    numbers.push_back(static_cast<int>(SQL_Suchdatei.FloatProperty("fieldvalue")));
    SQL_Suchdatei.Order("Nächster");
  }
  SQL_Suchdatei.SetBoolProperty("active", false);
  ListNumbers(numbers);
}

// The ordered stock of the run's supplier orders written so far, in one transaction.
void RecountRunStock() {
  if (g_runRecount.empty()) return;
  kvlib::InTransaction(Text(Artikel_Datei.Property("databasename")),
                       [&] { kvlib::stock::RecountOrderedStock(g_runRecount); });
  g_runRecount.clear();
}

bool PrintAtOnce() {
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", "mdInformation");
  Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  Haupt_Dialog1.SetCaption(
      "Wollen Sie die erstellten Bestellungen jetzt ausdrucken oder diese jetzt vorab erst kontrollieren und dann "
      "ausdrucken, bitte wählen Sie jetzt JA=SOFORTDRUCK oder NEIN=BEARBEITEN ?");
  Haupt_Dialog1.Order("StarteDialog");
  return !SameText(Haupt_Dialog1.Property("messagereturn"), "daNein");
}

}  // namespace purchase

using namespace purchase;

KV_PROCEDURE(fa_be_bedingungen) {
  const std::string language = OrderText("be_d_sprache");
  const char* files[] = {"Deutsch", "Englisch", "Französisch", "Niederlande"};
  for (int i = 0; i < 4; ++i) {
    if (language != files[i]) continue;
    const std::optional<std::string> terms = Terms(Text(v_alias.Get()) + kTermsFiles[i]);
    if (!terms) return 0;
    Order["be_d_zahlungsbedingungen"].SetText(terms->c_str());
  }
  return 0;
}

KV_PROCEDURE(fa_be_neuanlage) {
  WriteOne(SameText(v_alpha3, "BESTELLUNG MIT VEREDLER") ? Pass::WithFinisher : Pass::WithoutFinisher);
  return 0;
}

KV_PROCEDURE(fa_be_neuanlage_veredler) {
  WriteOne(Pass::Finisher);
  return 0;
}

KV_PROCEDURE(fa_bestellungen) {
  const RunScope walkOnce;
  V_ArtNr_Memo.Order("leeren");
  const std::string order = rovazad::Number(Head["fa_d_nummer"].Int());
  Notice(" Suche Lieferanten zu Auftrag Nr. " + order + ".... ");
  if (PositionsNaming() == 0) {
    NoticeOff();
    kvlib::Message("Sie haben in den Positionen dieses Auftrages keine Lieferanten/Veredler-Nummer angegeben, daher "
                   "kann ich auch keine automatische Bestellung wie gewünscht generieren. Sie können dies nun "
                   "nachholen, habe aber vorerst 'Bestellungen auf NEIN' gesetzt.");
    fa_kartei.fa_rg_bestellungen.SetIntProperty("itemindex", 0);
    return 0;
  }
  struct Run {
    Pass pass;
    const char* notice;
    const char* word;
  };
  constexpr Run kRuns[] = {{Pass::WithoutFinisher, " Erzeuge Bestellungen (1) zu Auftrag Nr. ", "BESTELLUNG OHNE VEREDLER"},
                           {Pass::WithFinisher, " Erzeuge Bestellungen (2) zu Auftrag Nr. ", "BESTELLUNG MIT VEREDLER"},
                           {Pass::Finisher, " Veredler-Bestellungen zu Auftrag Nr. ", ""}};
  for (const Run& run : kRuns) {
    // The finishers' orders move no ordered stock: the supplier orders' is recounted first.
    if (run.pass == Pass::Finisher) RecountRunStock();
    Notice(run.notice + order + ".... ");
    const std::set<int> numbers = ListNumbers(NumbersOfPass(run.pass));
    v_alpha3 = run.word;
    for (int number : numbers) {
      Statistik_Satz["st_d_indexzahl"].SetInt(number);
      Call(run.pass == Pass::Finisher ? fa_be_neuanlage_veredler : fa_be_neuanlage);
      if (SameText(v_alpha5, "ABBRUCH")) {
        RecountRunStock();
        v_alpha5 = "";
        NoticeOff();
        Call(fa_neuesblatt);
        return 0;
      }
    }
  }
  v_kundenauftragnr = Head["fa_d_nummer"].Int();
  Call(fa_protab_lesen);
  NoticeOff();
  kvsystem.SetProperty("activeform", "FA_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
  if (PrintAtOnce()) {
    ListPurchaseOrdersOf(v_kundenauftragnr.Get());
    v_kundenauftragnr = -9999;
  }
  Head.Order("BedienelementeAbschalten");
  Head.Order("LöscheFeldInhalte");
  Head.Order("BedienelementeAnschalten");
  kvlib::ChainTo("ROVAZAD", "Bestell");
  return 0;
}
