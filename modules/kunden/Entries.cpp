// The card's entries whose program part this version does not have yet: each passes its
// rights check first, as it will then, and says so.
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/Notices.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

// Program parts of the guarded entries.
constexpr int kOrderSheetRight = 11;
constexpr int kAddressListRight = 12;
constexpr int kPhoneListRight = 13;
constexpr int kTurnoverListRight = 14;
constexpr int kSheetSeriesRight = 15;
constexpr int kBudgetListRight = 16;
constexpr int kPostcodeListRight = 17;
constexpr int kBirthdayListRight = 18;

void Guarded(int right) {
  if (kvlib::Permitted(right)) kvlib::NotYetAvailable();
}

}  // namespace

#define KU_NOT_YET(control)            \
  KV_ON(ku_kartei, control, Klick) {   \
    kvlib::NotYetAvailable();          \
    return 0;                          \
  }
#define KU_NOT_YET_GUARDED(control, right) \
  KV_ON(ku_kartei, control, Klick) {       \
    Guarded(right);                        \
    return 0;                              \
  }

// Lists and sheets.
KU_NOT_YET_GUARDED(ku_ml_telefonliste, kPhoneListRight)
KU_NOT_YET_GUARDED(ku_ml_telefonlistevorschau, kPhoneListRight)
KU_NOT_YET(ku_ml_kndruck)
// Letters, labels and stickers.
KU_NOT_YET(ku_ml_serienbrief)
KU_NOT_YET(ku_ml_serienbrief_alle)
KU_NOT_YET(ku_ml_serienfaxe)
KU_NOT_YET(ku_ml_serienfax_alle)
KU_NOT_YET(ku_ml_etikettendruck)
KU_NOT_YET(ku_ml_etikettendruck_versand)
KU_NOT_YET(ku_ml_etikettenseriendruck)
KU_NOT_YET(ku_ml_etikettenseriendruck_alle)
KU_NOT_YET(ku_ml_paketaufkleber)
KU_NOT_YET(ku_ml_paketaufkleber_serien)
KU_NOT_YET(ku_ml_paketaufkleber_serien_alle)
KU_NOT_YET(ku_ml_briefadresse_quer)
KU_NOT_YET(ku_ml_geburtstagsserienbrief)
KU_NOT_YET(ku_ml_geburtstagsserienbrief_naechstewoche)
KU_NOT_YET(ku_ml_geburtstagsserienbrief_frei)
KU_NOT_YET(ku_b_brief)
KU_NOT_YET(ku_b_faxdruck)
KU_NOT_YET(ku_b_kurznachricht)
KU_NOT_YET(ku_b_paket)
KU_NOT_YET(ku_b_versandbriefdruck)
KU_NOT_YET(ku_b_versandfaxdruck)
KU_NOT_YET(ku_b_versandpaketaufkleber)
// Exports.
KU_NOT_YET(ku_ml_adressexport)
KU_NOT_YET(ku_ml_ups_adressexport)
KU_NOT_YET(ku_ml_dpd)
KU_NOT_YET(ku_ml_dpd_delisprint)
KU_NOT_YET(ku_ml_dpd_heidler)
KU_NOT_YET(ku_ml_germanparcel)
KU_NOT_YET(ku_ml_emailexport)
KU_NOT_YET(ku_ml_emailexport_alle)
KU_NOT_YET(ku_ml_emailexport_erster)
// Settings and maintenance.
KU_NOT_YET(ku_ml_feld1bis9belegen)
KU_NOT_YET(ku_ml_markierung)
// The card's other buttons: turnover and dates.
