// The card's own small events: a new sheet, the price-scale group's check and the price
// group's, and the supplier fields that choose the supplier index.
#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/Notices.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

KV_ON(ak_kartei, ak_b_leer, Klick) {
  Call(ak_neuesblatt);
  return 0;
}

KV_ON(ak_kartei, ak_ml_neuesblatt, Klick) {
  Call(ak_neuesblatt);
  return 0;
}

// Only the PROTAB rows 10 to 85 are price-scale groups.
KV_ON(ak_kartei, ak_d_staffelgruppe, Verlassen) {
  const int group = Artikel_Satz["ak_d_staffelgruppe"].Int();
  if (group >= artikel::kFirstScaleGroup && group <= artikel::kLastScaleGroup) {
    Call(ak_staffel_lesen);
    return 0;
  }
  Artikel_Satz["ak_d_staffelgruppe"].SetInt(artikel::kFirstScaleGroup);
  kvlib::Message("Wählen Sie bitte eine Staffelgruppe zwischen 10 und 85 aus.");
  ak_kartei.SetProperty("activecontrol", "AK_D_STAFFELGRUPPE");
  return 0;
}

// Only E, H and T, written in capitals, are price groups.
KV_ON(ak_kartei, ak_d_preisgruppe, Verlassen) {
  const std::string group = kvlib::TextOf(Artikel_Satz["ak_d_preisgruppe"].Text());
  if (group == "E" || group == "H" || group == "T") return 0;
  ak_kartei.SetProperty("activecontrol", "AK_D_PREISGRUPPE");
  Artikel_Satz["ak_d_preisgruppe"].SetText("E");
  kvlib::Message("Wählen Sie bitte als Preisgruppe E (Einzelpreis), H (Hunderterpreis) oder T (Tausenderpreis) aus.");
  return 0;
}

KV_ON(ak_kartei, ak_d_lieferantnummer, Klick) {
  v_weiterlesen = false;
  v_liindex = "LI_D_NUMMER";
  return 0;
}

KV_ON(ak_kartei, ak_d_lieferantsuchkode, Klick) {
  v_liindex = "LI_D_SUCHKODE";
  return 0;
}
