// The stock valuation list, the stock list, the total stock list, the inventory counting list
// and the two bill-of-materials lists over the articles that keep stock. The valuation and
// stock lists value each article at its first purchase or (v_alpha5 "VKLISTE") sales price
// per its price unit and add the rounded values; their article counters are this file's own
// and start at 0 with each run. The bill-of-materials lists fill PR_Feld.db through the block
// readers, one query per article with its number bound. The card's menu entries are at the end.
#include <cmath>
#include <string>

#include "ArticleListSteps.h"
#include "Artikel.h"
#include "StockValueRules.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/lists/ListRun.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

// Each menu entry starts a report model, and the model's procedure selects the articles, sets the
// captions and prints. While the valuation, stock and total stock lists print, their SatzNachfrage
// handlers fill the labels from the current row of Artikel_Satz. Those handlers share global
// state: v_alpha1 holds the last article handled, v_num1 the running total and v_alpha5 the choice
// of price, so all three must be right before printing starts. The bill-of-materials lists work
// the other way round: they collect their rows first and print afterwards.
KV_EXTERN_PROCEDURE(ak_stueckliste_lesen);
KV_EXTERN_PROCEDURE(ak_stueckliste_bestand_lesen);

using namespace kvmod;
namespace sv = artikel::stockvalue;

namespace {

// Handed to SelectArticles by all the lists here, so a change to it changes which articles every
// one of them offers.
constexpr const char* kStockArticles = "(AK_D_LAGERCODE <> 'KEIN Lager')";
constexpr int kStockListSales = 51, kStockListPurchase = 52, kTotalStockList = 53;
constexpr int kValuationSales = 57, kValuationPurchase = 58;

// Kept outside the handlers because a handler runs once per row and the count has to last from one
// row to the next.
int valuationCount = 0;
int stockCount = 0;

// Cuts toward zero, so a stock of 7.9 counts as 7 and one of -2.5 as -2; the lists then value and
// compare whole pieces.
long long RowWhole(const char* field) { return static_cast<long long>(std::trunc(Artikel_Satz[field].Float())); }
std::string RowText(const char* field) { return kvlib::TextOf(Artikel_Satz[field].Text()); }
std::string CountText(long long n) { return std::to_string(n); }
// Asked for the headings and again for each row, so v_alpha5 must keep its value until the report
// has run.
bool SalesValues() { return SameText(v_alpha5, "VKLISTE"); }

// True for a row not handled yet; v_alpha1 takes its number.
bool NewArticle() {
  // Compares with the row before only. A second request for the same row is turned away here,
  // otherwise its value would enter the total twice and the counter would run ahead.
  if (SameText(v_alpha1, Artikel_Satz["ak_d_nummer"].Text())) return false;
  v_alpha1 = Artikel_Satz["ak_d_nummer"].Text();
  return true;
}

// Lets ValueRow serve both value lists. It holds references to the report's controls and is built
// for the one call only.
struct ValueLabels {
  const Control& price;
  const Control& value;
  const Control& total;
  const Control& count;
};

// Price and value of the row at the list's price, the value added (rounded) to v_num1.
void ValueRow(const ValueLabels& labels, long long quantity, int& counter) {
  // A price group "H" price is for 100 pieces: 30 pieces at 250 give 30 * 250 / 100 = 75. The
  // divisor is held as a double, so nothing is lost to whole-number division.
  const double divisor = sv::PriceDivisor(RowText("ak_d_preisgruppe"));
  const char* priceField = SalesValues() ? "ak_d_vkpreis1" : "ak_d_ekpreis1";
  const double price = Artikel_Satz[priceField].Float();
  labels.price.SetCaption(artikel::lists::Rounded(price).c_str());
  labels.value.SetCaption(artikel::lists::Rounded(static_cast<double>(quantity) * price / divisor).c_str());
  // v_rundung still holds the row's value from the Rounded call just above, so no other rounding
  // may come between. Adding the rounded figure keeps the total equal to the sum of the printed
  // values.
  v_num1 = v_num1 + v_rundung;
  labels.total.SetCaption(artikel::lists::Rounded(v_num1).c_str());
  labels.count.SetCaption(("Anzahl: " + CountText(++counter) + " Artikel.").c_str());
}

// The resets come first because the row handler runs during Print and relies on them: an old
// v_alpha1 could suppress the first article, and an old v_num1 would be added to the new total.
void StartValueList(const char* title, sv::ListKind kind, int& counter, const Control& heading, const Control& header,
                    const Control& sum, const Control& info, const Control& report) {
  v_num1 = 0;
  counter = 0;
  v_alpha1 = "";
  // Without a selection nothing is printed, but total, counter and v_alpha1 are already cleared.
  if (!artikel::lists::SelectArticles(title, kStockArticles)) return;
  sum.SetCaption(Cat("Gesamtsumme bisher in ", v_landeswaehrung.Get()));
  heading.SetCaption(sv::Heading(kind, SalesValues()));
  header.SetCaption(sv::ColumnHeader(kind, SalesValues()));
  // Has to run before v_listeninhalt is read for the info line.
  Call(gl_infoueberschrift);
  info.SetCaption(v_listeninhalt.Get());
  kvlib::lists::Print(report.Get(), Artikel_Satz);
}

}  // namespace

KV_PROCEDURE(ak_la_bewertungsliste) {
  const auto& f = AK_LA_Bewertungsliste;
  StartValueList("Selektion f\xFCr Lagerbewertungsliste", sv::ListKind::Valuation, valuationCount, f.t_kopf,
                 f.t_ueberschrift, f.t_summe, f.td_infozeile, f.ak_lagerbewertungs_report);
  return 0;
}

// On a repeated request the labels keep the captions from the first one, since the handler returns
// before touching them.
KV_ON(AK_LA_Bewertungsliste, ak_lagerbewertungs_report, SatzNachfrage) {
  if (!NewArticle()) return 0;
  const auto& f = AK_LA_Bewertungsliste;
  const long long stock = RowWhole("ak_d_lagerbestand"), orderStock = RowWhole("ak_d_auftragsbestand");
  // With stock 10, order stock 4 and the code "Immer Buchen" this gives 14. The stock column shows
  // the same 14, so that quantity, price and value agree on the printed line.
  const long long quantity = sv::ValuedQuantity(stock, orderStock, RowText("ak_d_lagercode"));
  f.td_lagerbestand.SetCaption(CountText(quantity).c_str());
  f.td_auftragsbestand.SetCaption(CountText(orderStock).c_str());
  ValueRow({f.t_artikelpreis, f.t_artikelwert, f.t_artikelsumme, f.td_anzahl}, quantity, valuationCount);
  return 0;
}

KV_PROCEDURE(ak_la_bestandsliste) {
  const auto& f = AK_LA_BestandsListe;
  StartValueList("Selektion f\xFCr Lagerbestandsliste", sv::ListKind::Stock, stockCount, f.t_kopf, f.t_ueberschrift,
                 f.t_summe, f.td_infozeile, f.ak_lagerbestands_report);
  return 0;
}

// Values the bare stock, without the order stock the valuation list may add: the article with
// stock 10 and order stock 4 counts as 10 here whatever its stock code.
KV_ON(AK_LA_BestandsListe, ak_lagerbestands_report, SatzNachfrage) {
  if (!NewArticle()) return 0;
  const auto& f = AK_LA_BestandsListe;
  const long long stock = RowWhole("ak_d_lagerbestand");
  ValueRow({f.t_artikelpreis, f.t_artikelwert, f.t_artikelsumme, f.td_anzahl}, stock, stockCount);
  f.t_achtung.SetCaption(sv::MinimumFlag(stock, RowWhole("ak_d_mindestbestand")));
  return 0;
}

KV_PROCEDURE(ak_la_bestandsliste2) {
  // This list has no total or counter to reset, but NewArticle still needs an empty v_alpha1: if
  // an earlier list ended on the article that comes first here, its row would stay unfilled.
  v_alpha1 = "";
  if (!artikel::lists::SelectArticles("Selektion f\xFCr Lager-Gesamtbestandsliste", kStockArticles)) return 0;
  Call(gl_infoueberschrift);
  AK_LA_BestandsListe2.td_infozeile.SetCaption(v_listeninhalt.Get());
  kvlib::lists::Print(AK_LA_BestandsListe2.ak_lagerbestands_report2.Get(), Artikel_Satz);
  return 0;
}

KV_ON(AK_LA_BestandsListe2, ak_lagerbestands_report2, SatzNachfrage) {
  if (!NewArticle()) return 0;
  const auto& f = AK_LA_BestandsListe2;
  const long long stock = RowWhole("ak_d_lagerbestand"), orderStock = RowWhole("ak_d_auftragsbestand");
  const long long onOrder = RowWhole("ak_d_bestellbestand"), minimum = RowWhole("ak_d_mindestbestand");
  f.td_lagerbestand.SetCaption(CountText(stock).c_str());
  f.td_auftragsbestand.SetCaption(CountText(orderStock).c_str());
  f.td_bestellbestand.SetCaption(CountText(onOrder).c_str());
  f.td_mindestbestand.SetCaption(CountText(minimum).c_str());
  // Stock 10, on order 5 and order stock 4 give 11, or 15 for the codes that count the order stock
  // as stock. The caption is made from v_zahl1, so it shows the figure after the conversion to
  // int.
  v_zahl1 = static_cast<int>(sv::Available(stock, onOrder, orderStock, RowText("ak_d_lagercode")));
  f.td_verfuegbar.SetCaption(CountText(v_zahl1.Get()).c_str());
  f.td_hinweis.SetCaption(sv::MinimumFlag(stock, minimum));
  return 0;
}

KV_PROCEDURE(la_inventur_zliste) {
  if (!artikel::lists::SelectArticles("Selektion f\xFCrInventur-Z\xE4hliste", kStockArticles)) return 0;
  Call(gl_infoueberschrift);
  LA_Inventur_ZListe.td_infozeile.SetCaption(v_listeninhalt.Get());
  kvlib::lists::Print(LA_Inventur_ZListe.ak_inventur_zaehlliste_report.Get(), Artikel_Satz);
  // Comes after Print, so the notice window stays until the report has run.
  kvlib::GL_NA_Fenster.SetVisible(false);
  return 0;
}

namespace {

// The bill-of-materials rows of the article in ak_d_nummer into SQL_Suchdatei.
void QueryBillOfMaterials() {
  sql::Statement select("Select * from RB_DATEI where RB_WARENGRUPPE = ");
  select.Value(kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text()));
  select.Sql(" and RB_RABATTTYP = 'AS' order by RB_ARTIKELNUMMER");
  // The query is closed before its database and its text are replaced; the caller looks at eof
  // straight afterwards.
  SQL_Suchdatei.SetBoolProperty("active", false);
  // Taken from Rabatt_Datei so that the query looks in the same database as that file.
  SQL_Suchdatei.SetProperty("databasename", Rabatt_Datei.Property("databasename"));
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
}

// Both bill-of-materials lists: the blocks of the selected articles into PR_Feld.db, then the
// report over them. The notice window names each article and goes when the report has run.
void BillOfMaterialsList(bool withStock, const Control& info, const Control& report) {
  v_num2 = 0;
  if (!artikel::lists::SelectArticles("Selektion f\xFCr St\xFC" "cklisten-Journal", kStockArticles)) return;
  // Emptied only once a selection is made, so cancelling leaves the rows of the previous run in
  // place.
  DruckFeld_Datei.DeleteAll();
  DruckFeld_Satz.Order("L\xF6scheFeldinhalte");
  // The end is checked before the first pass, so an empty selection skips the loop and goes on to
  // the report. The split in the text ends the hex escape, which would otherwise take the "c" as a
  // further digit.
  for (SQL_Selektdatei.Order("Erster"); !SQL_Selektdatei.BoolProperty("eof"); SQL_Selektdatei.Order("n\xE4" "chster")) {
    const std::string number = artikel::lists::FieldText(SQL_Selektdatei, "AK_D_NUMMER");
    // QueryBillOfMaterials takes the number from the article record, not from the selection, so it
    // must be set before the call.
    Artikel_Satz["ak_d_nummer"].SetText(number.c_str());
    // The loop does not read the article itself, so the order stock comes from the selected row,
    // cut to whole pieces as in RowWhole.
    if (withStock)
      Artikel_Satz["ak_d_auftragsbestand"].SetInt(
          static_cast<int>(std::trunc(artikel::lists::FieldValue(SQL_Selektdatei, "AK_D_AUFTRAGSBESTAND"))));
    artikel::Notice((" Verarbeite Artikel " + number + ", bitte warten.... ").c_str());
    QueryBillOfMaterials();
    // The block reader finds the query open on its first row; an article without bill-of-materials
    // rows is passed over.
    if (!SQL_Suchdatei.BoolProperty("eof")) Call(withStock ? ak_stueckliste_bestand_lesen : ak_stueckliste_lesen);
    SQL_Suchdatei.SetBoolProperty("active", false);
  }
  Call(gl_infoueberschrift);
  info.SetCaption(v_listeninhalt.Get());
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  kvlib::lists::Print(report.Get(), Artikel_Satz);
}

}  // namespace

KV_PROCEDURE(ak_la_stuecklistenjournal) {
  BillOfMaterialsList(false, AK_LA_Stuecklistenjournal.td_infozeile, AK_LA_Stuecklistenjournal.ak_stuecklisten_report);
  return 0;
}

KV_PROCEDURE(ak_la_bestand_rohteile) {
  BillOfMaterialsList(true, AK_LA_Bestand_Rohteile.td_infozeile, AK_LA_Bestand_Rohteile.ak_stuecklistenbestand_report);
  return 0;
}

namespace {

using artikel::lists::RunListModel;

// v_alpha5 is set before the run and cleared after it. Left standing, it would turn the next
// purchase list into a sales list, because the purchase call does not set it.
void ValuationList(bool sales) {
  if (sales) v_alpha5 = "VKLISTE";
  RunListModel({"AK_LA_Bewertungsliste", false, sales ? kValuationSales : kValuationPurchase});
  if (sales) v_alpha5 = "";
}

void StockList(bool sales) {
  if (sales) v_alpha5 = "VKLISTE";
  RunListModel({"AK_LA_BestandsListe", true, sales ? kStockListSales : kStockListPurchase});
  if (sales) v_alpha5 = "";
}

// The inventory list and the bill-of-materials lists run with the card's controls on.
void RunPlain(const char* model) {
  // Printer and model name must be in place before gl_reportmodell is called.
  v_drucker = "Vorschau";
  v_modellname = model;
  Call(gl_reportmodell);
  Call(ak_neuesblatt);
  artikel::ActivateCard();
}

void InventoryList() {
  Call(gl_wait);
  // RunPlain sets no index, so the order by article number is chosen here beforehand.
  Artikel_Datei.SetIndexName("AK_D_NUMMER");
  RunPlain("LA_Inventur_ZListe");
}

// The lists leave Artikel_Datei wherever the block readers put it: closed and opened again.
void BillOfMaterialsEntry(const char* model) {
  v_akindex = "AK_D_NUMMER";
  RunPlain(model);
  Artikel_Datei.SetBoolProperty("active", false);
  Artikel_Datei.SetBoolProperty("active", true);
}

}  // namespace

KV_ON(ak_kartei, ak_ml_ekbewertungsliste_v, Klick) {
  ValuationList(false);
  return 0;
}
KV_ON(ak_kartei, ak_ml_vkbewertungsliste_v, Klick) {
  ValuationList(true);
  return 0;
}
KV_ON(ak_kartei, ak_ml_eklagerbestand_v, Klick) {
  StockList(false);
  return 0;
}
// The name carries no price mark, but this is the sales price list; the purchase price list is the
// entry above.
KV_ON(ak_kartei, ak_ml_lagerbestand_v, Klick) {
  StockList(true);
  return 0;
}
KV_ON(ak_kartei, ak_ml_gesamtbestandsliste_v, Klick) {
  RunListModel({"AK_LA_BestandsListe2", true, kTotalStockList});
  return 0;
}
// Differs from the entry above only in the second value handed to RunListModel; model and list
// number are the same.
KV_ON(ak_kartei, ak_ml_gesamtbestandsliste_d, Klick) {
  RunListModel({"AK_LA_BestandsListe2", false, kTotalStockList});
  return 0;
}
KV_ON(ak_kartei, ak_ml_lager_inventur_zaehlliste_vorschau, Klick) {
  InventoryList();
  return 0;
}
KV_ON(ak_kartei, ak_ml_stuecklistenjournal_v, Klick) {
  BillOfMaterialsEntry("AK_LA_Stuecklistenjournal");
  return 0;
}
// The model name alone separates this entry from the one above: its procedure passes withStock as
// true and so picks the other block reader.
KV_ON(ak_kartei, ak_ml_stueckliste_bestand_v, Klick) {
  BillOfMaterialsEntry("AK_LA_Bestand_Rohteile");
  return 0;
}
