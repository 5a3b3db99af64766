// The customer card's start: the settings and data files, a new sheet or the card as it was
// left, the customer another program hands over, the timers and the message loop, then the way
// back to the caller. The three end handlers only end the loop.
#include <string>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/Chain.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// The code with which a program hands a customer over in ku_d_nummer.
constexpr int kHandOver = 44444;

// Only a customer with exactly that number is shown; the code is consumed then.
void TakeOver(int number) {
  Kunden_Satz["ku_d_nummer"].SetInt(number);
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  Kunden_Datei.Order("FindePassenden Kunden_Satz");
  Kunden_Datei.SetProperty("field", "KU_D_NUMMER");
  v_zahl5 = static_cast<int>(Kunden_Datei.FloatProperty("fieldvalue"));
  if (v_zahl5 != number) return;
  Kunden_Datei.Order("Lesein Kunden_Satz");
  Call(ku_nacheinlesen);
  v_zahl5 = 0;
}

// PROTAB may point to a separate customer database; the next program finds it on the shared one.
void ProtabBackToShared() {
  if (SameText(v_alias_kunde, "")) return;
  PROTAB_Datei.SetBoolProperty("active", false);
  PROTAB_Datei.SetProperty("databasename", v_alias_s_name.Get());
  PROTAB_Datei.SetBoolProperty("active", true);
}

}  // namespace

KV_START(ku_kartei) {
  v_jetaufruf = false;
  const int number = Kunden_Satz["ku_d_nummer"].Int();
  if (SameText(v_aliaslokal, "")) Call(gl_ladesysteminidatei);
  Call(ku_opendatabase);
  Call(ku_kartei_zoom);
  if (!SameText(v_woher, "KUNDEN")) {
    Call(ku_neuesblatt);
    Call(gl_originaluser_lesen);
  } else {
    ku_kartei.SetVisible(true);
    kvsystem.Order("NachrichtenAbarbeiten");
  }
  if (v_zahl5 == kHandOver) TakeOver(number);
  ku_kartei.bild_akt_timer.SetEnabled(true);
  ku_kartei.mail_timer.SetEnabled(true);
  if (v_callerid_jn) ku_kartei.callerid_timer.SetEnabled(true);
  v_ende = false;
  while (!v_ende) HandleMessages();
  v_ende = false;
  if (v_jetaufruf) return 0;
  ProtabBackToShared();
  Kunden_Satz.Order("LeereStack");
  Kassen_Satz["ka_d_belegtyp"].SetText("");
  SQL_Selektdatei.SetBoolProperty("active", false);
  kvlib::ReturnToCaller();
  return 0;
}

KV_ON(ku_kartei, ku_kartei, Schliessen) {
  v_ende = true;
  return 0;
}

KV_ON(ku_kartei, ku_ml_beenden, Klick) {
  v_ende = true;
  return 0;
}

KV_ON(ku_kartei, ku_b_ende, Klick) {
  v_ende = true;
  return 0;
}

KV_ON(ku_kartei, bild_akt_timer, Takt) {
  kvsystem.SetProperty("cursor", "crStandard");
  return 0;
}

// gl_mail_nachricht_suchen comes with the notes and mail between users.
KV_ON(ku_kartei, mail_timer, Takt) { return 0; }

KV_ON(ku_kartei, callerid_timer, Takt) {
  Call(gl_callerid_datei_suchen);
  return 0;
}
