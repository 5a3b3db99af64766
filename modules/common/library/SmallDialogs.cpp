// The handlers of the small shared dialogs that only show values, take one choice or one
// input: the system information, the about box, the language choice, the info line, the two
// number inputs and the file-memo input. Each form's start procedure does nothing. The
// customer information, the lookup-list editor and the price scale have their own files.
#include <string>

#include "library/DialogHandles.h"
#include "library/DialogRules.h"
#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace {

void CloseSmallDialog(kv4::Component* form) { SetProperty("order", form, "Schliessen"); }
void FocusDialogControl(kv4::Component* form, const char* control) { SetProperty("activecontrol", form, control); }

std::string SystemInfoProperty(const char* property) { return kvlib::TextOf(GetProperty(property, kvlib::kvsystem)); }
std::string SystemInfoVariable(const char* name) { return kvlib::TextOf(GetCharField(name)); }

void FillSystemInfoLine(dialogs::SystemInfoLine line, const std::string& value) {
  const std::string path = std::string("gl_systeminfo___") + dialogs::SystemInfoLabel(line);
  SetProperty("caption", GetCompPointer(path.c_str()), dialogs::SystemInfoText(line, value).c_str());
}

// gl_zahleneingabe's button and close: the focus back on the field, closed only above 1.
void NumberInputStep() {
  FocusDialogControl(kvlib::gl_zahleneingabe, "V_Num5");
  if (dialogs::NumberInputCloses(GetFloatField("v_num5"))) CloseSmallDialog(kvlib::gl_zahleneingabe);
}

}  // namespace

// ---- gl_systeminfo ----

KV_PROCEDURE_AS(gl_systeminfo_start, "gl_systeminfo") { return 0; }

KV_HANDLER(gl_systeminfo_aktivierung, "gl_systeminfo___gl_systeminfoaktivierung") {
  using dialogs::SystemInfoLine;
  FillSystemInfoLine(SystemInfoLine::WinVersion, SystemInfoProperty("winversion"));
  FillSystemInfoLine(SystemInfoLine::Speicherfrei, SystemInfoProperty("freememory"));
  FillSystemInfoLine(SystemInfoLine::Diskfrei, SystemInfoProperty("freedisk"));
  FillSystemInfoLine(SystemInfoLine::Aufloesung, dialogs::Resolution(GetIntProperty("screenwidth", kvlib::kvsystem),
                                                                     GetIntProperty("screenheight", kvlib::kvsystem)));
  FillSystemInfoLine(SystemInfoLine::TovVersion, SystemInfoVariable("v_version"));
  FillSystemInfoLine(SystemInfoLine::AliasShare, SystemInfoVariable("v_alias"));
  FillSystemInfoLine(SystemInfoLine::AliasLokal, SystemInfoVariable("v_aliaslokal"));
  FillSystemInfoLine(SystemInfoLine::WinwordPfad, SystemInfoVariable("v_winwordpfad"));
  FillSystemInfoLine(SystemInfoLine::User, SystemInfoVariable("v_username"));
  FillSystemInfoLine(SystemInfoLine::Database, SystemInfoVariable("v_database"));
  return 0;
}

KV_HANDLER(gl_systeminfo_ok_klick, "gl_systeminfo___sy_b_okklick") {
  CloseSmallDialog(kvlib::gl_systeminfo);
  return 0;
}

KV_HANDLER(gl_systeminfo_beim_schliessen, "gl_systeminfo___gl_systeminfoschliessen") {
  CloseSmallDialog(kvlib::gl_systeminfo);
  return 0;
}

// ---- gl_uebersystem ----

KV_PROCEDURE_AS(gl_uebersystem_start, "gl_uebersystem") { return 0; }

KV_HANDLER(gl_uebersystem_aktivierung, "gl_uebersystem___gl_uebersystemaktivierung") {
  SetProperty("caption", kvlib::gl_uebersystem_ta_kunde, GetCharField("v_kunde"));
  SetProperty("caption", kvlib::gl_uebersystem_sys_t_version, GetCharField("v_version"));
  return 0;
}

KV_HANDLER(gl_uebersystem_ok_klick, "gl_uebersystem___sys_b_ubersystemklick") {
  CloseSmallDialog(kvlib::gl_uebersystem);
  return 0;
}

KV_HANDLER(gl_uebersystem_beim_schliessen, "gl_uebersystem___gl_uebersystemschliessen") {
  CloseSmallDialog(kvlib::gl_uebersystem);
  return 0;
}

// ---- gl_sprachenauswahl: v_zahl1 the language's index, 0 (German) without a choice ----

KV_PROCEDURE_AS(gl_sprachenauswahl_start, "gl_sprachenauswahl") { return 0; }

KV_HANDLER(gl_sprachenauswahl_aktivierung, "gl_sprachenauswahl___gl_sprachenauswahlaktivierung") {
  SetIntField("v_zahl1", 0);
  SetIntProperty("itemindex", kvlib::gl_rg_sprachenauswahl, -1);
  FocusDialogControl(kvlib::gl_sprachenauswahl, "GL_B_Sprachenauswahl_OK");
  return 0;
}

KV_HANDLER(gl_sprachenauswahl_ok_klick, "gl_sprachenauswahl___gl_b_sprachenauswahl_okklick") {
  SetIntField("v_zahl1", dialogs::LanguageChoice(GetIntProperty("itemindex", kvlib::gl_rg_sprachenauswahl)));
  CloseSmallDialog(kvlib::gl_sprachenauswahl);
  return 0;
}

KV_HANDLER(gl_sprachenauswahl_gruppe_klick, "gl_sprachenauswahl___gl_rg_sprachenauswahlklick") {
  SetIntField("v_zahl1", dialogs::LanguageChoice(GetIntProperty("itemindex", kvlib::gl_rg_sprachenauswahl)));
  CloseSmallDialog(kvlib::gl_sprachenauswahl);
  return 0;
}

KV_HANDLER(gl_sprachenauswahl_abbruch_klick, "gl_sprachenauswahl___gl_b_sprachenauswahl_abbruchklick") {
  CloseSmallDialog(kvlib::gl_sprachenauswahl);
  return 0;
}

KV_HANDLER(gl_sprachenauswahl_beim_schliessen, "gl_sprachenauswahl___gl_sprachenauswahlschliessen") {
  CloseSmallDialog(kvlib::gl_sprachenauswahl);
  return 0;
}

// ---- gl_infozeile: v_listeninhalt through its field ----

KV_PROCEDURE_AS(gl_infozeile_start, "gl_infozeile") { return 0; }

KV_HANDLER(gl_infozeile_aktivierung, "gl_infozeile___gl_infozeileaktivierung") {
  FocusDialogControl(kvlib::gl_infozeile, "V_Listeninhalt");
  return 0;
}

KV_HANDLER(gl_infozeile_loeschen_klick, "gl_infozeile___gl_b_infozeile_loeschenklick") {
  SetCharField("v_listeninhalt", "");
  FocusDialogControl(kvlib::gl_infozeile, "V_Listeninhalt");
  return 0;
}

KV_HANDLER(gl_infozeile_weiter_klick, "gl_infozeile___gl_b_infozeile_weiterklick") {
  CloseSmallDialog(kvlib::gl_infozeile);
  return 0;
}

KV_HANDLER(gl_infozeile_beim_schliessen, "gl_infozeile___gl_infozeileschliessen") {
  CloseSmallDialog(kvlib::gl_infozeile);
  return 0;
}

// ---- gl_zahleneingabe, gl_zahleneingabe2: v_num5, v_num4 through their fields ----

KV_PROCEDURE_AS(gl_zahleneingabe_start, "gl_zahleneingabe") { return 0; }

KV_HANDLER(gl_zahleneingabe_aktivierung, "gl_zahleneingabe___gl_zahleneingabeaktivierung") {
  SetProperty("order", kvlib::kvsystem, "NULL V_Num5");
  FocusDialogControl(kvlib::gl_zahleneingabe, "V_Num5");
  return 0;
}

KV_HANDLER(gl_zahleneingabe_weiter_klick, "gl_zahleneingabe___gl_b_zahleneingabeweiterklick") {
  NumberInputStep();
  return 0;
}

// The close box closes the form whatever the number; the steps run all the same.
KV_HANDLER(gl_zahleneingabe_beim_schliessen, "gl_zahleneingabe___gl_zahleneingabeschliessen") {
  NumberInputStep();
  return 0;
}

KV_PROCEDURE_AS(gl_zahleneingabe2_start, "gl_zahleneingabe2") { return 0; }

KV_HANDLER(gl_zahleneingabe2_aktivierung, "gl_zahleneingabe2___gl_zahleneingabe2aktivierung") {
  FocusDialogControl(kvlib::gl_zahleneingabe2, "V_Num4");
  return 0;
}

KV_HANDLER(gl_zahleneingabe2_weiter_klick, "gl_zahleneingabe2___gl_b_zahleneingabe2weiterklick") {
  CloseSmallDialog(kvlib::gl_zahleneingabe2);
  return 0;
}

KV_HANDLER(gl_zahleneingabe2_beim_schliessen, "gl_zahleneingabe2___gl_zahleneingabe2schliessen") {
  CloseSmallDialog(kvlib::gl_zahleneingabe2);
  return 0;
}

// ---- gl_dateimemoeingabe: the system-table record of gl_dateimemoeingabe_start ----

KV_PROCEDURE_AS(gl_dateimemoeingabe_formstart, "gl_dateimemoeingabe") { return 0; }

KV_HANDLER(gl_dateimemoeingabe_ok_klick, "gl_dateimemoeingabe___gl_b_dateimemo_eingabeokklick") {
  SetProperty("order", kvlib::protab_datei, "Schreibeaus PROTAB_Satz");
  CloseSmallDialog(kvlib::gl_dateimemoeingabe);
  return 0;
}

KV_HANDLER(gl_dateimemoeingabe_ende_klick, "gl_dateimemoeingabe___gl_b_dateimemo_eingabeendeklick") {
  CloseSmallDialog(kvlib::gl_dateimemoeingabe);
  return 0;
}

KV_HANDLER(gl_dateimemoeingabe_beim_schliessen, "gl_dateimemoeingabe___gl_dateimemoeingabeschliessen") {
  CloseSmallDialog(kvlib::gl_dateimemoeingabe);
  return 0;
}
