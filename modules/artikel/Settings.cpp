// The article settings AK_Tabelle: the switches 1 to 7 of PROTAB row 10's settings text, the
// positions from 8 on kept as they were. A missing row 10 is made, so that OK never loses
// what was ticked.
#include <cmath>
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// Guards both card entries at the end, the settings and the scale card.
constexpr int kSettingsRight = 40;
constexpr int kSwitches = 7;

// Counts from 1 like the controls' names, while the array counts from 0. There is no range check,
// so n must lie between 1 and kSwitches.
const Control& Switch(int n) {
  const Control* boxes[kSwitches] = {&AK_Tabelle.PROTABWahl1, &AK_Tabelle.PROTABWahl2, &AK_Tabelle.PROTABWahl3,
                                     &AK_Tabelle.PROTABWahl4, &AK_Tabelle.PROTABWahl5, &AK_Tabelle.PROTABWahl6,
                                     &AK_Tabelle.PROTABWahl7};
  return *boxes[n - 1];
}

// PROTAB_Datei on row 10; true when it is there.
bool OnSettingsRow() {
  // The search takes its key from the Protab_Satz buffer, so the number is set there first.
  Protab_Satz["protab_nummer"].SetInt(artikel::kSettingsRow);
  PROTAB_Datei.Order("Auffrischen");
  PROTAB_Datei.SetIndexName("PROTAB_NUMMER");
  PROTAB_Datei.Order("FindePassenden PROTAB_Satz");
  PROTAB_Datei.SetProperty("field", "PROTAB_NUMMER");
  // The search can stop on a neighbouring row when row 10 is missing, so the number found is
  // compared before anyone reads or writes the row.
  return static_cast<int>(std::trunc(PROTAB_Datei.FloatProperty("fieldvalue"))) == artikel::kSettingsRow;
}

// The switches with the text's other positions as they were; a text shorter than seven is
// padded with blanks first.
std::string SettingsText(std::string text, const bool (&on)[kSwitches]) {
  if (text.size() < kSwitches) text.resize(kSwitches, ' ');
  // With only the second switch on, "JJ" is first padded to seven characters and becomes
  // "NJNNNNN"; an eighth character and those after it are not touched.
  for (int n = 0; n < kSwitches; ++n) text[static_cast<std::size_t>(n)] = on[n] ? 'J' : 'N';
  return text;
}

}  // namespace

KV_START(AK_Tabelle) { return 0; }

KV_ON(AK_Tabelle, AK_Tabelle, Aktivierung) {
  std::string text;
  if (OnSettingsRow()) {
    PROTAB_Datei.SetProperty("field", "PROTAB_EINSTELLUNGEN");
    text = kvlib::TextOf(PROTAB_Datei.Property("fieldtext"));
  }
  // The text is parked in the buffer because the OK handler takes the positions from 8 on from
  // there. With no row it is empty, and every switch starts unticked.
  Protab_Satz["protab_einstellungen"].SetText(text.c_str());
  for (int n = 1; n <= kSwitches; ++n) {
    Switch(n).SetBoolProperty("checked", false);
    // The length test comes first, so a short text is never read past its end; its absent
    // positions count as off, as does any letter but J.
    if (static_cast<std::size_t>(n) <= text.size() && text[static_cast<std::size_t>(n) - 1] == 'J')
      Switch(n).SetBoolProperty("checked", true);
  }
  AK_Tabelle.SetProperty("activecontrol", "PROTABWahl1");
  return 0;
}

KV_ON(AK_Tabelle, ak_b_tabelleok, Klick) {
  bool on[kSwitches] = {};
  for (int n = 1; n <= kSwitches; ++n) on[n - 1] = Switch(n).BoolProperty("checked");
  // The new text is complete before OnSettingsRow moves the table and before the buffer is emptied
  // below, so neither step can lose it.
  const std::string text = SettingsText(kvlib::TextOf(Protab_Satz["protab_einstellungen"].Text()), on);
  if (OnSettingsRow()) {
    PROTAB_Datei.SetProperty("field", "PROTAB_EINSTELLUNGEN");
    PROTAB_Datei.SetProperty("fieldtext", text.c_str());
  } else {
    // Emptied first so that the new row takes over no values left in the buffer from another
    // PROTAB row.
    Protab_Satz.Order("L\xF6scheFeldinhalte");
    Protab_Satz["protab_nummer"].SetInt(artikel::kSettingsRow);
    Protab_Satz["protab_einstellungen"].SetText(text.c_str());
    PROTAB_Datei.Order("SchreibeNeuAus PROTAB_Satz");
  }
  AK_Tabelle.Order("Schliessen");
  return 0;
}

// Leaves without writing, so the stored settings stay as they were.
KV_ON(AK_Tabelle, ak_b_tabelle_abbruch, Klick) {
  AK_Tabelle.Order("Schliessen");
  return 0;
}

KV_ON(AK_Tabelle, AK_Tabelle, Schliessen) {
  AK_Tabelle.Order("Schliessen");
  return 0;
}

KV_ON(ak_kartei, ak_ml_tabelle, Klick) {
  if (!kvlib::Permitted(kSettingsRight)) return 0;
  kvsystem.Order("Lade AK_Tabelle");
  // The form is freed in the next step, so everything OK has to save is written while it is still
  // shown.
  AK_Tabelle.Order("ExklusivAnzeigen");
  kvsystem.Order("L\xF6sche AK_Tabelle");
  Call(ak_neuesblatt);
  return 0;
}

KV_ON(ak_kartei, ak_ml_staffelkartei, Klick) {
  if (!kvlib::Permitted(kSettingsRight)) return 0;
  kvsystem.Order("Lade AK_Staffelkartei");
  AK_Staffelkartei.Order("ExklusivAnzeigen");
  kvsystem.Order("L\xF6sche AK_Staffelkartei");
  // v_alpha3 is shared with other parts of the card, the sales journals among them, so it is left
  // empty here.
  v_alpha3 = "";
  return 0;
}
