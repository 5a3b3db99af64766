// Moving through the article table: first, last, next and previous from the navigation mark,
// the navigator filter and its reset, the field search with its result list, and the article
// last edited.
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

void ShowAndMark() {
  Artikel_Datei.Order("LeseIn Artikel_Satz");
  // An empty table has no row to show.
  if (SameText(Artikel_Satz["ak_d_nummer"].Text(), "")) return;
  Call(ak_nacheinlesen);
  artikel::NavigationMark() = kvlib::TextOf(Artikel_Satz["ak_d_artikelindex"].Text());
}

void MoveTo(const char* order) {
  Artikel_Datei.SetIndexName("AK_D_ARTIKELINDEX");
  Artikel_Datei.Order(order);
  ShowAndMark();
}

// Next and previous go on from the article last reached, wherever the table stands now.
void MoveOn(const char* order) {
  Artikel_Datei.SetIndexName("AK_D_ARTIKELINDEX");
  const std::string mark = artikel::NavigationMark();
  if (!mark.empty()) {
    Artikel_Satz["ak_d_artikelindex"].SetText(mark.c_str());
    Artikel_Datei.Order("FindePassenden Artikel_Satz");
  }
  Artikel_Datei.Order(order);
  ShowAndMark();
}

void EnableInsert(bool on) {
  ak_kartei.ak_b_einfuegen.SetEnabled(on);
  ak_kartei.ak_ml_einfuegen.SetEnabled(on);
}

void CardInFront() { kvsystem.SetProperty("activeform", "AK_Kartei"); }

// The condition the last field search left; empty when none or cancelled.
constexpr Field kCondition("pr_alpha_lang1");

}  // namespace

KV_ON(ak_kartei, ak_b_erster, Klick) {
  MoveTo("Erster");
  return 0;
}

KV_ON(ak_kartei, ak_b_letzter, Klick) {
  MoveTo("Letzter");
  return 0;
}

KV_ON(ak_kartei, ak_b_naechster, Klick) {
  MoveOn("Nächster");
  return 0;
}

KV_ON(ak_kartei, ak_b_voheriger, Klick) {
  MoveOn("Vorheriger");
  return 0;
}

KV_PROCEDURE(ak_reset_artikel) {
  kvsystem.SetProperty("cursor", "crSandUhr");
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(" Auflösen der Artikel-Selektion.... ");
  Call(gl_na_fenster_zeigen);
  kvsystem.Order("NachrichtenAbarbeiten");
  if (!SameText(Artikel_Datei.Property("filtertext"), "")) Artikel_Datei.SetProperty("filtertext", "");
  if (!SameText(Artikel_Datei.Property("range"), "")) Artikel_Datei.SetProperty("range", "");
  // The filter dialog's conditions are the data file's own filter here, apart from its
  // FilterText: they go too, or the table stays filtered with the mark gone.
  if (SameText(v_filterdatei, "Artikel_Datei")) Haupt_Dialog1.Order("FilterLeeren");
  Artikel_Datei.SetBoolProperty("active", false);
  Artikel_Datei.SetBoolProperty("active", true);
  ak_kartei.gauge1.SetVisible(false);
  kvlib::GL_NA_Fenster.SetVisible(false);
  kvsystem.Order("NachrichtenAbarbeiten");
  ak_kartei.ak_b_navigatorfilter.SetCaption("");
  EnableInsert(true);
  kvsystem.SetProperty("cursor", "crStandard");
  return 0;
}

// While a filter is set no article is inserted: "!!" on the button says so.
KV_ON(ak_kartei, ak_b_navigatorfilter, Klick) {
  Call(ak_reset_artikel);
  Haupt_Dialog1.SetProperty("datafilename", "Artikel_Datei");
  Call(gl_filterdateitest);
  Haupt_Dialog1.SetProperty("caption", "Artikelfilter für Navigator setzen");
  Haupt_Dialog1.SetProperty("dialogkind", "FilterDialog");
  Haupt_Dialog1.Order("FilterAnwenden");
  Haupt_Dialog1.Order("StarteDialog");
  if (SameText(Haupt_Dialog1.Property("messagereturn"), "daAbbruch")) {
    Call(ak_reset_artikel);
    return 0;
  }
  Call(gl_selekting);
  kvlib::GL_NA_Fenster.SetVisible(false);
  ak_kartei.ak_b_navigatorfilter.SetCaption("!!");
  EnableInsert(false);
  return 0;
}

// The condition comes from the field search's own builder, which quotes the typed value.
KV_PROCEDURE(ak_sql_suchliste) {
  kvlib::GL_SQLSuche.SetCaption("Suche in einem Feld der Artikelkartei");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Artikel_Datei.Property("databasename"));
  v_breite = 705;
  V_Memo.Order("leeren");
  V_Memo.SetProperty("newitem", Cat("Select AK_D_NUMMER, AK_D_ARTIKELBEZEICHNUNG, AK_D_VKPREIS1, AK_D_STANDVOM, "
                                    "AK_D_LIEFERANTNAME from AK_DATEI where ",
                                    kCondition.Text()));
  V_SBFMemo.Order("leeren");
  for (const char* column : {"AK_D_NUMMER;'Artikelnr';'';'';10", "AK_D_SUCHKODE;'Suchkode';'';'';9",
                             "AK_D_ARTIKELBEZEICHNUNG;'Bezeichnung';'';'';45", "AK_D_VKPREIS1;'VKPreis';'';'0,.00';8",
                             "AK_D_STANDVOM;'Standvom';'';'';8", "AK_D_LIEFERANTNAME;'Lieferant';'';'';30"})
    V_SBFMemo.SetProperty("newitem", column);
  V_SBFMemo.Order("schreibeIn SichtbareFelder von SQL_Datei");
  Call(gl_sqlsuche_start);
  if (!v_auswahl) return 0;
  Call(ak_sql_artikellesen);
  Call(ak_nacheinlesen);
  return 0;
}

KV_PROCEDURE(ak_sql_artikellesen) {
  SQL_Datei.SetProperty("field", "AK_D_NUMMER");
  Artikel_Satz["ak_d_nummer"].SetText(SQL_Datei.Property("fieldtext"));
  Artikel_Datei.SetIndexName("AK_D_ARTIKELINDEX");
  Call(gl_artikelindexgross);
  Artikel_Datei.Order("FindePassenden Artikel_Satz");
  Artikel_Datei.SetProperty("field", "AK_D_ARTIKELINDEX");
  if (SameText(Artikel_Datei.Property("fieldtext"), Artikel_Satz["ak_d_artikelindex"].Text()))
    Artikel_Datei.Order("Lesein Artikel_Satz");
  return 0;
}

KV_ON(ak_kartei, ak_ml_suchen, Klick) {
  v_suchdatei = "Artikel_Datei";
  kvsystem.Order("Lade GL_SQLFeldsuche");
  ak_kartei.SetEnabled(false);
  Call(gl_sqlfeldsuche);
  ak_kartei.SetEnabled(true);
  kvsystem.Order("Lösche GL_SQLFeldsuche");
  CardInFront();
  if (SameText(kCondition.Text(), "")) return 0;
  Call(ak_sql_suchliste);
  CardInFront();
  return 0;
}

KV_ON(ak_kartei, ak_ml_suchen_weiter, Klick) {
  if (SameText(kCondition.Text(), "")) return 0;
  Call(ak_sql_suchliste);
  CardInFront();
  return 0;
}

// The key of the article last edited, kept in the notice window's caption.
KV_ON(ak_kartei, ak_ml_lartikel, Klick) {
  const std::string last = kvlib::TextOf(kvlib::GL_NA_Fenster.TV_LTZ_Artikel.Caption());
  if (last.empty()) return 0;
  Artikel_Satz["ak_d_artikelindex"].SetText(last.c_str());
  Artikel_Datei.SetIndexName("AK_D_ARTIKELINDEX");
  Artikel_Datei.Order("FindePassenden Artikel_satz");
  Artikel_Datei.Order("Lesein Artikel_satz");
  Call(ak_nacheinlesen);
  artikel::Hint(" Der zuletzt bearbeitete Artikel wurde eingelesen...");
  artikel::NavigationMark() = kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text());
  artikel::FocusCard("AK_D_NUMMER");
  return 0;
}
