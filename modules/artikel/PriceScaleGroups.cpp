// The price-scale card AK_Staffelkartei: a group of PROTAB rows 10 to 85 looked up by its
// number ("NEU" or "VORHANDEN" in v_alpha3), its eight quantities inserted or updated on OK and
// shown on the article card at once.
#include <cmath>
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// Keeps the card's entry in Protab_Satz, apart from the PROTAB_Datei table, until OK is clicked.
// Activating the card empties the entry; leaving the number field looks the group up and records
// in v_alpha3 whether OK has to add a row or change one. After a write the group number goes into
// the current article and ak_staffel_lesen redraws its captions.
constexpr int kQuantities = 8;

std::string QuantityField(int n) { return "PROTAB_ZAHL" + std::to_string(n); }

void ClearQuantities() {
  for (int n = 1; n <= kQuantities; ++n) Protab_Satz[QuantityField(n).c_str()].SetFloat(0);
}

int Group() { return Protab_Satz["protab_nummer"].Int(); }

bool ValidGroup(int group) { return group >= artikel::kFirstScaleGroup && group <= artikel::kLastScaleGroup; }

// PROTAB_Datei on the nearest row of the group; true when it is the group's.
bool OnGroupRow() {
  PROTAB_Datei.Order("Auffrischen");
  PROTAB_Datei.SetIndexName("PROTAB_NUMMER");
  PROTAB_Datei.Order("FindePassenden PROTAB_Satz");
  PROTAB_Datei.SetProperty("field", "PROTAB_NUMMER");
  // The search settles for a neighbour when the number has no row, so the found number is
  // compared: group 20 landing on row 25 gives false. On true the table stays on that row, which
  // the callers then read or write field by field.
  return static_cast<int>(std::trunc(PROTAB_Datei.FloatProperty("fieldvalue"))) == Group();
}

}  // namespace

KV_START(AK_Staffelkartei) { return 0; }

KV_ON(AK_Staffelkartei, AK_Staffelkartei, Aktivierung) {
  v_alpha3 = "";
  Protab_Satz["protab_nummer"].SetInt(0);
  ClearQuantities();
  AK_Staffelkartei.SetProperty("activecontrol", "PROTAB_NUMMER");
  return 0;
}

KV_ON(AK_Staffelkartei, PROTAB_NUMMER, Verlassen) {
  // A number outside the range goes back to 0 and the focus returns to the field; OK tests
  // ValidGroup again, so nothing is stored for it.
  if (!ValidGroup(Group())) {
    Protab_Satz["protab_nummer"].SetInt(0);
    ClearQuantities();
    AK_Staffelkartei.SetProperty("activecontrol", "PROTAB_NUMMER");
    return 0;
  }
  if (!OnGroupRow()) {
    v_alpha3 = "NEU";
    // Quantities of a group looked up before would otherwise be offered for the new one.
    ClearQuantities();
  } else {
    v_alpha3 = "VORHANDEN";
    for (int n = 1; n <= kQuantities; ++n) {
      PROTAB_Datei.SetProperty("field", QuantityField(n).c_str());
      Protab_Satz[QuantityField(n).c_str()].SetFloat(PROTAB_Datei.FloatProperty("fieldvalue"));
    }
  }
  AK_Staffelkartei.SetProperty("activecontrol", "PROTAB_ZAHL1");
  return 0;
}

KV_ON(AK_Staffelkartei, ak_staffelkartei_b_ok, Klick) {
  if (ValidGroup(Group())) {
    bool written = false;
    if (SameText(v_alpha3.Get(), "NEU")) {
      PROTAB_Datei.Order("Auffrischen");
      PROTAB_Datei.SetIndexName("PROTAB_NUMMER");
      PROTAB_Datei.Order("SchreibeNeuAus PROTAB_Satz");
      PROTAB_Datei.Order("Auffrischen");
      written = true;
    } else if (OnGroupRow()) {
      for (int n = 1; n <= kQuantities; ++n) {
        PROTAB_Datei.SetProperty("field", QuantityField(n).c_str());
        PROTAB_Datei.SetFloatProperty("fieldvalue", Protab_Satz[QuantityField(n).c_str()].Float());
      }
      written = true;
    }
    if (written) {
      // Set before the call, because ak_staffel_lesen takes the group from this field.
      Artikel_Satz["ak_d_staffelgruppe"].SetInt(Group());
      Call(ak_staffel_lesen);
    }
  }
  AK_Staffelkartei.Order("Schliessen");
  return 0;
}

KV_ON(AK_Staffelkartei, ak_staffelkartei_b_abbruch, Klick) {
  AK_Staffelkartei.Order("Schliessen");
  return 0;
}

KV_ON(AK_Staffelkartei, AK_Staffelkartei, Schliessen) {
  AK_Staffelkartei.Order("Schliessen");
  return 0;
}
