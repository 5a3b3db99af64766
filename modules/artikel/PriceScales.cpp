// The price-scale captions of the card: the quantities of the article's group, a PROTAB row
// from 10 to 85, above the eight sales prices; and a group picked from the list of groups.
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr int kScaleSteps = 8;

}  // namespace

// The nearest row counts: a group without row shows its neighbour's quantities.
KV_PROCEDURE(ak_staffel_lesen) {
  Protab_Satz["protab_nummer"].SetInt(Artikel_Satz["ak_d_staffelgruppe"].Int());
  PROTAB_Datei.SetIndexName("PROTAB_NUMMER");
  PROTAB_Datei.Order("FindePassenden PROTAB_Satz");
  const Control* labels[kScaleSteps] = {&ak_kartei.ak_t_vkpreis1, &ak_kartei.ak_t_vkpreis2, &ak_kartei.ak_t_vkpreis3,
                                        &ak_kartei.ak_t_vkpreis4, &ak_kartei.ak_t_vkpreis5, &ak_kartei.ak_t_vkpreis6,
                                        &ak_kartei.ak_t_vkpreis7, &ak_kartei.ak_t_vkpreis8};
  for (int n = 1; n <= kScaleSteps; ++n) {
    PROTAB_Datei.SetProperty("field", ("PROTAB_ZAHL" + std::to_string(n)).c_str());
    labels[n - 1]->SetCaption(Cat(FloatToStr(PROTAB_Datei.FloatProperty("fieldvalue")), " Stück"));
  }
  return 0;
}

// The group rows 10 to 85 offered for a choice; a cancel keeps group and captions.
KV_ON(ak_kartei, ak_b_staffelgruppe, Klick) {
  PROTAB_Datei.Order("Auffrischen");
  PROTAB_Datei.SetIndexName("PROTAB_NUMMER");
  PROTAB_Datei.SetProperty("range", "10 85");
  const bool chosen = artikel::ChosenInSearchDialog("PROTAB_Datei", "Staffelgruppe suchen", PR_MSBF_Staffel, PR_MSBF_Normal);
  // The chosen row is taken before the range goes, which moves the table to its first row.
  PROTAB_Datei.SetProperty("field", "PROTAB_NUMMER");
  const int group = static_cast<int>(PROTAB_Datei.FloatProperty("fieldvalue"));
  PROTAB_Datei.SetProperty("range", "");
  if (!chosen) return 0;
  Artikel_Satz["ak_d_staffelgruppe"].SetInt(group);
  Call(ak_staffel_lesen);
  return 0;
}
