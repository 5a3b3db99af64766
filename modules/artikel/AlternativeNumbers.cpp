// An article found by one of its three other numbers when its own finds none: the supplier's
// article number, the EAN code and the barcode, through the article library's lookups. Each
// reads the row over the not-found marker of ak_d_artnr_lieferant, which tells the read that
// it found one.
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/Procedures.h"
#include "library/article/ArticleLookup.h"
#include "library/article/ArticleRules.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

std::string TypedNumber() { return kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text()); }

void ReadOn(bool found) {
  if (found) Call(ak_nacheinlesen);
}

}  // namespace

KV_PROCEDURE(ak_lesen_lieferanten_artikelnummer) {
  if (kvlib::article::ScannedNumber(TypedNumber())) {
    Call(ak_lesen_barcode_artikelnummer);
    if (!artikel::StillNotFound()) return 0;
  }
  ReadOn(kvlib::article::ReadBySupplierNumber(TypedNumber(), {&artikel::Hint}));
  return 0;
}

// A batch run reads without the notice window.
KV_PROCEDURE(ak_lesen_ean_artikelnummer) {
  ReadOn(kvlib::article::ReadByEan(TypedNumber(), {&artikel::Hint, SameText(v_alpha4, "STAPELLAUF")}));
  return 0;
}

// Barcodes begin at 100000, so a smaller number is not looked for.
KV_PROCEDURE(ak_lesen_barcode_artikelnummer) {
  ReadOn(kvlib::article::ReadByBarcode(TypedNumber(), {&artikel::Hint}));
  return 0;
}
