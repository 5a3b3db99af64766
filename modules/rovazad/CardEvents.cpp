// The order card's own events: leaving it, the emergency exit, a new sheet, the function keys,
// its size and the timers.
#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/CardWindow.h"
#include "library/FunctionKeys.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

void Leave() {
  Call(fa_erlaubt);
  if (v_erlaubt) v_ende = true;
}

void NewSheet() {
  Call(fa_erlaubt);
  if (v_erlaubt) Call(fa_neuesblatt);
}

}  // namespace

KV_ON(fa_kartei, fa_kartei, Schliessen) {
  Leave();
  return 0;
}

KV_ON(fa_kartei, fa_b_ende, Klick) {
  Leave();
  return 0;
}

KV_ON(fa_kartei, fa_ml_beenden, Klick) {
  Leave();
  return 0;
}

// Leaves without asking about the positions.
KV_ON(fa_kartei, t_notende, DoppelKlick) {
  if (kvlib::Confirmed("NOTAUSGANG !   Wollen Sie das Programm wirklich verlassen ?")) v_ende = true;
  return 0;
}

KV_ON(fa_kartei, fa_b_leer, Klick) {
  NewSheet();
  return 0;
}

KV_ON(fa_kartei, fa_ml_neuesblatt, Klick) {
  NewSheet();
  return 0;
}

// F12 on the position page stores the position and starts no program.
KV_ON(fa_kartei, fa_kartei, TasteDruecken) {
  const int key = kvsystem.IntProperty("key");
  if (rovazad::Text(fa_kartei.fa_kartei_register1.Property("activepage")) == "Artikel-Eingabe" && key == 123) {
    rovazad::Focus("FA_B_Positionen");
    Call(fa_positionspeichern);
    return 0;
  }
  if (key == 112) Call(fa_f1_hilfe);
  v_universal_alpha = "";
  const char* prefix = kvlib::FunctionKeyPrefix(key);
  if (prefix == nullptr) return 0;
  v_universal_alpha = prefix;
  v_temp_alpha = ("/FA " + rovazad::Number(Rovazad_Satz["fa_d_nummer"].Int())).c_str();
  Call(gl_kundenprogramm_aufrufen);
  v_temp_alpha = "";
  return 0;
}

KV_ON(fa_kartei, fa_kartei, Groessenaenderung) {
  kvlib::BackgroundFollowsCard(fa_kartei, "FA_Kartei");
  return 0;
}

// The page decides which buttons and commands the card offers; positions need a document
// number and a customer.
KV_ON(fa_kartei, fa_kartei_register1, Klick) {
  const auto& c = fa_kartei;
  const Record& h = Rovazad_Satz;
  // Without a net total or a rate the payment amount has no value: the label stays empty.
  if (h["fa_d_formulargruppe"].Int() == 3 && h["fa_d_formularnr"].Int() != 19 && h["fa_d_summe"].Float() != 0 &&
      h["fa_d_waehrungskurs"].Float() != 0) {
    v_rundung = (h["fa_d_bruttosumme"].Float() -
                 h["fa_d_skontoabzug"].Float() * (h["fa_d_bruttosumme"].Float() / h["fa_d_summe"].Float())) /
                h["fa_d_waehrungskurs"].Float();
    Call(gl_zahlrunden);
    c.t_zahlbetrag.SetCaption((rovazad::Text(v_zahltext.Get()) + " " + rovazad::Text(h["fa_d_waehrung"].Text())).c_str());
  }
  const bool positions = rovazad::Text(c.fa_kartei_register1.Property("activepage")) == "Artikel-Eingabe";
  if (!positions) {
    v_f1lesen = "ROVAZAD";
    for (const Control* hidden : {&c.fa_b_lieferantsuchen, &c.fa_b_artikelspeichern, &c.fa_b_artikelkartei})
      hidden->SetVisible(false);
    for (const Control* shown : {&c.fa_b_kundenkartei, &c.fa_b_speichern, &c.fa_b_ende, &c.fa_b_leer})
      shown->SetVisible(true);
    c.fa_b_artikel_auftragsbestand.SetVisible(false);
    c.fa_b_paketaufkleber.SetVisible(true);
    c.fa_b_suchen.SetCaption("Suchliste Auftrag");
    c.fa_ml_suchliste.SetCaption("Auftrag suchen");
    c.fa_b_lesen.SetCaption("Auftrag Lesen");
    c.fa_ml_lesen.SetCaption("Auftrag öffnen / lesen");
  } else if (h["fa_d_nummer"].Int() == 0 || h["fa_d_kundennummer"].Int() == 0) {
    c.fa_kartei_register1.SetProperty("activepage", "Auftrags-Stammdaten");
    rovazad::Hint(" Ohne Kunden-, und Auftragsnummer können keine Positionen bearbeitet werden ! ");
  } else {
    // A shown browser is not hidden while its range is set again: nothing is drawn before the
    // handler ends, and the browser draws its rows again only when they changed.
    Call(fa_database_posbereich);
    c.fa_akbrowser1.SetVisible(true);
    v_f1lesen = "ARTIKEL";
    for (const Control* hidden : {&c.fa_b_speichern, &c.fa_b_ende, &c.fa_b_leer, &c.fa_b_paketaufkleber,
                                  &c.fa_b_kundenkartei})
      hidden->SetVisible(false);
    for (const Control* shown : {&c.fa_b_artikelkartei, &c.fa_b_lieferantsuchen, &c.fa_b_artikelspeichern})
      shown->SetVisible(true);
    c.fa_b_suchen.SetCaption("Suchliste Artikel");
    c.fa_ml_suchliste.SetCaption("Artikel suchen");
    c.fa_b_lesen.SetCaption("Artikel Lesen");
    c.fa_ml_lesen.SetCaption("Artikel öffnen / lesen");
    rovazad::Focus("FA_D_POSSTUECKZAHL");
  }
  if (h["fa_d_maxpositionen"].Int() == 0) c.fa_akbrowser1.SetVisible(false);
  c.t_waehrungshinweis.SetVisible(false);
  if (rovazad::Text(c.fa_kartei_register1.Property("activepage")) != "Artikel-Eingabe") return 0;
  const std::string home = rovazad::Text(v_landeswaehrung.Get());
  const std::string currency = rovazad::Text(h["fa_d_waehrung"].Text());
  std::string hint;
  if (currency != home) {
    hint = "Klick = Umrechnung von " + home + " in " + currency;
    c.t_waehrungshinweis.SetCaption(("Alle Preise in " + currency + " !").c_str());
    c.t_waehrungshinweis.SetVisible(true);
  }
  if (home == "EUR" && currency == "EUR") hint = "Klick = Umrechnung von DM in EUR";
  if (!hint.empty())
    for (const Control* label : {&c.fa_t_posekpreis, &c.fa_t_posekpreis2, &c.fa_t_pospreis, &c.tkfa_d_akontozahlung})
      label->SetProperty("hint", hint.c_str());
  if (rovazad::Text(c.fa_d_posnummer.Property("edittext")) == "0") Call(fa_neueposition);
  return 0;
}

KV_ON(fa_kartei, bild_akt_timer, Takt) {
  kvsystem.SetProperty("cursor", "crStandard");
  return 0;
}

// An urgent message for the user opens the personal card.
KV_ON(fa_kartei, mail_timer, Takt) {
  Call(gl_mail_nachricht_suchen);
  return 0;
}

KV_ON(fa_kartei, callerid_timer, Takt) {
  Call(gl_callerid_datei_suchen);
  return 0;
}
