// The handlers of the small shared dialogs that only show values, take one choice or one
// input: the system information, the about box, the language choice, the info line, the two
// number inputs and the file-memo input. Each form's start procedure does nothing. The
// customer information, the lookup-list editor and the price scale have their own files.
#include <string>

#include "library/DialogRules.h"
#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace {

// Closing is an order to the form, sent alike by the buttons and by the Schliessen handlers.
void CloseSmallDialog(kv4::Component* form) { SetProperty("order", form, "Schliessen"); }
// The control goes by its name as text, so a misspelt name still compiles; it has to be a control
// of the form passed.
void FocusDialogControl(kv4::Component* form, const char* control) { SetProperty("activecontrol", form, control); }

// Copied out of the ring at once, so that the value stays intact through the calls
// FillSystemInfoLine makes before it is shown.
std::string SystemInfoProperty(const char* property) { return kvlib::TextOf(GetProperty(property, kvlib::kvsystem)); }
std::string SystemInfoVariable(const char* name) { return kvlib::TextOf(GetCharField(name)); }

// The label is found by name at run time, as "gl_systeminfo___" plus the control name
// SystemInfoLabel gives for the line. A new line therefore needs its label on the form as well as
// its entry in the dialog rules.
void FillSystemInfoLine(dialogs::SystemInfoLine line, const std::string& value) {
  const std::string path = std::string("gl_systeminfo___") + dialogs::SystemInfoLabel(line);
  // The text SystemInfoText returns is a temporary that lives to the end of this statement, long
  // enough for the call; a pointer to it must not be kept.
  SetProperty("caption", GetCompPointer(path.c_str()), dialogs::SystemInfoText(line, value).c_str());
}

// gl_zahleneingabe's button and close: the focus back on the field, closed only above 1.
void NumberInputStep() {
  // Focus first, test second: when the number does not let the form close, the cursor already
  // stands in the field for the next try.
  FocusDialogControl(kvlib::GL_Zahleneingabe, "V_Num5");
  if (dialogs::NumberInputCloses(GetFloatField("v_num5"))) CloseSmallDialog(kvlib::GL_Zahleneingabe);
}

}  // namespace

// ---- gl_systeminfo ----

KV_START(GL_Systeminfo) { return 0; }

// Filled at activation and not at the start, so memory and disk figures are those of the moment
// the form comes up. The first four lines ask the system object, the other six read named
// variables.
KV_ON(GL_Systeminfo, GL_Systeminfo, Aktivierung) {
  using dialogs::SystemInfoLine;
  FillSystemInfoLine(SystemInfoLine::WinVersion, SystemInfoProperty("winversion"));
  FillSystemInfoLine(SystemInfoLine::Speicherfrei, SystemInfoProperty("freememory"));
  FillSystemInfoLine(SystemInfoLine::Diskfrei, SystemInfoProperty("freedisk"));
  FillSystemInfoLine(SystemInfoLine::Aufloesung, dialogs::Resolution(GetIntProperty("screenwidth", kvlib::kvsystem),
                                                                     GetIntProperty("screenheight", kvlib::kvsystem)));
  FillSystemInfoLine(SystemInfoLine::TovVersion, SystemInfoVariable("v_version"));
  // The directory from SHARE_DIR=, not the alias name: ALIASSHARE= fills v_alias_s_name, which is
  // not shown here. The next line likewise shows the directory from LOCAL_DIR=.
  FillSystemInfoLine(SystemInfoLine::AliasShare, SystemInfoVariable("v_alias"));
  FillSystemInfoLine(SystemInfoLine::AliasLokal, SystemInfoVariable("v_aliaslokal"));
  FillSystemInfoLine(SystemInfoLine::WinwordPfad, SystemInfoVariable("v_winwordpfad"));
  // Not the value of the USERNAME= key, which goes to v_kunde and appears in the about box.
  FillSystemInfoLine(SystemInfoLine::User, SystemInfoVariable("v_username"));
  FillSystemInfoLine(SystemInfoLine::Database, SystemInfoVariable("v_database"));
  return 0;
}

KV_ON(GL_Systeminfo, SY_B_OK, Klick) {
  CloseSmallDialog(kvlib::GL_Systeminfo);
  return 0;
}

KV_ON(GL_Systeminfo, GL_Systeminfo, Schliessen) {
  CloseSmallDialog(kvlib::GL_Systeminfo);
  return 0;
}

// ---- gl_uebersystem ----

KV_START(GL_UeberSystem) { return 0; }

KV_ON(GL_UeberSystem, GL_UeberSystem, Aktivierung) {
  SetProperty("caption", kvlib::GL_UeberSystem.TA_Kunde, GetCharField("v_kunde"));
  SetProperty("caption", kvlib::GL_UeberSystem.SYS_T_Version, GetCharField("v_version"));
  return 0;
}

KV_ON(GL_UeberSystem, SYS_B_Ubersystem, Klick) {
  CloseSmallDialog(kvlib::GL_UeberSystem);
  return 0;
}

KV_ON(GL_UeberSystem, GL_UeberSystem, Schliessen) {
  CloseSmallDialog(kvlib::GL_UeberSystem);
  return 0;
}

// ---- gl_sprachenauswahl: v_zahl1 the language's index, 0 (German) without a choice ----

KV_START(GL_Sprachenauswahl) { return 0; }

KV_ON(GL_Sprachenauswahl, GL_Sprachenauswahl, Aktivierung) {
  // Set before a choice can be made, so that cancel and the close box, which do not write v_zahl1,
  // leave 0 behind.
  SetIntField("v_zahl1", 0);
  // With -1 no entry is marked, so a choice from an earlier call does not show as the present one.
  SetIntProperty("itemindex", kvlib::GL_Sprachenauswahl.GL_RG_Sprachenauswahl, -1);
  FocusDialogControl(kvlib::GL_Sprachenauswahl, "GL_B_Sprachenauswahl_OK");
  return 0;
}

KV_ON(GL_Sprachenauswahl, GL_B_Sprachenauswahl_OK, Klick) {
  // The index is still -1 when OK is pressed without a choice, so LanguageChoice has to turn that
  // into a language index too.
  SetIntField("v_zahl1", dialogs::LanguageChoice(GetIntProperty("itemindex", kvlib::GL_Sprachenauswahl.GL_RG_Sprachenauswahl)));
  CloseSmallDialog(kvlib::GL_Sprachenauswahl);
  return 0;
}

// A click on an entry stores it and closes the form at once; OK is not needed after it.
KV_ON(GL_Sprachenauswahl, GL_RG_Sprachenauswahl, Klick) {
  SetIntField("v_zahl1", dialogs::LanguageChoice(GetIntProperty("itemindex", kvlib::GL_Sprachenauswahl.GL_RG_Sprachenauswahl)));
  CloseSmallDialog(kvlib::GL_Sprachenauswahl);
  return 0;
}

// v_zahl1 is left alone: it still holds the 0 set at activation.
KV_ON(GL_Sprachenauswahl, GL_B_Sprachenauswahl_Abbruch, Klick) {
  CloseSmallDialog(kvlib::GL_Sprachenauswahl);
  return 0;
}

KV_ON(GL_Sprachenauswahl, GL_Sprachenauswahl, Schliessen) {
  CloseSmallDialog(kvlib::GL_Sprachenauswahl);
  return 0;
}

// ---- gl_infozeile: v_listeninhalt through its field ----

KV_START(GL_InfoZeile) { return 0; }

// The text is not cleared here, so what the caller put into v_listeninhalt is there to be edited.
KV_ON(GL_InfoZeile, GL_InfoZeile, Aktivierung) {
  FocusDialogControl(kvlib::GL_InfoZeile, "V_Listeninhalt");
  return 0;
}

// Empties the text but keeps the form open, with the cursor back in the field for new input.
KV_ON(GL_InfoZeile, GL_B_Infozeile_Loeschen, Klick) {
  SetCharField("v_listeninhalt", "");
  FocusDialogControl(kvlib::GL_InfoZeile, "V_Listeninhalt");
  return 0;
}

KV_ON(GL_InfoZeile, GL_B_Infozeile_Weiter, Klick) {
  CloseSmallDialog(kvlib::GL_InfoZeile);
  return 0;
}

// The close box keeps the text as it stands, just as the Weiter button does; there is no way back
// to the old text.
KV_ON(GL_InfoZeile, GL_InfoZeile, Schliessen) {
  CloseSmallDialog(kvlib::GL_InfoZeile);
  return 0;
}

// ---- gl_zahleneingabe, gl_zahleneingabe2: v_num5, v_num4 through their fields ----

KV_START(GL_Zahleneingabe) { return 0; }

KV_ON(GL_Zahleneingabe, GL_Zahleneingabe, Aktivierung) {
  // Goes out before the focus is set, and again at a later activation of the same form. The second
  // number form has no such step.
  SetProperty("order", kvlib::kvsystem, "NULL V_Num5");
  FocusDialogControl(kvlib::GL_Zahleneingabe, "V_Num5");
  return 0;
}

KV_ON(GL_Zahleneingabe, GL_B_ZahleneingabeWeiter, Klick) {
  // The button sends no close order of its own; whether the form closes rests on v_num5 alone.
  NumberInputStep();
  return 0;
}

// The close box closes the form whatever the number; the steps run all the same.
KV_ON(GL_Zahleneingabe, GL_Zahleneingabe, Schliessen) {
  NumberInputStep();
  return 0;
}

KV_START(GL_Zahleneingabe2) { return 0; }

// v_num4 is not reset, so the number the caller left in it stands in the field as the proposal.
KV_ON(GL_Zahleneingabe2, GL_Zahleneingabe2, Aktivierung) {
  FocusDialogControl(kvlib::GL_Zahleneingabe2, "V_Num4");
  return 0;
}

// Closes without looking at v_num4, so a caller must itself deal with 0 or a number out of its
// range.
KV_ON(GL_Zahleneingabe2, GL_B_Zahleneingabe2Weiter, Klick) {
  CloseSmallDialog(kvlib::GL_Zahleneingabe2);
  return 0;
}

KV_ON(GL_Zahleneingabe2, GL_Zahleneingabe2, Schliessen) {
  CloseSmallDialog(kvlib::GL_Zahleneingabe2);
  return 0;
}

// ---- gl_dateimemoeingabe: the system-table record of gl_dateimemoeingabe_start ----

KV_START(GL_DateiMemoEingabe) { return 0; }

KV_ON(GL_DateiMemoEingabe, GL_B_DateiMemo_EingabeOK, Klick) {
  // The write order goes before the close. It names the record but no row, and nothing here
  // positions PROTAB_Datei, so the table must still stand where the caller put it when OK is
  // pressed.
  SetProperty("order", kvlib::PROTAB_Datei, "Schreibeaus PROTAB_Satz");
  CloseSmallDialog(kvlib::GL_DateiMemoEingabe);
  return 0;
}

// Leaves without the write order; the fields of PROTAB_Satz are not set back here either.
KV_ON(GL_DateiMemoEingabe, GL_B_DateiMemo_EingabeEnde, Klick) {
  CloseSmallDialog(kvlib::GL_DateiMemoEingabe);
  return 0;
}

// The close box counts as the Ende button, not as OK: nothing is written.
KV_ON(GL_DateiMemoEingabe, GL_DateiMemoEingabe, Schliessen) {
  CloseSmallDialog(kvlib::GL_DateiMemoEingabe);
  return 0;
}
