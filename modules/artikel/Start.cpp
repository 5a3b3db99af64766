// The article card's start: the settings and data files, the discount table on the article
// database, a new sheet or the card as it was left, the article another program hands over,
// the right for the ordered stock, the timers and the message loop, then the way back. The
// three end handlers only end the loop.
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/Chain.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/article/ArticleIndex.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// The marker with which a program hands an article over in ak_d_nummer.
constexpr const char* kHandOver = "AK44444";
// Program part whose right lets the user change the ordered stock.
constexpr int kOrderedStockRight = 56;

// The discount table moves with a separate article database and back to the shared one.
void PointDiscountTable(const char* alias) {
  if (SameText(v_alias_artikel, "")) return;
  Rabatt_Datei.SetBoolProperty("active", false);
  Rabatt_Datei.SetProperty("databasename", alias);
  Rabatt_Datei.SetBoolProperty("active", true);
}

void ShowCard() {
  ak_kartei.SetVisible(true);
  artikel::FocusCard("AK_D_NUMMER");
}

// The hand-over is consumed whether the article exists or not.
void TakeOver(const std::string& number) {
  Artikel_Satz["ak_d_nummer"].SetText(number.c_str());
  const bool found = kvlib::article::PositionByNumber();
  ShowCard();
  v_alpha5 = "";
  if (!found) {
    Artikel_Satz["ak_d_nummer"].SetText("");
    return;
  }
  Artikel_Datei.Order("Lesein Artikel_Satz");
  Call(ak_nacheinlesen);
  kvsystem.Order("NachrichtenAbarbeiten");
}

void GuardOrderedStock() {
  v_druckzaehler = kOrderedStockRight;
  v_alpha1 = "UNSICHTBAR";
  Call(gl_berechtigung);
  // The silent check leaves no mark: the card's guarded entries tell a refused user why.
  v_alpha1 = "";
  if (v_druckzaehler < 0) ak_kartei.ak_d_bestellbestand.SetBoolProperty("readonly", true);
}

}  // namespace

KV_START(ak_kartei) {
  v_jetaufruf = false;
  const std::string number = kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text());
  if (SameText(v_aliaslokal, "")) Call(gl_ladesysteminidatei);
  Call(ak_opendatabase);
  PointDiscountTable(v_alias_artikel.Get());
  Call(ak_kartei_zoom);
  if (!SameText(v_woher, "ARTIKEL")) {
    Call(ak_neuesblatt);
  } else {
    ShowCard();
    kvsystem.Order("NachrichtenAbarbeiten");
    Call(ak_staffel_lesen);
  }
  if (SameText(v_alpha5, kHandOver)) TakeOver(number);
  GuardOrderedStock();
  ak_kartei.bild_akt_timer.SetEnabled(true);
  ak_kartei.mail_timer.SetEnabled(true);
  if (v_callerid_jn) ak_kartei.callerid_timer.SetEnabled(true);
  v_ende = false;
  while (!v_ende) HandleMessages();
  v_ende = false;
  PointDiscountTable(v_alias_s_name.Get());
  if (v_jetaufruf) return 0;
  Kassen_Satz["ka_d_belegtext"].SetText("");
  Kassen_Satz["ka_d_belegtyp"].SetText("");
  Kassen_Satz["ka_d_betrag"].SetFloat(0);
  Artikel_Satz.Order("LeereStack");
  kvlib::ReturnToCaller();
  return 0;
}

KV_ON(ak_kartei, ak_kartei, Schliessen) {
  v_ende = true;
  return 0;
}

KV_ON(ak_kartei, ak_ml_beenden, Klick) {
  v_ende = true;
  return 0;
}

KV_ON(ak_kartei, ak_b_ende, Klick) {
  v_ende = true;
  return 0;
}
