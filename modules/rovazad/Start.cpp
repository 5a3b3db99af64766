// The order card's start: the settings and data files, the hand-over codes of the calling
// programs, a new sheet, the timers and the message loop, then the return to the caller.
#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/Chain.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

// Codes of v_kundenauftragnr that the quotation and purchase-order programs leave.
constexpr int kBackFromQuotation = -7779;
constexpr int kBackFromPurchaseOrders = -1234;
constexpr int kOpenOrder = -8888;
constexpr int kOrderOpened = -8889;

void ReadOrderRow() {
  PROTAB_Datei.SetIndexName("PROTAB_NUMMER");
  Protab_Satz["protab_nummer"].SetInt(3);
  PROTAB_Datei.Order("FindePassenden PROTAB_Satz");
  PROTAB_Datei.Order("Lesein PROTAB_Satz");
}

// The position under the browser's cursor, after the key that moved it was handled.
void ReadBrowsedPosition() {
  if (!SameText(v_browser, "BRLESEPOS")) return;
  eindeutig = false;
  Call(fa_database_vorwaertslesen);
  RovazadPOS_Satz["fa_d_possumme"].SetFloat(0);
  v_browser = "";
}

}  // namespace

KV_START(fa_kartei) {
  v_jetaufruf = false;
  if (SameText(v_aliaslokal, "")) Call(gl_ladesysteminidatei);
  Call(gl_opendatabase);
  Call(gl_user_kurzzeichenliste);
  if (v_kundenauftragnr == kBackFromQuotation || v_kundenauftragnr == kBackFromPurchaseOrders) {
    v_woher = "TEST";
    v_kundenauftragnr = 0;
  }
  Call(fa_kartei_zoom);
  if (!SameText(v_woher, "ROVAZAD")) {
    kvsystem.Order("NachrichtenAbarbeiten");
    Call(fa_neuesblatt);
  } else {
    fa_kartei.SetVisible(true);
    kvsystem.Order("NachrichtenAbarbeiten");
    ReadOrderRow();
    Call(fa_nachrueckkehr);
  }
  if (v_kundenauftragnr == kOpenOrder) {
    Rovazad_Satz["fa_d_nummer"].SetInt(v_zahl1);
    v_kundenauftragnr = kOrderOpened;
    ReadOrderRow();
    fa_kartei.SetVisible(true);
    kvsystem.Order("NachrichtenAbarbeiten");
    Call(fa_lesen);
    v_fasummealtoriginal = 0.0;
  }
  fa_kartei.bild_akt_timer.SetEnabled(true);
  fa_kartei.mail_timer.SetEnabled(true);
  if (v_callerid_jn) fa_kartei.callerid_timer.SetEnabled(true);
  v_ende = false;
  while (!v_ende) {
    HandleMessages();
    ReadBrowsedPosition();
  }
  if (!v_jetaufruf) {
    Rovazad_Satz.Order("BedienelementeAbschalten");
    Rovazad_Satz.Order("LöscheFeldInhalte");
    Rovazad_Satz.Order("BedienelementeAnschalten");
    v_systemdatum = kvsystem.Property("datetime");
  }
  kvlib::ReturnToCaller();
  return 0;
}
