// The main menu's own events and timers: the function keys, the window state against the
// background window, and the timers' ticks.
#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// The TOVTASTE.INI prefix of a virtual-key code; F1 and F3 have none.
const char* FunctionKeyPrefix(int key) {
  switch (key) {
    case 113: return "02-TASTE=";
    case 115: return "04-TASTE=";
    case 116: return "05-TASTE=";
    case 117: return "06-TASTE=";
    case 118: return "07-TASTE=";
    case 119: return "08-TASTE=";
    case 120: return "09-TASTE=";
    case 121: return "10-TASTE=";
    case 122: return "11-TASTE=";
    case 123: return "12-TASTE=";
    default: return nullptr;
  }
}

bool WindowStateIs(const char* state, const char* german, const char* english) {
  return SameText(state, german) || SameText(state, english);
}

}  // namespace

KV_ON(hauptmenue, hauptmenue, TasteDruecken) {
  v_universal_alpha = "";
  const char* prefix = FunctionKeyPrefix(kvsystem.IntProperty("key"));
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
  if (WindowStateIs(state, "wsNormal", "wsNormal")) gl_hintergrund.SetVisible(true);
  else if (WindowStateIs(state, "wsMinimiert", "wsMinimized")) gl_hintergrund.SetVisible(false);
  return 0;
}

KV_ON(hauptmenue, bild_akt_timer, Takt) {
  kvsystem.Order("NachrichtenAbarbeiten");
  kvsystem.SetProperty("cursor", "crStandard");
  return 0;
}

// gl_mail_nachricht_suchen comes with the notes and mail between users.
KV_ON(hauptmenue, mail_timer, Takt) { return 0; }

// gl_callerid_datei_suchen comes with the caller ID.
KV_ON(hauptmenue, callerid_timer, Takt) { return 0; }
