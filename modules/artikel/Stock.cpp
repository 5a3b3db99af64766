// The stock on the card: the figures stored in the article's row, the available line, the
// stock receipt of the stock page, and the minimum-quantity list and stock cards started on
// their report models (StockCards.cpp).
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/article/ArticleIndex.h"
#include "library/stock/StockBooking.h"
#include "library/stock/StockRules.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// Menu clicks and the receipt button lead into one function per task, with a flag that separates
// preview from print. A receipt runs from the checks through the booking to the article's row, and
// the card's record Artikel_Satz carries the figures between these steps. The lists hand their
// choices on in shared globals and shared query files, so output, model name and selection must be
// set before the report is called. Completed lists end on a new sheet, while refused or empty ones
// leave the card as it was.
constexpr int kStockCardRight = 50;

// Bookings of other programs since the read count; without the row the figures stay.
bool ReadStoredFigures() {
  // The search uses the number in Artikel_Satz, and the stored figures can be read only once the
  // row is found.
  if (!kvlib::article::PositionByNumber()) return false;
  for (const char* figure : {"AK_D_LAGERBESTAND", "AK_D_BESTELLBESTAND", "AK_D_AUFTRAGSBESTAND"})
    Artikel_Satz[figure].SetInt(kvlib::article::StoredWhole(figure));
  return true;
}

// Settings flag 1 as stored now: another workstation may have changed it since the new sheet.
bool KeepsOrderedStock() {
  Protab_Satz["protab_nummer"].SetInt(artikel::kSettingsRow);
  PROTAB_Datei.SetIndexName("PROTAB_NUMMER");
  PROTAB_Datei.Order("FindePassenden PROTAB_Satz");
  PROTAB_Datei.SetProperty("field", "PROTAB_EINSTELLUNGEN");
  Protab_Satz["protab_einstellungen"].SetText(PROTAB_Datei.Property("fieldtext"));
  // Asked only after the settings text has been copied into the record, so the answer rests on the
  // fresh text.
  return artikel::Flag(1);
}

// Only the row of exactly this key takes the new figures; each setting saves it at once.
void StoreFigures(int stock, int ordered) {
  if (!kvlib::article::PositionByNumber()) return;
  Artikel_Datei.SetProperty("field", "AK_D_LAGERBESTAND");
  Artikel_Datei.SetFloatProperty("fieldvalue", stock);
  Artikel_Datei.SetProperty("field", "AK_D_BESTELLBESTAND");
  Artikel_Datei.SetFloatProperty("fieldvalue", ordered);
}

// The checks run from missing article to missing quantity to non-stock article, and each leaves
// before anything is written. The booking comes first and the article's figures follow, so a
// failed booking leaves the stock unchanged.
void BookReceipt() {
  const int quantity = v_lagerzugang.Get();
  if (SameText(Artikel_Satz["ak_d_nummer"].Text(), "")) {
    kvlib::Message("Sie müssen einen Artikel einlesen um einen Lagerzugang zu tätigen.");
    return;
  }
  if (quantity == 0) {
    artikel::Hint(" Bitte zuerst eine Stückzahl für den Lagerzugang eingeben.");
    return;
  }
  if (SameText(ak_kartei.ak_cb_lagercode.Text(), "KEIN Lager")) {
    artikel::Hint(" Dieser Artikel ist nicht als Lagerartikel deklariert worden, evtl. bitte ändern.");
    return;
  }
  const kvlib::stock::Booking booking{kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text()),
                                      kvlib::TextOf(Artikel_Satz["ak_d_artikelbezeichnung"].Text()), quantity,
                                      kvlib::stock::kReceipt, 0};
  // Without a booking number nothing is written; the draw has shown why.
  if (!kvlib::stock::WriteBooking(booking)) return;
  // The receipt must start from the stored figures. If the card still shows 10 but another program
  // has brought the row to 7, the calculation begins at 7; without this read the other booking
  // would be overwritten.
  ReadStoredFigures();
  const kvmod::stock::ReceiptFigures figures =
      kvmod::stock::AfterReceipt(Artikel_Satz["ak_d_lagerbestand"].Int(), Artikel_Satz["ak_d_bestellbestand"].Int(),
                                 quantity, KeepsOrderedStock());
  // Record and row receive the same figures, so the card shows what was stored.
  Artikel_Satz["ak_d_bestellbestand"].SetInt(figures.ordered);
  Artikel_Satz["ak_d_lagerbestand"].SetInt(figures.stock);
  StoreFigures(figures.stock, figures.ordered);
  // With the quantity cleared, a second click ends at the zero check instead of booking the
  // receipt twice.
  v_lagerzugang = 0;
  // Must follow the record's update, because the available line is built from the record and not
  // from the table.
  Call(ak_verfuegbarer_bestand);
  artikel::Hint(" Lagerzugang verbucht.");
}

// The choice stays in v_drucker after the list, so every list sets it anew before it prints.
void ChooseOutput(bool preview) { v_drucker = preview ? "Vorschau" : v_ausgabe.Get(); }

void BackOnCard() {
  Call(ak_neuesblatt);
  artikel::ActivateCard();
}

// The articles below their minimum stock, on the minimum-quantity model.
void MinimumQuantityList(bool preview) {
  ChooseOutput(preview);
  // The model has to be loaded before its captions are set, and it is freed again once the list is
  // done.
  kvsystem.Order("Lade LA_MListe");
  Call(gl_infoueberschrift);
  SQL_Datei.SetBoolProperty("active", false);
  // Taken from the article file, so the list reads the same database as the card, even when that
  // is a separate one.
  SQL_Datei.SetProperty("databasename", Artikel_Datei.Property("databasename"));
  // The comparison is strict: with a minimum of 5, a stock of 4 is listed and a stock of 5 is not.
  SQL_Datei.SetProperty("sqlselect",
                        "Select AK_D_BESTELLBESTAND, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERBESTAND, AK_D_MINDESTBESTAND, "
                        "AK_D_NUMMER, AK_D_LIEFERANTNUMMER from AK_DATEI where (AK_D_LAGERCODE <> 'KEIN Lager') and "
                        "(AK_D_LAGERBESTAND < AK_D_MINDESTBESTAND) order by AK_D_NUMMER");
  LA_MListe.t_kopf.SetCaption("Mindermengen-Liste");
  LA_MListe.td_infozeile.SetCaption(v_listeninhalt.Get());
  v_alpha1 = "";
  // Prints from the selection opened above and returns when done; only then may the model be
  // hidden and freed.
  Call(la_mliste);
  LA_MListe.SetVisible(false);
  kvsystem.Order("Lösche LA_MListe");
  BackOnCard();
}

void StockCardOfArticle(bool preview) {
  if (!kvlib::Permitted(kStockCardRight)) return;
  if (SameText(Artikel_Satz["ak_d_nummer"].Text(), "")) {
    artikel::Hint(" Keine Artikel eingelesen / sichtbar, Lagerkarte aktueller Artikel daher nicht möglich !");
    return;
  }
  ChooseOutput(preview);
  v_modellname = "LA_AListe";
  sql::Statement select("Select * from LA_DATEI where LA_D_ARTIKELNUMMER = ");
  // Date order is needed because the card builds its running stock row by row.
  select.Value(kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text())).Sql(" order by LA_D_DATUM asc");
  SQL_Selektdatei.SetBoolProperty("active", false);
  SQL_Selektdatei.SetProperty("databasename", LagER_DATEI.Property("databasename"));
  SQL_Selektdatei.SetProperty("sqlselect", select.c_str());
  // Tested before the report starts, so an article without bookings gives a hint instead of an
  // empty card.
  if (SQL_Selektdatei.BoolProperty("eof")) {
    artikel::Hint(" Keine Lagerbuchungen gefunden.....");
    return;
  }
  Call(gl_reportmodell);
  // The report prints through LagER_Satz, so its fields are emptied and the receipt name is put
  // back for the stock page.
  LagER_Satz.Order("LöscheFeldinhalte");
  LagER_Satz["la_d_kundenname"].SetText(kvlib::stock::kReceiptName);
  BackOnCard();
}

void StockCardsBySelection(bool preview) {
  if (!kvlib::Permitted(kStockCardRight)) return;
  ChooseOutput(preview);
  v_modellname = "LA_AListe";
  kvlib::GL_SQLSelektion.SetCaption("Selektion für Artikel-Lagerkarte");
  v_zusatzselekt = "";
  v_suchdatei = "LagER_DATEI";
  // The article must come first: the card's totals restart whenever the article number changes
  // from one row to the next, so mixed articles would break up the groups. The date then orders
  // the running stock within each article.
  v_sortorder = "LA_D_ARTIKELNUMMER asc, LA_D_DATUM asc";
  SetProperty("caption", kvlib::GL_SQLSelektion.TV_Sortfeld1, "LA_D_ARTIKELNUMMER");
  SetIntProperty("itemindex", kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge, 0);
  // Both sort controls are locked so that the user cannot change the order the report depends on.
  SetBoolProperty("enabled", kvlib::GL_SQLSelektion.GL_CB1_Sortierung, 0);
  SetBoolProperty("enabled", kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge, 0);
  Call(gl_start_selektion);
  // A cancelled or empty selection leaves here, before the report and before the card is cleared.
  if (SameText(v_ergebniss, "ABBRUCH") || SameText(v_ergebniss, "LEER")) return;
  Call(gl_reportmodell);
  BackOnCard();
}

}  // namespace

// The result is dropped on purpose of the loop's rule: if the row is gone, the record keeps its
// previous figures.
KV_PROCEDURE(ak_lagerdaten_lesen) {
  ReadStoredFigures();
  return 0;
}

// Reads only the record, so a caller that has changed the stock must update Artikel_Satz first.
KV_PROCEDURE(ak_verfuegbarer_bestand) {
  const std::string line = kvmod::stock::AvailableLine(
      Artikel_Satz["ak_d_lagerbestand"].Int(), Artikel_Satz["ak_d_bestellbestand"].Int(),
      Artikel_Satz["ak_d_auftragsbestand"].Int(), kvlib::TextOf(Artikel_Satz["ak_d_lagercode"].Text()));
  ak_kartei.t_bestand_verfuegbar.SetCaption(line.c_str());
  return 0;
}

KV_ON(ak_kartei, ak_la_b_zugang, Klick) {
  BookReceipt();
  return 0;
}

KV_ON(ak_kartei, ak_ml_mindermengenliste, Klick) {
  MinimumQuantityList(false);
  return 0;
}

// The entries ending in _v differ from their partners only in the flag, which sends the output to
// the preview instead of the device in v_ausgabe.
KV_ON(ak_kartei, ak_ml_mindermengenliste_v, Klick) {
  MinimumQuantityList(true);
  return 0;
}

KV_ON(ak_kartei, ak_ml_lagerkarte_aktuell, Klick) {
  StockCardOfArticle(false);
  return 0;
}

KV_ON(ak_kartei, ak_ml_lagerkarte_aktuell_v, Klick) {
  StockCardOfArticle(true);
  return 0;
}

KV_ON(ak_kartei, ak_ml_lagerkarte, Klick) {
  StockCardsBySelection(false);
  return 0;
}

KV_ON(ak_kartei, ak_ml_lagerkarte_v, Klick) {
  StockCardsBySelection(true);
  return 0;
}
