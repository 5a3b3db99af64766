// The customer program's settings dialog KU_Tabelle over PROTAB row 1: numbering by the
// counter or by hand, the captions of the nine free fields and the nine option flags.
#include <string>
#include <vector>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Protab.h"
#include "library/ProtabRow.h"
#include "library/document/Flags.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

// A namespace of its own: the program's sources are compiled as one unit.
namespace settings {

constexpr int kSettingsRight = 10;
constexpr int kOptions = 9;
constexpr const char* kOptionBoxes = "KU_Tabelle___PROTABWahl";
constexpr const char* kRowMissing = "Die Einstellungen der Kunden (PROTAB-Zeile 1) fehlen und werden nicht gespeichert.";

// The counter as read when the dialog opened: written back only when the user changed it, so
// that numbers another workstation drew meanwhile are kept.
int g_counterAsRead = 0;

const Protab& CustomerProtab() {
  static const Protab protab(PROTAB_Datei, Protab_Satz, SQL_Datei, SQL_Query, kvsystem);
  return protab;
}

std::string RecordText(const char* field) { return kvlib::TextOf(Protab_Satz[field].Text()); }

// The counter field and its label belong to numbering by the counter; option 2 (numbers per
// initial letter) only to numbers typed by hand.
void ShowNumbering(bool counter) {
  KU_Tabelle.ku_st_text1.SetVisible(counter);
  KU_Tabelle.protab_hauptzaehler.SetVisible(counter);
  KU_Tabelle.PROTABWahl2.SetVisible(!counter);
}

// Positions 1 to 9 from the boxes; an empty or short text is filled up to position 9, the
// positions after 9 stay as they are.
std::string FlagsFromBoxes() {
  std::string flags = RecordText("protab_einstellungen");
  if (flags.size() < kOptions) flags.resize(kOptions, 'N');
  const std::vector<bool> boxes = document::CheckedFlagBoxes(kOptionBoxes, kOptions);
  for (int p = 0; p < kOptions; ++p) flags[static_cast<std::size_t>(p)] = boxes[static_cast<std::size_t>(p)] ? 'J' : 'N';
  return flags;
}

bool Store() {
  Protab_Satz["protab_einstellungen"].SetText(FlagsFromBoxes().c_str());
  std::vector<std::string> fields = {"PROTAB_HAUPTNUMMERIERUNG", "PROTAB_EINSTELLUNGEN"};
  for (int i = 1; i <= kOptions; ++i) fields.push_back("PROTAB_TEXT" + std::to_string(i));
  if (Protab_Satz["protab_hauptzaehler"].Int() != g_counterAsRead) fields.push_back("PROTAB_HAUPTZAEHLER");
  return CustomerProtab().WriteFields(kunden::kSettingsRow, fields);
}

}  // namespace settings

KV_ON(ku_kartei, ku_ml_tabelle, Klick) {
  if (!kvlib::Permitted(settings::kSettingsRight)) return 0;
  // Without row 1 the dialog would show, and store over, whatever row lies nearest.
  if (!settings::CustomerProtab().Read(kunden::kSettingsRow)) {
    kvlib::Message(settings::kRowMissing);
    return 0;
  }
  kvsystem.Order("Lade KU_Tabelle");
  settings::g_counterAsRead = Protab_Satz["protab_hauptzaehler"].Int();
  const std::string numbering = settings::RecordText("protab_hauptnummerierung");
  if (numbering == "N" || numbering == "J") {
    KU_Tabelle.ku_st_checkbox1.SetBoolProperty("checked", numbering == "J");
    settings::ShowNumbering(numbering == "J");
  }
  for (int i = 1; i <= settings::kOptions; ++i) {
    const std::string field = "protab_text" + std::to_string(i);
    if (settings::RecordText(field.c_str()).empty())
      Protab_Satz[field.c_str()].SetText(("Feld " + std::to_string(i)).c_str());
  }
  KU_Tabelle.Order("ExklusivAnzeigen");
  kvsystem.Order("L\xF6sche KU_Tabelle");
  Call(ku_neuesblatt);
  return 0;
}

KV_START(KU_Tabelle) { return 0; }

KV_ON(KU_Tabelle, KU_Tabelle, Aktivierung) {
  document::ShowFlagBoxes(settings::kOptionBoxes, settings::kOptions, settings::RecordText("protab_einstellungen"));
  return 0;
}

KV_ON(KU_Tabelle, ku_st_checkbox1, Klick) {
  const bool counter = KU_Tabelle.ku_st_checkbox1.BoolProperty("checked");
  Protab_Satz["protab_hauptnummerierung"].SetText(counter ? "J" : "N");
  settings::ShowNumbering(counter);
  return 0;
}

KV_ON(KU_Tabelle, ku_st_b_ok, Klick) {
  if (!settings::Store()) kvlib::Message(settings::kRowMissing);
  KU_Tabelle.Order("Schliessen");
  return 0;
}

KV_ON(KU_Tabelle, ku_st_b_abbruch, Klick) {
  KU_Tabelle.Order("Schliessen");
  return 0;
}

KV_ON(KU_Tabelle, KU_Tabelle, Schliessen) {
  KU_Tabelle.Order("Schliessen");
  return 0;
}
