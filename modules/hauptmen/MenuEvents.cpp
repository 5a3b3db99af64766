// The main menu's own events and timers: the function keys, the window state against the
// background window, and the timers' ticks.
#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "library/FunctionKeys.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// The form gives its state in the keyword list's English.
bool Minimised(const char* state) { return SameText(state, "wsMinimiert") || SameText(state, "wsMinimized"); }

}  // namespace

KV_ON(hauptmenue, hauptmenue, TasteDruecken) {
  v_universal_alpha = "";
  const char* prefix = kvlib::FunctionKeyPrefix(kvsystem.IntProperty("key"));
  if (prefix == nullptr) return 0;
  v_universal_alpha = prefix;
  v_temp_alpha = "/HM ";
  Call(gl_kundenprogramm_aufrufen);
  v_temp_alpha = "";
  return 0;
}

// Maximising leaves the background window as it is.
KV_ON(hauptmenue, hauptmenue, Groessenaenderung) {
  if (!v_hintergrund || !hauptmenue.Visible()) return 0;
  const Str state(hauptmenue.Property("windowstate"));
  if (SameText(state, "wsNormal")) gl_hintergrund.SetVisible(true);
  else if (Minimised(state)) gl_hintergrund.SetVisible(false);
  return 0;
}

KV_ON(hauptmenue, bild_akt_timer, Takt) {
  kvsystem.Order("NachrichtenAbarbeiten");
  kvsystem.SetProperty("cursor", "crStandard");
  return 0;
}

// An urgent message for the user opens the personal card.
KV_ON(hauptmenue, mail_timer, Takt) {
  Call(gl_mail_nachricht_suchen);
  return 0;
}

KV_ON(hauptmenue, callerid_timer, Takt) {
  Call(gl_callerid_datei_suchen);
  return 0;
}
