// The card's entries whose program part this version does not have yet: each passes its
// rights check first, as it will then, and says so.
#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/Notices.h"

using namespace kvmod;

namespace {

// Program parts of the guarded entries.
constexpr int kSettingsRight = 40;

void Guarded(int right) {
  if (kvlib::Permitted(right)) kvlib::NotYetAvailable();
}

}  // namespace

#define AK_NOT_YET(control) \
  KV_ON(ak_kartei, control, Klick) { \
    kvlib::NotYetAvailable(); \
    return 0; \
  }
#define AK_NOT_YET_GUARDED(control, right) \
  KV_ON(ak_kartei, control, Klick) { \
    Guarded(right); \
    return 0; \
  }

AK_NOT_YET(ak_b_suchen)
AK_NOT_YET(ak_ml_suchliste)
AK_NOT_YET(ak_ml_suchen)
AK_NOT_YET(ak_ml_suchen_weiter)
AK_NOT_YET(ak_ml_lartikel)
AK_NOT_YET_GUARDED(ak_ml_tabelle, kSettingsRight)
AK_NOT_YET_GUARDED(ak_ml_staffelkartei, kSettingsRight)
AK_NOT_YET(ak_b_stueckliste)
AK_NOT_YET(ak_b_erster)
AK_NOT_YET(ak_b_letzter)
AK_NOT_YET(ak_b_naechster)
AK_NOT_YET(ak_b_voheriger)
AK_NOT_YET(ak_b_navigatorfilter)
AK_NOT_YET(ak_b_artikel_auftragsbestand)
AK_NOT_YET(ak_b_artikel_bestellbestand)
AK_NOT_YET(ak_la_b_zugang)
AK_NOT_YET(ak_b_lieferantlesen)
AK_NOT_YET(ak_b_lieferantsuchen)
AK_NOT_YET(ak_b_lieferantkartei)
AK_NOT_YET(ak_b_bildanforderung)
AK_NOT_YET(ak_b_scannen)
AK_NOT_YET(ak_b_grafikexport)
AK_NOT_YET(ak_b_grafik_loeschen)
AK_NOT_YET(ak_b_logoinfo)
AK_NOT_YET(ak_b_blatt_ep)
AK_NOT_YET(ak_b_blatt_sp)
