// The main menu's entries: the maintenance forms behind their rights, the accounting transfer,
// the calendar, the update notes, the system information, the about box and the TAPI dialler.
#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace hauptmen {

namespace {

// The aliases of the customer, supplier, article and stock tables change only from here.
constexpr const char* kMenuAliasCombos[] = {"gl_systemtabelle___st_cb_alias_kunden",
                                            "gl_systemtabelle___st_cb_alias_lieferanten",
                                            "gl_systemtabelle___st_cb_alias_artikel",
                                            "gl_systemtabelle___st_cb_alias_lager"};

void EnableMenuAliasCombos(bool enabled) {
  for (const char* combo : kMenuAliasCombos) SetBoolProperty("enabled", GetCompPointer(combo), enabled ? 1 : 0);
}

}  // namespace

void OpenSystemSettings() {
  kvsystem.Order("Lade GL_Systemtabelle");
  SetProperty("activepage", kvlib::GL_Systemtabelle.syt_register1, "Verzeichnisse");
  EnableMenuAliasCombos(true);
  Call(gl_systemtabelle_start);
  EnableMenuAliasCombos(false);
  kvsystem.Order("L\xF6sche GL_Systemtabelle");
}

using kvlib::ShowLibraryModel;

void ShowSystemInfo() { ShowLibraryModel("GL_Systeminfo", "gl_systeminfo"); }
void ShowAboutBox() { ShowLibraryModel("GL_UeberSystem", "gl_uebersystem"); }

}  // namespace hauptmen

namespace {

void BackToMenu() {
  kvsystem.SetProperty("activeform", "Hauptmenue");
  kvsystem.Order("NachrichtenAbarbeiten");
}

}  // namespace

// Not guarded here: the settings ask for level 1 themselves.
KV_ON(hauptmenue, haupt_ml_systemtabelle, Klick) {
  hauptmen::OpenSystemSettings();
  return 0;
}

// Accounting (the debtor and creditor exports: fibu/Accounts.cpp; the currency tables:
// Currency.cpp).
KV_ON(hauptmenue, haupt_ml_fibu_uebernahme, Klick) {
  if (kvlib::Permitted(63)) Call(zs_fibu_uebernahme);
  return 0;
}

// Notes and mail between users.
KV_ON(hauptmenue, haupt_ml_notiz, Klick) {
  Call(gl_mail_eingabe_starten);
  return 0;
}

KV_ON(hauptmenue, haupt_ml_mail, Klick) {
  Call(gl_mail_senden_starten);
  return 0;
}

// The date chosen becomes the working date.
KV_ON(hauptmenue, haupt_ml_kalender, Klick) {
  Call(gl_kalender);
  BackToMenu();
  return 0;
}

// A missing notes file fails the load: the run-time's error box, no memo window.
KV_ON(hauptmenue, haupt_ml_wasistneu, Klick) {
  V_Memo.Order(Cat("LadeDatei ", v_alias.Get(), "SY-NEWS.DCS"));
  Call(gl_memofensternews);
  BackToMenu();
  return 0;
}

KV_ON(hauptmenue, haupt_ml_sysinfo, Klick) {
  hauptmen::ShowSystemInfo();
  return 0;
}

KV_ON(hauptmenue, haupt_ml_tov, Klick) {
  hauptmen::ShowAboutBox();
  return 0;
}

// A dialler without its settings is announced and started all the same; without the dialler
// nothing happens.
KV_ON(hauptmenue, haupt_ml_tapi, Klick) {
  Haupt_Dialog1.SetProperty(
      "caption",
      " Das TAPI-W\xE4hlprogramm ist noch nicht eingerichtet, bitte das Programm links neben den Uhrzeit mit der "
      "rechten Maustaste anzeigen lassen, und dann die notwendigen Einstellungen \xFC" "ber den Button EINSTELLUNGEN "
      "vornehmen....");
  const Str dialler(Cat(v_alias.Get(), "EFU_DIAL.EXE"));
  if (kvlib::FileExists(dialler) && !kvlib::FileExists(Cat(kvsystem.Property("windir"), "\\EFU_DIAL.INI")))
    Call(gl_okmeldung);
  if (!kvlib::FileExists(dialler)) return 0;
  v_alpha1 = dialler;
  KVStart(dialler);
  return 0;
}
