// The stock cards and the minimum-quantity lists as report models: the article stock card
// (every booking with receipts, issues and the running stock, per article from its stock
// before the earliest date of the selection), the customer stock card (the issues per
// customer with their sums, optionally with purchase values) and the minimum-quantity list
// over the articles its caller selected.
//
// The group bands read the selection only while the report runs and go back to LagER_DATEI
// afterwards. A group's totals are set on every row, so the footer after its last row shows
// the group's own figures.
#include <cmath>
#include <string>
#include <vector>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/article/ArticleIndex.h"
#include "library/lists/ListRun.h"
#include "library/stock/BookingRules.h"
#include "library/stock/StockProcedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

int CardWhole(const char* field) { return static_cast<int>(std::trunc(GetFloatField(field))); }

std::string CardRounded(double value) {
  v_rundung = value;
  Call(gl_zahlrunden);
  return kvlib::TextOf(v_zahltext.Get());
}

void BindGroup(const Component& group, const char* dataFile, const char* field) {
  group.SetProperty("datafilename", dataFile);
  group.SetProperty("datafield", field);
}

}  // namespace

KV_PROCEDURE(la_aliste) {
  const auto& f = LA_AListe;
  Call(gl_infoueberschrift);
  f.td_infozeile.SetCaption(v_listeninhalt.Get());
  f.t_kopf.SetCaption("Artikel-LagerKarte ");
  artikel::Notice(" ermittle Bereichsgrenzen für Anfangsbestände... ");
  v_alpha1 = "";
  std::vector<std::string> dates;
  for (SQL_Selektdatei.Order("erster"); !SQL_Selektdatei.BoolProperty("eof"); SQL_Selektdatei.Order("nächster")) {
    SQL_Selektdatei.SetProperty("field", "LA_D_DATUM");
    dates.push_back(kvlib::TextOf(SQL_Selektdatei.Property("fieldtext")));
  }
  v_datum2 = stock::EarliestDate(dates).c_str();
  kvlib::GL_NA_Fenster.SetVisible(false);
  SQL_Selektdatei.Order("erster");
  BindGroup(f.la_artikelkarte_gruppe, "SQL_Selektdatei", "LA_D_ARTIKELNUMMER");
  for (const auto* v : {&v_zahl1, &v_zahl2, &v_zahl3, &v_zahl4, &v_zahl5}) *v = 0;
  v_num1 = 0;
  kvlib::lists::Print(f.la_artikelkarte_report.Get(), LagER_Satz);
  BindGroup(f.la_artikelkarte_gruppe, "LagER_DATEI", "LA_D_ARTIKELNUMMER");
  return 0;
}

KV_ON(LA_AListe, la_artikelkarte_report, SatzNachfrage) {
  if (!kvlib::lists::NewRequest(GetFloatField("la_d_nummer"))) return 0;
  v_num2 = 0;
  const auto& f = LA_AListe;
  if (!SameText(v_alpha1.Get(), GetCharField("la_d_artikelnummer"))) {
    v_zahl1 = 0;
    v_zahl2 = 0;
    v_zahl3 = 0;
    Call(la_anfangsbestand_ermitteln);
    v_zahl4 = 0;
    v_zahl5 = 0;
    v_num2 = 99;
    v_alpha1 = GetCharField("la_d_artikelnummer");
  }
  const int quantity = CardWhole("la_d_stueckzahl");
  const std::string mark = kvlib::TextOf(GetCharField("la_d_zuabgang"));
  if (mark == "Z") {
    v_zahl1 = v_zahl1 + quantity;
    v_zahl3 = v_zahl3 + quantity;
    f.t_zugang.SetCaption(IntToStr(quantity));
    f.t_abgang.SetCaption("");
    f.t_bestand.SetCaption(IntToStr(v_zahl3));
  } else if (mark == "A") {
    v_zahl2 = v_zahl2 + quantity;
    v_zahl3 = v_zahl3 - quantity;
    f.t_zugang.SetCaption("");
    f.t_abgang.SetCaption(IntToStr(quantity));
    f.t_bestand.SetCaption(IntToStr(v_zahl3));
  }
  f.s_bestand.SetCaption(IntToStr(v_zahl3));
  f.s_zugang.SetCaption(IntToStr(v_zahl1));
  f.s_abgang.SetCaption(IntToStr(v_zahl2));
  return 0;
}

KV_PROCEDURE(la_kliste) {
  const auto& f = LA_KListe;
  f.t_kopf.SetCaption("Kunden-Lager-Karte ");
  v_num1 = 0;
  v_num4 = 0;
  v_num5 = 0;
  v_zahl2 = 0;
  f.t_kopfzeile.SetCaption(
      SameText(v_alpha1.Get(), "EKPREISE")
          ? "Datum                 Stückzahl     Artikelnummer     Bezeichnung                                 EK-Preis  "
            "VK-Preis  Vorgang"
          : "Datum                 Stückzahl     Artikelnummer     Bezeichnung                                                 "
            "VK-Preis  Vorgang");
  BindGroup(f.la_gruppe, "SQL_Selektdatei", "LA_D_KUNDENNUMMER");
  kvlib::lists::Print(f.la_kundenkarte_report.Get(), LagER_Satz);
  BindGroup(f.la_gruppe, "LagER_DATEI", "LA_D_KUNDENNUMMER");
  return 0;
}

KV_ON(LA_KListe, la_kundenkarte_report, SatzNachfrage) {
  if (!kvlib::lists::NewRequest(GetFloatField("la_d_nummer"))) return 0;
  v_zahl1 = 0;
  const auto& f = LA_KListe;
  if (v_zahl2 != CardWhole("la_d_kundennummer")) {
    v_num4 = 0;
    v_num5 = 0;
    v_zahl1 = 99;
    v_zahl2 = CardWhole("la_d_kundennummer");
  }
  const double sum = GetFloatField("la_d_summe");
  v_num4 = v_num4 + sum;
  f.t_possumme.SetCaption(CardRounded(sum).c_str());
  f.t_poseksumme.SetVisible(false);
  f.t_kundeneksumme.SetVisible(false);
  f.la_d_bezeichnung.SetIntProperty("width", 265);
  const bool purchaseValues = SameText(v_alpha1.Get(), "EKPREISE");
  if (purchaseValues) Call(ak_la_kliste_ekpreise);
  f.t_kundensumme.SetCaption(CardRounded(v_num4).c_str());
  if (purchaseValues) f.t_kundeneksumme.SetCaption(CardRounded(v_num5).c_str());
  return 0;
}

// The booking's purchase value at the article's present first purchase price; "0,00" when
// the article is gone.
KV_PROCEDURE(ak_la_kliste_ekpreise) {
  const auto& f = LA_KListe;
  f.t_poseksumme.SetVisible(true);
  f.t_kundeneksumme.SetVisible(true);
  f.la_d_bezeichnung.SetIntProperty("width", 210);
  f.t_poseksumme.SetCaption("0,00");
  Artikel_Satz["ak_d_nummer"].SetText(GetCharField("la_d_artikelnummer"));
  if (!kvlib::article::PositionByNumber()) return 0;
  Artikel_Datei.SetProperty("field", "AK_D_PREISGRUPPE");
  const std::string group = kvlib::TextOf(Artikel_Datei.Property("fieldtext"));
  Artikel_Satz["ak_d_preisgruppe"].SetText(group.c_str());
  Artikel_Datei.SetProperty("field", "AK_D_EKPREIS1");
  const double price = Artikel_Datei.FloatProperty("fieldvalue");
  Artikel_Satz["ak_d_ekpreis1"].SetFloat(price);
  v_stueckzahl = CardWhole("la_d_stueckzahl");
  f.t_poseksumme.SetCaption(CardRounded(stock::PurchaseValue(CardWhole("la_d_stueckzahl"), group, price)).c_str());
  v_num5 = v_num5 + v_rundung;
  return 0;
}

KV_PROCEDURE(la_mliste) {
  kvlib::lists::Print(LA_MListe.la_mindermengen_report.Get(), LagER_Satz);
  kvlib::GL_NA_Fenster.SetVisible(false);
  return 0;
}
