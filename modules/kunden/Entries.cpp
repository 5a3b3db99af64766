// The card's entries whose program part this version does not have yet: each says so.
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/Notices.h"
#include "sdk/Globals.h"

using namespace kvmod;

#define KU_NOT_YET(control)            \
  KV_ON(ku_kartei, control, Klick) {   \
    kvlib::NotYetAvailable();          \
    return 0;                          \
  }

// Sheets.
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
