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
KU_NOT_YET(ku_b_kurznachricht)
// Exports.
// Settings and maintenance.
// The card's other buttons: turnover and dates.
