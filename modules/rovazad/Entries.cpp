// The card's entries whose program part this version does not have yet: each passes its
// rights check first, as it will then, and says so.
#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"

using namespace kvmod;

#define FA_NOT_YET(control)            \
  KV_ON(fa_kartei, control, Klick) {   \
    kvlib::NotYetAvailable();          \
    return 0;                          \
  }
#define FA_NOT_YET_DOUBLE(control)          \
  KV_ON(fa_kartei, control, DoppelKlick) {  \
    kvlib::NotYetAvailable();               \
    return 0;                               \
  }
#define FA_NOT_YET_GUARDED(control, right)               \
  KV_ON(fa_kartei, control, Klick) {                     \
    if (kvlib::Permitted(right)) kvlib::NotYetAvailable(); \
    return 0;                                            \
  }

// Dunning, direct debits and follow-up letters.
FA_NOT_YET(fa_ml_mahntexte)

// Position entry, currency and payment amounts.
