// The helpers the customer card's procedures share (Kunden.h): the profile of the address
// card, the settings flags, the hint line, the focus and the combo boxes.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/TextRules.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kunden {

// Gives the card's handlers short access to the customer record, the settings row and the card's
// controls. Text, Number and the functions built on them read Kunden_Satz afresh at each call, so
// they follow whatever customer the record holds at that moment. Blank stripping works through the
// shared variable v_zahltext and leaves its last result there.
const kvlib::address::Profile& Profile() { return kvlib::address::Customers(); }

// Positions count from 1: with the settings "NJ", Flag(1) is false and Flag(2) is true. A position
// below 1 or past the end of the text reads as off.
bool Flag(int p) {
  const std::string flags = kvlib::TextOf(Protab_Satz["protab_einstellungen"].Text());
  return p >= 1 && static_cast<std::size_t>(p) <= flags.size() && flags[static_cast<std::size_t>(p) - 1] == 'J';
}

bool AutomaticNumbering() { return SameText(Protab_Satz["protab_hauptnummerierung"].Text(), "J"); }

void Hint(const std::string& text) { ku_kartei.ku_phinweis.SetCaption(text.c_str()); }

void HintColour(const char* colour) { ku_kartei.ku_phinweis.SetProperty("font_farbe", colour); }

void FocusCard(const char* control) {
  kvsystem.SetProperty("activeform", "KU_Kartei");
  ku_kartei.ku_kartei_register1.SetProperty("activepage", "Kundenadresse");
  ku_kartei.SetProperty("activecontrol", control);
}

void CardToFront() {
  kvsystem.SetProperty("activeform", "KU_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
}

int Number() { return Kunden_Satz["ku_d_nummer"].Int(); }

std::string NumberText() { return std::to_string(Number()); }

std::string Text(const char* field) { return kvlib::TextOf(Kunden_Satz[field].Text()); }

bool Empty(const char* field) { return Text(field).empty(); }

void ShowValueInCombo(const Control& combo, const std::string& value, bool add) {
  combo.SetProperty("item", value.c_str());
  // An itemindex of -1 after setting the item means the list lacks the value; only then is it
  // added and chosen again. An empty value is not added.
  if (!add || value.empty() || combo.IntProperty("itemindex") != -1) return;
  combo.SetProperty("newitem", value.c_str());
  combo.SetProperty("item", value.c_str());
}

void ShowInCombo(const Control& combo, const char* field, bool add) { ShowValueInCombo(combo, Text(field), add); }

// Brings the search code and number still standing in the edit fields into the record, so that
// Text and Number see them.
void TakeTypedKey() {
  Kunden_Satz["ku_d_suchkode"].SetText(ku_kartei.ku_d_suchkode.Property("edittext"));
  Kunden_Satz["ku_d_nummer"].SetText(ku_kartei.ku_d_nummer.Property("edittext"));
}

std::string WithoutBlanks(const std::string& text) {
  v_zahltext = text.c_str();
  Call(gl_entferne_leerzeichen);
  return kvlib::TextOf(v_zahltext.Get());
}

// The procedure's rule applied to each text as it would through v_zahltext, with one look at
// its PROTAB row for all of them instead of one each.
std::vector<std::string> WithoutBlanks(std::initializer_list<std::string> texts) {
  // Stays without a value when the visit cannot position on row 5. The inner block ends the visit
  // before the texts are worked on.
  std::optional<std::string> settings;
  {
    kvlib::ProtabVisit visit;
    if (visit.Position(5)) settings = visit.Text("PROTAB_EINSTELLUNGEN");
  }
  std::vector<std::string> stripped;
  for (const std::string& text : texts) {
    v_zahltext = text.c_str();
    v_zahltext = text::EntferneLeerzeichen(kvlib::TextOf(v_zahltext.Get()), settings).c_str();
    stripped.push_back(kvlib::TextOf(v_zahltext.Get()));
  }
  return stripped;
}

}  // namespace kunden
