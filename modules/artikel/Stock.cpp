// The stock figures on the card: those stored in the article's row, and the available line.
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/article/ArticleIndex.h"
#include "library/stock/StockRules.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

// Bookings of other programs since the read count; without the row the figures stay.
KV_PROCEDURE(ak_lagerdaten_lesen) {
  if (!kvlib::article::PositionByNumber()) return 0;
  for (const char* figure : {"AK_D_LAGERBESTAND", "AK_D_BESTELLBESTAND", "AK_D_AUFTRAGSBESTAND"})
    Artikel_Satz[figure].SetInt(kvlib::article::StoredWhole(figure));
  return 0;
}

KV_PROCEDURE(ak_verfuegbarer_bestand) {
  const std::string line = stock::AvailableLine(Artikel_Satz["ak_d_lagerbestand"].Int(), Artikel_Satz["ak_d_bestellbestand"].Int(),
                                                Artikel_Satz["ak_d_auftragsbestand"].Int(), kvlib::TextOf(Artikel_Satz["ak_d_lagercode"].Text()));
  ak_kartei.t_bestand_verfuegbar.SetCaption(line.c_str());
  return 0;
}
