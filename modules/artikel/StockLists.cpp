// The list entries of the card's stock menu: each checks its right where it has one, sets what
// its report model reads, runs the model and puts the card back. The order proposal, the
// order control list and the proposal by search codes print on the minimum-quantity model;
// the three stock journals are loaded and run directly; the customer stock card runs through
// gl_reportmodell. The stock, valuation, price and inventory lists are in StockValuationLists.cpp
// and ArticleLists.cpp.
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/stock/BookingRules.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// Program parts of the rights table.
constexpr int kCustomerStockCard = 54, kStockJournals = 55;

// An article is listed when stock and open orders together stay below the minimum: stock 3,
// ordered 4, minimum 10 gives 7 < 10 and a row, while ordered 7 reaches exactly 10 and gives none.
constexpr const char* kProposalSelect =
    "Select AK_D_BESTELLBESTAND, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERBESTAND, AK_D_MINDESTBESTAND, AK_D_NUMMER, "
    "AK_D_LIEFERANTNUMMER from AK_DATEI where (AK_D_LAGERCODE <> 'KEIN Lager') and ((AK_D_LAGERBESTAND + "
    "AK_D_BESTELLBESTAND) < AK_D_MINDESTBESTAND) order by AK_D_NUMMER";
// The counterpart of the proposal: the stock alone already reaches the minimum although orders are
// still open, as with stock 10, minimum 10, ordered 5. No article can meet both conditions, since
// here stock plus orders always exceeds the minimum.
constexpr const char* kControlSelect =
    "Select AK_D_BESTELLBESTAND, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERBESTAND, AK_D_MINDESTBESTAND, AK_D_NUMMER, "
    "AK_D_LIEFERANTNUMMER from AK_DATEI where (AK_D_LAGERCODE <> 'KEIN Lager') and (AK_D_LAGERBESTAND >= "
    "AK_D_MINDESTBESTAND) and (AK_D_BESTELLBESTAND > 0) order by AK_D_NUMMER";

// Has to run before the list is started; without preview the output currently held in v_ausgabe is
// taken over.
void Output(bool preview) { v_drucker = preview ? "Vorschau" : v_ausgabe.Get(); }

void ListBackOnCard() {
  Call(ak_neuesblatt);
  artikel::ActivateCard();
}

// Leaves SQL_Datei on the result for the list that follows. The previous query is closed first,
// because the database is switched before the new select is set.
void ArticleSelect(const std::string& select) {
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Artikel_Datei.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect", select.c_str());
}

// Expects LA_MListe to be loaded, SQL_Datei to stand on the articles and gl_infoueberschrift to
// have been called, as the info line is copied from v_listeninhalt here.
void PrintMinimumModel(const char* title) {
  LA_MListe.t_kopf.SetCaption(title);
  LA_MListe.td_infozeile.SetCaption(v_listeninhalt.Get());
  Call(la_mliste);
  LA_MListe.SetVisible(false);
}

void OrderList(bool preview, bool control) {
  Output(preview);
  kvsystem.Order("Lade LA_MListe");
  Call(gl_infoueberschrift);
  ArticleSelect(control ? kControlSelect : kProposalSelect);
  if (control) v_alpha1 = "";
  PrintMinimumModel(control ? "Bestellkontroll-Liste" : "Bestellvorschlag-Liste");
  kvsystem.Order("Lösche LA_MListe");
  ListBackOnCard();
}

// Preview only. The model is freed whether or not the selection was confirmed, but the card is put
// back only after a list has run.
void ProposalBySearchCode() {
  v_drucker = "Vorschau";
  kvsystem.Order("Lade LA_MListe");
  Call(la_bvliste_selektion);
  // Kept in a local, so the decision after printing does not depend on the shared v_alpha3 still
  // holding its value.
  const bool printed = SameText(v_alpha3.Get(), "SELECT");
  if (printed) {
    Call(gl_infoueberschrift);
    PrintMinimumModel("Bestellvorschlag-Liste");
  }
  kvsystem.Order("Lösche LA_MListe");
  if (printed) ListBackOnCard();
}

// Pattern B: the journal's model loaded, its procedure run, the model freed.
void Journal(bool preview, const char* model, kv4::Procedure procedure) {
  if (!kvlib::Permitted(kStockJournals)) return;
  Output(preview);
  kvsystem.Order(Cat("Lade ", model));
  // The procedure writes its heading into the model and takes the report from it, so it must run
  // between loading and freeing.
  Call(procedure);
  kvsystem.Order(Cat("Lösche ", model));
  // Reached after a cancelled selection too, since the procedure's result is not looked at.
  artikel::ActivateCard();
}

// Hands its settings over in shared variables: gl_start_selektion must find file, condition and
// sort order set, and gl_reportmodell runs only after a selection that was neither cancelled nor
// empty.
void CustomerStockCard(bool preview, bool purchaseValues) {
  if (!kvlib::Permitted(kCustomerStockCard)) return;
  Output(preview);
  v_modellname = "LA_KListe";
  kvlib::GL_SQLSelektion.SetCaption(purchaseValues ? "Selektion für Kunden-Lagerkarte mit EK-Preisen"
                                                   : "Selektion für Kunden-Lagerkarte");
  v_zusatzselekt = "(LA_D_ZUABGANG = 'A')";
  v_suchdatei = "LagER_DATEI";
  kvlib::GL_SQLSelektion.TV_Sortfeld1.SetCaption("LA_D_KUNDENNUMMER");
  v_sortorder = "LA_D_KUNDENNUMMER asc, LA_D_DATUM asc";
  kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge.SetIntProperty("itemindex", 0);
  // Both sort controls are locked, so the list stays ordered by customer and then by date.
  kvlib::GL_SQLSelektion.GL_CB1_Sortierung.SetEnabled(false);
  kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge.SetEnabled(false);
  Call(gl_start_selektion);
  if (SameText(v_ergebniss, "ABBRUCH") || SameText(v_ergebniss, "LEER")) return;
  // Set only after the selection and emptied after the report, so the mark does not linger in a
  // variable other lists use for their own values.
  if (purchaseValues) v_alpha1 = "EKPREISE";
  Call(gl_reportmodell);
  if (purchaseValues) v_alpha1 = "";
  ListBackOnCard();
}

}  // namespace

// The order proposal of a range of search codes: SQL_Datei on its articles when confirmed.
KV_PROCEDURE(la_bvliste_selektion) {
  // A "SELECT" left from an earlier dialog would otherwise pass for a confirmation.
  v_alpha3 = "";
  kvsystem.Order("Lade AK_Lager_SQL_Selektion");
  const auto& d = AK_Lager_SQL_Selektion;
  d.ak_lager_sql_selektionsinfo.SetCaption("Bitte geben Sie die Selektionsdaten für das Bestellvorschlagsjournal ein.");
  d.SetCaption("Mindermengen/Bestellvorschlagsliste - Suchkodeselektion");
  d.tkv_alpha1.SetCaption("von Suchkode");
  d.tkv_alpha2.SetCaption("bis Suchkode");
  // The dialog is shared with other selections; only the two search code fields are needed here.
  for (const Control* c : {&d.tkv_alpha3, &d.tkv_alpha4, &d.v_datum1, &d.v_datum2}) c->SetVisible(false);
  Call(ak_lager_sql_selektion);
  kvsystem.Order("Lösche AK_Lager_SQL_Selektion");
  if (!SameText(v_alpha3.Get(), "SELECT")) return 0;
  artikel::Notice(" Selektiere Artikel, bitte warten.... ");
  // Same columns and shortage condition as kProposalSelect, narrowed to the search codes. Both
  // feed the same model, so a change to one belongs in the other as well.
  ArticleSelect(
      "Select AK_D_BESTELLBESTAND, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERBESTAND, AK_D_MINDESTBESTAND, AK_D_NUMMER, "
      "AK_D_LIEFERANTNUMMER from AK_DATEI where (AK_D_LAGERCODE <> 'KEIN Lager') and " +
      stock::SearchCodeCondition(kvlib::TextOf(v_alpha1.Get()), kvlib::TextOf(v_alpha2.Get())) +
      " and ((AK_D_LAGERBESTAND + AK_D_BESTELLBESTAND) < AK_D_MINDESTBESTAND) order by AK_D_NUMMER");
  return 0;
}

KV_ON(ak_kartei, ak_ml_bestellvorschlag_v, Klick) {
  OrderList(true, false);
  return 0;
}
KV_ON(ak_kartei, ak_ml_bestellvorschlag_d, Klick) {
  OrderList(false, false);
  return 0;
}
// The control list has a preview entry only.
KV_ON(ak_kartei, ak_ml_bestellkontrolliste, Klick) {
  OrderList(true, true);
  return 0;
}
KV_ON(ak_kartei, ak_ml_mindermengen_sk_v, Klick) {
  ProposalBySearchCode();
  return 0;
}
// Model name and procedure must belong together: la_bliste fills the heading and prints the report
// of LA_BListe, so another model here would leave it without its own.
KV_ON(ak_kartei, ak_ml_lager_gesamtvksalden_v, Klick) {
  Journal(true, "LA_BListe", la_bliste);
  return 0;
}
KV_ON(ak_kartei, ak_ml_lager_gesamtvksalden_d, Klick) {
  Journal(false, "LA_BListe", la_bliste);
  return 0;
}
KV_ON(ak_kartei, ak_ml_lager_vkmonatsalden_v, Klick) {
  Journal(true, "LA_MSVKListe", la_msvkliste);
  return 0;
}
KV_ON(ak_kartei, ak_ml_lager_vkmonatsalden_d, Klick) {
  Journal(false, "LA_MSVKListe", la_msvkliste);
  return 0;
}
KV_ON(ak_kartei, ak_ml_lager_monatssalden_v, Klick) {
  Journal(true, "LA_MSListe", la_msliste);
  return 0;
}
KV_ON(ak_kartei, ak_ml_lager_monatssalden_d, Klick) {
  Journal(false, "LA_MSListe", la_msliste);
  return 0;
}
KV_ON(ak_kartei, ak_ml_lager_kundenkarte, Klick) {
  CustomerStockCard(false, false);
  return 0;
}
KV_ON(ak_kartei, ak_ml_lager_kundenkarte_v, Klick) {
  CustomerStockCard(true, false);
  return 0;
}
// The variant with purchase prices is offered as preview only.
KV_ON(ak_kartei, ak_ml_lager_kundenkarte_ek_v, Klick) {
  CustomerStockCard(true, true);
  return 0;
}
