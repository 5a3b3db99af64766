// The start of the main menu and its main loop, on the first start of a run and on the
// return from another program.
#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr const char* kVersionText = "v4.13b";

// Login, workstation and the other steps that only the first start of a run takes. False
// when the run ends here.
bool FirstStart() {
  Call(datumsformat);
  // Only the check's own verdict: on the return road v_alpha1 holds the caller's command.
  if (SameText(v_alpha1, "FEHLER")) return false;
  kvsystem.SetProperty("title", Cat("korvane ", kVersionText));
  v_version = Cat("Revision ", kVersionText, " September 2005");
  kvsystem.SetProperty("icon", "Programm_Icon");
  Call(hauptmenue_hintergrund);
  Call(hauptmenue_zoom);
  Call(eingangsbild_laden);
  hauptmenue.SetVisible(true);
  kvsystem.Order("NachrichtenAbarbeiten");
  Call(pruefe_lokale_dateien);
  Call(gl_ladesysteminidatei);
  Call(systemstart);
  // A failed login leaves nothing to do but close the files.
  if (v_ende) {
    Call(programmende);
    return false;
  }
  Call(termintest);
  Call(fix_termintest);
  Call(geburtstagstest);
  DateiManager.SetProperty("filespec", Cat(v_aliaslokal, "VORSCHAU.CHK"));
  if (DateiManager.BoolProperty("exists")) v_ausgabe = "Vorschau";
  return true;
}

void ShowClientName() {
  if (SameText(v_mandant, "")) return;
  const Str client(v_mandant);
  kvsystem.SetProperty("title", Cat(client, " ", kVersionText));
  hauptmenue.t_demo.SetCaption(Cat(" ", client, " "));
  hauptmenue.t_demo.SetVisible(true);
}

}  // namespace

KV_START(hauptmenue) {
  hauptmenue.SetEnabled(false);
  v_ausgabe = "DRUCKEN";
  v_poszeichen = "Z";
  v_jetaufruf = false;
  const bool returning = SameText(v_woher, "HAUPTMEN");
  if (!returning && !FirstStart()) return 0;
  ShowClientName();
  if (returning) {
    Call(hm_opendatabase);
    Call(hauptmenue_zoom);
    Call(eingangsbild_laden);
  }
  hauptmenue.SetVisible(true);
  SetBoolProperty("visible", kvlib::GL_NA_Fenster, 0);
  kvsystem.Order("NachrichtenAbarbeiten");
  hauptmenue.SetEnabled(true);
  kvsystem.SetProperty("activeform", "Hauptmenue");
  hauptmenue.SetProperty("activecontrol", "HM_B_Auftragswesen");
  kvsystem.SetProperty("cursor", "crStandard");
  hauptmenue.bild_akt_timer.SetEnabled(true);
  hauptmenue.mail_timer.SetEnabled(true);
  if (v_callerid_jn) hauptmenue.callerid_timer.SetEnabled(true);
  Call(sys_kundenprogramme);
  while (!v_ende) HandleMessages();
  return 0;
}
