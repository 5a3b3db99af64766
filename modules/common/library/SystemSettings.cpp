// The settings form GL_Systemtabelle: its start procedure gl_systemtabelle_start (fill from the
// named variables, the local TOV.INI and system-table row 5, show modally, restart the main
// menu after an alias change) and its handlers (OK writes row 5, row 6's file-store path and
// the local TOV.INI), and the three label-setup dialogs. The caller loads and deletes the
// model. Line building and the switches are SystemSettingsText.cpp.
//
// Three directories lose their closing backslash only in the file: the variables keep theirs
// (one is added where it was typed without), so a save that fails leaves them intact. The SQL
// password is never written: "LOGINPASSWORT=" stays with an empty value.
#include <array>
#include <string>
#include <vector>

#include "library/Chain.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/Protab.h"
#include "library/ProtabRow.h"
#include "library/SystemSettingsText.h"
#include "sdk/Sql.h"
#include "startup/Procedure.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr const char* kSettingsAddressFields[] = {"se_d_name",    "se_d_abteilung", "se_d_strasse", "se_d_plz",
                                                  "se_d_ort",     "se_d_telefon",   "se_d_telefax", "se_d_email"};

// Combo box and the variable it stands for.
struct SettingsCombo {
  const char* control;
  const char* variable;
};
constexpr SettingsCombo kPrinterCombos[] = {
    {"st_cb_faxdevice", "v_faxdevice"},
    {"st_cb_emaildevice", "v_emaildevice"},
    {"st_cb_briefbogen", "v_druckkanal_briefbogen"},
    {"st_cb_listen", "v_druckkanal_listen"},
    {"st_cb_aufkleber", "v_druckkanal_aufkleber"},
    {"st_cb_faxpapier", "v_druckkanal_faxbogen"},
    {"st_cb_bilder", "v_druckkanal_bilder"},
    {"st_cb_etiketten", "v_druckkanal_etiketten"},
    {"st_cb_auszeichnung", "v_druckkanal_auszeichnung"},
};
// The four aliases that override the shared one; a change restarts the main menu.
constexpr SettingsCombo kAliasCombos[] = {
    {"st_cb_alias_kunden", "v_alias_kunde"},
    {"st_cb_alias_lieferanten", "v_alias_lieferant"},
    {"st_cb_alias_artikel", "v_alias_artikel"},
    {"st_cb_alias_lager", "v_alias_lager"},
};
constexpr SettingsCombo kCurrencyCombo = {"st_cb_waehrung", "v_landeswaehrung"};
constexpr const char* kBackslashDirectories[] = {"v_aliaslokal", "v_alias", "v_bitmappfad"};

std::string SettingsText(const char* ring) { return kvlib::TextOf(ring); }

// A control of the form by its name ("gl_systemtabelle___<name>").
kv4::Component* SettingsControl(const std::string& name) {
  return GetCompPointer(("gl_systemtabelle___" + name).c_str());
}

void SettingsSystemOrder(const std::string& order) { SetProperty("order", kvlib::kvsystem, order.c_str()); }

void SettingsMessage(const std::string& text) {
  SetProperty("caption", kvlib::Haupt_Dialog1, text.c_str());
  kvmod::Call(gl_okmeldung);
}

void SettingsNotice(const char* text) {
  SetProperty("caption", kvlib::GL_NA_Fenster.GL_NA_Text, text);
  kvmod::Call(gl_na_fenster_zeigen);
}

std::string SettingsUpper(const std::string& text) {
  SetProperty("text", kvlib::TextManager, text.c_str());
  SetProperty("order", kvlib::TextManager, "SchreibeGross");
  return SettingsText(GetProperty("text", kvlib::TextManager));
}

// The file's lines in v_memo2, as typed and upper-cased; none when it does not exist.
void SettingsFileLines(const std::string& file, std::vector<std::string>& typed, std::vector<std::string>& upper) {
  typed.clear();
  upper.clear();
  if (!kvlib::FileExists(file)) return;
  SetProperty("order", kvlib::V_Memo2, ("LadeDatei " + file).c_str());
  const int count = GetIntProperty("itemcount", kvlib::V_Memo2);
  for (int i = 0; i < count; ++i) {
    SetIntProperty("itemindex", kvlib::V_Memo2, i);
    typed.push_back(SettingsText(GetProperty("item", kvlib::V_Memo2)));
  }
  for (const std::string& line : typed) upper.push_back(SettingsUpper(line));
}

void ClearSettingsAddress() {
  for (const char* field : kSettingsAddressFields) SetCharField(field, "");
}

// A typed directory ends with one closing backslash more than the file's value: added where it
// was typed without, never doubled. An empty one stays empty.
void SettingsClosingBackslashes() {
  for (const char* variable : kBackslashDirectories) {
    const std::string value = SettingsText(GetCharField(variable));
    if (!value.empty()) SetCharField(variable, kvlib::WithClosingBackslash(value).c_str());
  }
}

std::string JoinedAliases() {
  std::string joined;
  for (const SettingsCombo& combo : kAliasCombos) joined += SettingsText(GetCharField(combo.variable)) + "|";
  return joined;
}

// Steps 3 and 4: the web browser and two switches of the local TOV.INI. Without a
// WEB_BROWSER line the field is empty, not the caller's v_alpha1.
void LoadLocalSettings() {
  std::vector<std::string> typed;
  std::vector<std::string> upper;
  SettingsFileLines(SettingsText(GetCharField("v_aliaslokal")) + "TOV.INI", typed, upper);
  SetCharField("v_alpha1", kvlib::SettingsValue(upper, typed, "WEB_BROWSER=", 100, true).c_str());
  const bool faxSign = kvlib::SettingsValue(upper, typed, "NUR_FAX_SIGN=", 4, true) == "WAHR";
  const bool parcelAcross = kvlib::SettingsValue(upper, typed, "PAKET_QUER=", 4, true) == "WAHR";
  SetBoolProperty("checked", SettingsControl("st_bx_faxsign"), faxSign);
  SetBoolProperty("checked", SettingsControl("st_bx_aufkleberhochkant"), parcelAcross);
  SetBoolProperty("checked", SettingsControl("st_bx_zoom"), GetBoolField("v_zoom") == 1);
  SetBoolProperty("checked", SettingsControl("st_bx_hintergrund"), GetBoolField("v_hintergrund") == 1);
}

// Steps 5 and 6: row 5 into the record, or an empty record when the row is missing.
void LoadSystemRow() {
  bool found = false;
  {
    kvlib::ProtabVisit visit;
    found = visit.Position(5);
    if (found) SetProperty("order", kvlib::PROTAB_Datei, "LeseIn PROTAB_satz");
  }
  if (!found) {
    SetProperty("order", kvlib::Protab_Satz, "L\xF6scheFeldInhalte");
    SettingsMessage(
        "Der Satz 5 der System-Tabelle fehlt: die eigene Adresse und die Systemschalter werden leer gezeigt und "
        "nicht gespeichert.");
  }
  const std::string switches = SettingsText(GetCharField("protab_einstellungen"));
  if (switches.empty()) SetCharField("protab_einstellungen", std::string(kvlib::kSwitchFieldLength, 'N').c_str());
  const std::vector<std::string> lines = kvlib::MemoTextLines(SettingsText(GetCharField("protab_memo1")));
  for (std::size_t i = 0; i < std::size(kSettingsAddressFields) && i < lines.size(); ++i)
    SetCharField(kSettingsAddressFields[i], lines[i].c_str());
  const std::string stored = SettingsText(GetCharField("protab_einstellungen"));
  for (std::size_t p = 1; p <= kvlib::kSettingsSwitchCount; ++p)
    SetBoolProperty("checked", SettingsControl("protabwahl" + std::to_string(p)), kvlib::SwitchOn(stored, p));
}

void FillCombo(kv4::Component* combo, const char* readOrder) {
  SetProperty("order", combo, "leeren");
  SetProperty("order", combo, readOrder);
  SetProperty("newitem", combo, "");
}

// Step 7: the printers the label report offers, the aliases of the engine, current values.
void FillSettingsCombos() {
  SettingsSystemOrder("Lade GL_Etikett");
  for (const SettingsCombo& combo : kPrinterCombos)
    FillCombo(SettingsControl(combo.control), "LeseEigenschaften Ger\xE4t von Etiketten_Report");
  SettingsSystemOrder("L\xF6sche GL_Etikett");
  for (const SettingsCombo& combo : kAliasCombos)
    FillCombo(SettingsControl(combo.control), "LeseEigenschaften Alias von PROTAB_Datei");
  SetProperty("text", SettingsControl(kCurrencyCombo.control), GetCharField(kCurrencyCombo.variable));
  for (const SettingsCombo& combo : kPrinterCombos)
    SetProperty("text", SettingsControl(combo.control), GetCharField(combo.variable));
  for (const SettingsCombo& combo : kAliasCombos)
    SetProperty("text", SettingsControl(combo.control), GetCharField(combo.variable));
}

void HideIfThere(const char* name) {
  if (kv4::Component* form = GetCompPointer(name)) SetBoolProperty("visible", form, 0);
}

// Step 10: the main menu starts anew with the new aliases, from an empty program stack.
void RestartAfterAliasChange() {
  HideIfThere("gl_systemtabelle");
  HideIfThere("hauptmenue");
  SettingsMessage(
      "Die Aliase wurden ge\xE4ndert, damit dies wirksam wird mu\xDF nun das Programm-System neu gestartet werden...");
  SetCharField("v_woher", "");
  for (const char* slot : {"v_woher1", "v_woher2", "v_woher3", "v_woher4", "v_woher5"}) SetCharField(slot, "");
  kvlib::StartChained("HAUPTMEN");
}

// OK steps 1 to 3: switches and address into the record, written to row 5 only.
void SaveSystemRow() {
  std::array<bool, kvlib::kSettingsSwitchCount> choices{};
  for (std::size_t p = 1; p <= choices.size(); ++p)
    choices[p - 1] = GetBoolProperty("checked", SettingsControl("protabwahl" + std::to_string(p))) == 1;
  const std::string switches =
      kvlib::SwitchesWithChoices(SettingsText(GetCharField("protab_einstellungen")), choices);
  SetCharField("protab_einstellungen", switches.c_str());
  kv4::Component* memo = SettingsControl("protab_memo1");
  SetProperty("order", memo, "leeren");
  for (const char* field : kSettingsAddressFields) SetProperty("newitem", memo, GetCharField(field));
  // Row 5 is the system's area row too: its other fields stay as they are.
  (void)kvlib::LibraryProtab().WriteFields(
      5, std::vector<std::string>(kvlib::kSettingsRowFields.begin(), kvlib::kSettingsRowFields.end()));
}

// OK step 5: row 6's file-store path, the value quoted by the SDK's one quoting.
void SaveFileStorePath() {
  std::string store = SettingsText(GetCharField("v_dateiablage"));
  if (!store.empty() && store.back() != '\\') store += '\\';
  SetCharField("v_dateiablage", store.c_str());
  SetBoolProperty("active", kvlib::SQL_Datei, 0);
  SetProperty("databasename", kvlib::SQL_Datei, GetProperty("databasename", kvlib::PROTAB_Datei));
  kvmod::sql::Statement update("Update PROTAB SET PROTAB_TEXT10 = ");
  update.Value(store).Sql(" Where PROTAB_NUMMER = 6");
  SetProperty("sqlexec", kvlib::SQL_Datei, update.c_str());
  SetBoolProperty("active", kvlib::SQL_Datei, 0);
}

std::vector<std::string> SettingsIniValues() {
  std::vector<std::string> values;
  for (const kvlib::SettingsIniLine& line : kvlib::kSettingsIniLines) {
    if (line.source == kvlib::IniSource::CheckBox) {
      values.push_back(GetBoolProperty("checked", GetCompPointer(line.name)) == 1 ? "1" : "0");
    } else if (line.kind == kvlib::IniValueKind::Truth) {
      values.push_back(GetBoolField(line.name) == 1 ? "1" : "0");
    } else if (line.kind == kvlib::IniValueKind::Secret) {
      values.emplace_back();
    } else {
      values.push_back(SettingsText(GetCharField(line.name)));
    }
  }
  return values;
}

// DATABASE, USERNAME, MANDANT, WAEHRUNG and SPRACHE act only from the program directory's
// TOV.INI: say so when that one holds other values than the lines just written.
void WarnProgramOnlyKeys(const std::vector<std::string>& written, const std::string& localDir) {
  const std::string programDir = SettingsText(GetCharField("v_programmverzeichniss"));
  if (programDir.empty()) return;  // no system start ran: nothing to compare with
  if (SameText(kvlib::WithClosingBackslash(programDir).c_str(), kvlib::WithClosingBackslash(localDir).c_str()))
    return;
  std::vector<std::string> typed;
  std::vector<std::string> upper;
  SettingsFileLines(programDir + "TOV.INI", typed, upper);
  std::vector<std::string> writtenUpper;
  for (const std::string& line : written) writtenUpper.push_back(SettingsUpper(line));
  const std::vector<std::string_view> keys = kvlib::ProgramOnlyKeysDiffering(upper, typed, writtenUpper, written);
  if (keys.empty()) return;
  std::string names;
  for (const std::string_view key : keys)
    names += (names.empty() ? "" : ", ") + std::string(key.substr(0, key.size() - 1));
  SettingsMessage("Die Eintr\xE4ge " + names +
                  " der lokalen TOV.INI weichen von der TOV.INI des Programmverzeichnisses ab: der Systemstart "
                  "liest sie nur dort, sie wirken erst, wenn sie auch dort ge\xE4ndert werden.");
}

// OK step 7: the lines replace the local TOV.INI whole.
void SaveLocalSettings() {
  const std::vector<std::string> lines = kvlib::SettingsIniFile(SettingsIniValues());
  SetProperty("order", kvlib::V_Memo, "Leeren");
  for (const std::string& line : lines) SetProperty("newitem", kvlib::V_Memo, line.c_str());
  const std::string localDir = kvlib::WithoutClosingBackslash(SettingsText(GetCharField("v_aliaslokal")));
  SetProperty("order", kvlib::V_Memo, ("SichereDatei " + localDir + "\\TOV.INI").c_str());
  WarnProgramOnlyKeys(lines, localDir);
}

void CloseSettingsDialog(const char* form) { SetProperty("order", GetCompPointer(form), "Schliessen"); }

void ShowLabelDialog(const char* model, const char* form) {
  SettingsSystemOrder(std::string("Lade ") + model);
  SetProperty("order", GetCompPointer(form), "ExklusivAnzeigen");
  SettingsSystemOrder(std::string("L\xF6sche ") + model);
}

}  // namespace

KV_PROCEDURE(gl_systemtabelle_start) {
  SetIntField("v_druckzaehler", 1);
  kvmod::Call(gl_berechtigung);
  if (GetIntField("v_druckzaehler") < 0) return 0;
  SettingsNotice(" Lade und analysiere Systemparameter, bitte warten.... ");
  ClearSettingsAddress();
  const std::string savedAlpha1 = SettingsText(GetCharField("v_alpha1"));
  SetBoolField("v_timerflag", 0);
  LoadLocalSettings();
  SetProperty("order", kvlib::Protab_Satz, "SchreibeStack");
  LoadSystemRow();
  FillSettingsCombos();
  const std::string aliasesBefore = JoinedAliases();
  SetBoolProperty("visible", kvlib::GL_NA_Fenster, 0);
  SetProperty("order", kvlib::GL_Systemtabelle, "ExklusivAnzeigen");

  SetProperty("order", kvlib::Protab_Satz, "LeseStack");
  SetCharField("v_alpha1", savedAlpha1.c_str());
  SetBoolField("v_zoom", GetBoolProperty("checked", SettingsControl("st_bx_zoom")) == 1);
  ClearSettingsAddress();
  SettingsClosingBackslashes();
  if (JoinedAliases() != aliasesBefore) RestartAfterAliasChange();
  SetBoolField("v_timerflag", 1);
  return 0;
}

KV_ON(GL_Systemtabelle, syt_b_ok, Klick) {
  SaveSystemRow();
  SettingsClosingBackslashes();
  SaveFileStorePath();
  SetCharField(kCurrencyCombo.variable, GetProperty("text", SettingsControl(kCurrencyCombo.control)));
  for (const SettingsCombo& combo : kPrinterCombos)
    SetCharField(combo.variable, GetProperty("text", SettingsControl(combo.control)));
  for (const SettingsCombo& combo : kAliasCombos)
    SetCharField(combo.variable, GetProperty("text", SettingsControl(combo.control)));
  SaveLocalSettings();
  CloseSettingsDialog("gl_systemtabelle");
  return 0;
}

KV_ON(GL_Systemtabelle, syt_b_abbruch, Klick) {
  CloseSettingsDialog("gl_systemtabelle");
  return 0;
}

KV_ON(GL_Systemtabelle, GL_Systemtabelle, Schliessen) {
  CloseSettingsDialog("gl_systemtabelle");
  return 0;
}

KV_ON(GL_Systemtabelle, v_winwordpfad, Verlassen) {
  if (!kvlib::FileExists(SettingsText(GetCharField("v_winwordpfad"))))
    SettingsMessage("Der von Ihnen eingegebene Programmpfad ist falsch und existiert nicht !!!");
  return 0;
}

KV_ON(GL_Systemtabelle, syt_b_ak_etikett_einrichten, Klick) {
  ShowLabelDialog("GL_Systemtabelle_AK_Etikett", "gl_systemtabelle_ak_etikett");
  return 0;
}

KV_ON(GL_Systemtabelle, syt_b_ak_etikett2_einrichten, Klick) {
  ShowLabelDialog("GL_Systemtabelle_AK_Etikett2", "gl_systemtabelle_ak_etikett2");
  return 0;
}

KV_ON(GL_Systemtabelle, syt_b_ak_etikett3_einrichten, Klick) {
  ShowLabelDialog("GL_Systemtabelle_AK_Etikett3", "gl_systemtabelle_ak_etikett3");
  return 0;
}

KV_ON(GL_Systemtabelle_AK_Etikett, GL_Systemtabelle_B_AK_Etikett, Klick) {
  CloseSettingsDialog("gl_systemtabelle_ak_etikett");
  return 0;
}

KV_ON(GL_Systemtabelle_AK_Etikett, GL_Systemtabelle_AK_Etikett, Schliessen) {
  CloseSettingsDialog("gl_systemtabelle_ak_etikett");
  return 0;
}

KV_ON(GL_Systemtabelle_AK_Etikett2, GL_Systemtabelle_B_AK_Etikett2, Klick) {
  CloseSettingsDialog("gl_systemtabelle_ak_etikett2");
  return 0;
}

KV_ON(GL_Systemtabelle_AK_Etikett2, GL_Systemtabelle_AK_Etikett2, Schliessen) {
  CloseSettingsDialog("gl_systemtabelle_ak_etikett2");
  return 0;
}

KV_ON(GL_Systemtabelle_AK_Etikett3, GL_Systemtabelle_B_AK_Etikett3, Klick) {
  CloseSettingsDialog("gl_systemtabelle_ak_etikett3");
  return 0;
}

KV_ON(GL_Systemtabelle_AK_Etikett3, GL_Systemtabelle_AK_Etikett3, Schliessen) {
  CloseSettingsDialog("gl_systemtabelle_ak_etikett3");
  return 0;
}

KV_START(GL_Systemtabelle) { return 0; }
KV_START(GL_Systemtabelle_AK_Etikett) { return 0; }
KV_START(GL_Systemtabelle_AK_Etikett2) { return 0; }
KV_START(GL_Systemtabelle_AK_Etikett3) { return 0; }
