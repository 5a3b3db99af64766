// The article program's procedures and helpers that its source files share.
#pragma once

#include <array>
#include <string>

#include "sdk/Handles.h"
#include "startup/Procedure.h"

// The new sheet, the settings flags and the data files (NewSheet.cpp).
KV_EXTERN_PROCEDURE(ak_neuesblatt);
KV_EXTERN_PROCEDURE(ak_protab_lesen);
KV_EXTERN_PROCEDURE(ak_opendatabase);
KV_EXTERN_PROCEDURE(ak_kartei_zoom);
// Price-scale captions (PriceScales.cpp).
KV_EXTERN_PROCEDURE(ak_staffel_lesen);
// The price rows (Prices.cpp).
KV_EXTERN_PROCEDURE(ak_preisausgabe_normal);
KV_EXTERN_PROCEDURE(ak_preisausgabe_vkek);
KV_EXTERN_PROCEDURE(ak_landeswaehrung);
// Writing (Writing.cpp).
KV_EXTERN_PROCEDURE(ak_vorschreiben);
KV_EXTERN_PROCEDURE(ak_einfuegen);
KV_EXTERN_PROCEDURE(ak_aendern);
KV_EXTERN_PROCEDURE(ak_loeschen);
// Reading and what a read shows (Reading.cpp, Derivations.cpp).
KV_EXTERN_PROCEDURE(ak_lesen);
KV_EXTERN_PROCEDURE(ak_nacheinlesen);
// Stock figures (Stock.cpp).
KV_EXTERN_PROCEDURE(ak_lagerdaten_lesen);
KV_EXTERN_PROCEDURE(ak_verfuegbarer_bestand);

namespace artikel {

// The article area's row of PROTAB: settings flags, and the default price-scale group.
inline constexpr int kSettingsRow = 10;
inline constexpr int kFirstScaleGroup = 10;
inline constexpr int kLastScaleGroup = 85;

// Settings flag p (1-based) of protab_einstellungen as ak_protab_lesen left it: on for "J".
bool Flag(int p);
// The card's hint line.
void Hint(const std::string& text);
// The card in front, on its first page, with the focus on a control.
void FocusCard(const char* control);
// A currency field of the article and the card's combo box that shows it: the sales, the
// purchase and the second purchase currency.
struct CurrencyCombo {
  const char* field;
  const kvmod::Control& combo;
};
std::array<CurrencyCombo, 3> CurrencyCombos();
// The key of the article last reached by browsing or a read; empty at the start.
std::string& NavigationMark();

}  // namespace artikel
