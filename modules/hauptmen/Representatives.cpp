// The sales-representative card SYS_Vertreterkartei: representative n lives in PROTAB row n,
// with a base commission and nine commission rates. The card keeps the record's contents of
// its caller: they are pushed before it opens and come back after it has closed.
#include <string>

#include "CardRows.h"
#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// Both tables pair a PROTAB column with the record variable shown on the card, and reading,
// storing and emptying all loop over them. A number typed in or a row chosen from the list fills
// the variables and enables the save and delete buttons. Saving copies the variables back into the
// row, while deleting empties them first and then stores them the same way. The menu entry
// surrounds all this: it puts the caller's record on the stack before the card touches the shared
// variables and takes it back at the end.
constexpr hauptmen::CardField kRepresentativeTexts[] = {{"PROTAB_VERTRETERNAME", "protab_vertretername"},
                                                        {"PROTAB_VERTRETERSTRASSE", "protab_vertreterstrasse"},
                                                        {"PROTAB_VERTRETERPLZ", "protab_vertreterplz"},
                                                        {"PROTAB_VERTRETERORT", "protab_vertreterort"},
                                                        {"PROTAB_VERTRETERTELEFON", "protab_vertretertelefon"},
                                                        {"PROTAB_VERTRETERTELEFAX", "protab_vertretertelefax"}};

// The rates stand apart from the texts because they travel as floating-point values, and an
// emptied card gives them 0 instead of an empty text. A further rate needs only its pair here to
// be read, stored and emptied.
constexpr hauptmen::CardField kRates[] = {{"PROTAB_VERTRETER_PROZENTE", "protab_vertreter_prozente"},
                                          {"PROTAB_VERTRETER_APROV1", "protab_vertreter_aprov1"},
                                          {"PROTAB_VERTRETER_APROV2", "protab_vertreter_aprov2"},
                                          {"PROTAB_VERTRETER_APROV3", "protab_vertreter_aprov3"},
                                          {"PROTAB_VERTRETER_APROV4", "protab_vertreter_aprov4"},
                                          {"PROTAB_VERTRETER_APROV5", "protab_vertreter_aprov5"},
                                          {"PROTAB_VERTRETER_APROV6", "protab_vertreter_aprov6"},
                                          {"PROTAB_VERTRETER_APROV7", "protab_vertreter_aprov7"},
                                          {"PROTAB_VERTRETER_APROV8", "protab_vertreter_aprov8"},
                                          {"PROTAB_VERTRETER_APROV9", "protab_vertreter_aprov9"}};

// Row to card. When AtCardRow finds no row, the variables keep what they held.
void ReadRepresentative() {
  kvlib::ProtabVisit visit;
  if (!hauptmen::AtCardRow(visit)) return;
  for (const auto& f : kRepresentativeTexts) SetCharField(f.variable, visit.Text(f.field).c_str());
  for (const auto& f : kRates) SetFloatField(f.variable, visit.Value(f.field));
}

// Card to row, the reverse of ReadRepresentative; without a row nothing is written. Deleting uses
// it too, with emptied variables.
void WriteRepresentative() {
  kvlib::ProtabVisit visit;
  if (!hauptmen::AtCardRow(visit)) return;
  for (const auto& f : kRepresentativeTexts) hauptmen::WriteCardText(f.field, GetCharField(f.variable));
  for (const auto& f : kRates) visit.SetValue(f.field, GetFloatField(f.variable));
}

// The number field empty, the rates 0 and the texts empty.
void EmptyRepresentativeCard() {
  kvsystem.Order("NULL PROTAB_NUMMER");
  for (const auto& f : kRates) SetFloatField(f.variable, 0);
  for (const auto& f : kRepresentativeTexts) SetCharField(f.variable, "");
}

void EnableRepresentativeButtons(bool on) {
  SYS_Vertreterkartei.sys_b_vertreterspeichern.SetEnabled(on);
  SYS_Vertreterkartei.sys_b_vertreterloeschen.SetEnabled(on);
}

// Common end of both ways to a representative, the typed number and the list. The cursor goes to
// the name, ready for editing.
void ShowRead() {
  ReadRepresentative();
  SYS_Vertreterkartei.SetProperty("activecontrol", "PROTAB_VERTRETERNAME");
  EnableRepresentativeButtons(true);
}

}  // namespace

// 60 is the number of "Vertreterkartei" in the program rows of Rights.cpp. A refused user leaves
// before anything is loaded or put on the stack.
KV_ON(hauptmenue, haupt_ml_vertreterkartei, Klick) {
  if (!kvlib::Permitted(60)) return 0;
  kvsystem.Order("Lade SYS_Vertreterkartei");
  // Must come before EmptyRepresentativeCard, which overwrites the record variables the caller
  // still needs.
  kvlib::Protab_Satz.Order("SchreibeStack");
  EmptyRepresentativeCard();
  kvlib::PROTAB_Datei.Order("Erster");
  kvlib::PR_MSBF_Vertreter.Order("schreibeIn SichtbareFelder von PROTAB_Datei");
  EnableRepresentativeButtons(false);
  SYS_Vertreterkartei.SetProperty("activecontrol", "PROTAB_NUMMER");
  SYS_Vertreterkartei.Order("ExklusivAnzeigen");
  kvsystem.Order("L\xF6sche SYS_Vertreterkartei");
  // The normal column list replaces the representatives' one set before the card was shown.
  kvlib::PR_MSBF_Normal.Order("schreibeIn SichtbareFelder von PROTAB_Datei");
  kvlib::Protab_Satz.Order("LeseStack");
  return 0;
}

// The card is prepared by its menu entry.
KV_START(SYS_Vertreterkartei) { return 0; }

// A number without a row still enables saving and deleting; they store nothing then.
KV_ON(SYS_Vertreterkartei, PROTAB_NUMMER, Verlassen) {
  if (GetIntField("protab_nummer") == 0) return 0;
  ShowRead();
  return 0;
}

KV_ON(SYS_Vertreterkartei, sys_b_vertreterliste, Klick) {
  // The range is emptied before the search and again after it, even when no row was chosen.
  kvlib::PROTAB_Datei.SetProperty("range", "");
  const bool chosen = hauptmen::ChooseCardRow("Vertreter suchen und einlesen");
  kvlib::PROTAB_Datei.SetProperty("range", "");
  if (chosen) ShowRead();
  return 0;
}

KV_ON(SYS_Vertreterkartei, sys_b_vertreterspeichern, Klick) {
  if (GetIntField("protab_nummer") == 0) return 0;
  WriteRepresentative();
  // The emptied card and the disabled buttons make the user read a representative again before the
  // next save.
  EmptyRepresentativeCard();
  EnableRepresentativeButtons(false);
  return 0;
}

// No question; the number stays on the card.
KV_ON(SYS_Vertreterkartei, sys_b_vertreterloeschen, Klick) {
  // Kept aside because emptying the card also clears the number, which must be back in place
  // before the row is written.
  const int number = GetIntField("protab_nummer");
  if (number == 0) return 0;
  EmptyRepresentativeCard();
  SetIntField("protab_nummer", number);
  WriteRepresentative();
  EnableRepresentativeButtons(false);
  return 0;
}

// Only empty fields take the town and the area code of the postcode.
KV_ON(SYS_Vertreterkartei, PROTAB_VERTRETERPLZ, Verlassen) {
  // gl_plz_lesen is given the postcode in plz_postleitzahl; its answer is read from plz_ort and
  // plz_vorwahl.
  SetCharField("plz_postleitzahl", GetCharField("protab_vertreterplz"));
  SYS_Vertreterkartei.SetEnabled(false);
  Call(gl_plz_lesen);
  SYS_Vertreterkartei.SetEnabled(true);
  const std::string town = kvlib::TextOf(GetCharField("plz_ort"));
  // Without a town the lookup counts as failed and all three fields stay as they are.
  if (town.empty()) return 0;
  // Area code 030 becomes "030 / ", ready for the number to be typed behind it. A telephone field
  // that already holds text is left alone.
  const std::string dialling = kvlib::TextOf(GetCharField("plz_vorwahl")) + " / ";
  const auto fillEmpty = [](const char* variable, const std::string& text) {
    if (kvlib::TextOf(GetCharField(variable)).empty()) SetCharField(variable, text.c_str());
  };
  fillEmpty("protab_vertreterort", town);
  fillEmpty("protab_vertretertelefon", dialling);
  fillEmpty("protab_vertretertelefax", dialling);
  return 0;
}

KV_ON(SYS_Vertreterkartei, b_protab_vertretertelefon, Klick) {
  // Takes the text standing in the edit control, not the record variable, and hands it over in
  // v_zahltext.
  v_zahltext = SYS_Vertreterkartei.PROTAB_VERTRETERTELEFON.Property("edittext");
  Call(gl_start_tapi);
  return 0;
}

// Closing stores nothing: changes not saved before are dropped when the menu entry takes the
// caller's record back from the stack.
KV_ON(SYS_Vertreterkartei, sys_b_schliessen, Klick) {
  SYS_Vertreterkartei.Order("Schliessen");
  return 0;
}

KV_ON(SYS_Vertreterkartei, SYS_Vertreterkartei, Schliessen) {
  SYS_Vertreterkartei.Order("Schliessen");
  return 0;
}
