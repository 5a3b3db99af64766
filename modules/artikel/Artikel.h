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
KV_EXTERN_PROCEDURE(ak_suchen);
// The other numbers of an article (AlternativeNumbers.cpp).
KV_EXTERN_PROCEDURE(ak_lesen_lieferanten_artikelnummer);
KV_EXTERN_PROCEDURE(ak_lesen_ean_artikelnummer);
KV_EXTERN_PROCEDURE(ak_lesen_barcode_artikelnummer);
// Browsing, the navigator filter and the field search (Browsing.cpp).
KV_EXTERN_PROCEDURE(ak_reset_artikel);
KV_EXTERN_PROCEDURE(ak_sql_suchliste);
KV_EXTERN_PROCEDURE(ak_sql_artikellesen);
// The supplier link (Supplier.cpp).
KV_EXTERN_PROCEDURE(ak_li_lesen);
KV_EXTERN_PROCEDURE(ak_li_suchen);
KV_EXTERN_PROCEDURE(an_sql_lieferantenlesen);
// Pictures (Pictures.cpp).
KV_EXTERN_PROCEDURE(ak_loeschebild);
KV_EXTERN_PROCEDURE(bild_einpassen);
KV_EXTERN_PROCEDURE(ak_bildholen);
// Stock figures (Stock.cpp).
KV_EXTERN_PROCEDURE(ak_lagerdaten_lesen);
KV_EXTERN_PROCEDURE(ak_verfuegbarer_bestand);
// The stock selection and closing dialogs (StockDialogs.cpp).
KV_EXTERN_PROCEDURE(ak_lager_sql_selektion);
KV_EXTERN_PROCEDURE(ak_la_buchungsabschluss);
// The stock cards and lists (StockCards.cpp, StockLists.cpp).
KV_EXTERN_PROCEDURE(la_mliste);
KV_EXTERN_PROCEDURE(ak_la_kliste_ekpreise);
KV_EXTERN_PROCEDURE(la_bvliste_selektion);
// The removal of one article number's bookings (YearEnd.cpp).
KV_EXTERN_PROCEDURE(lagerleichen_loeschen);

namespace artikel {

// The article area's row of PROTAB: settings flags, and the default price-scale group.
inline constexpr int kSettingsRow = 10;
inline constexpr int kFirstScaleGroup = 10;
inline constexpr int kLastScaleGroup = 85;

// Settings flag p (1-based) of protab_einstellungen as ak_protab_lesen left it: on for "J".
bool Flag(int p);
// The card's hint line.
void Hint(const std::string& text);
// A field written only when its text differs: each write tells every control bound to it.
void ChangeText(const kvmod::Field& field, const std::string& text);
// The card in front, on its first page, with the focus on a control.
void FocusCard(const char* control);
// A currency field of the article and the card's combo box that shows it: the sales, the
// purchase and the second purchase currency.
struct CurrencyCombo {
  const char* field;
  const kvmod::Control& combo;
};
std::array<CurrencyCombo, 3> CurrencyCombos();
// The marker a read leaves in ak_d_artnr_lieferant while no fallback has found the article.
inline constexpr const char* kNotFoundMarker = "NGF";
bool StillNotFound();
// The end of a read-on sequence of the article or the supplier read (they share it).
void StopReadingOn();
// The notice window with a text.
void Notice(const char* text);
// The search dialog of haupt_dialog1 over a data file with the columns of `shown`, those of
// `all` afterwards; true when a row was chosen (the data file stands on it).
bool ChosenInSearchDialog(const char* dataFile, const char* caption, const kvmod::Control& shown,
                          const kvmod::Control& all);
// The card made the active form again, its messages handled once.
void ActivateCard();
// The picture of the article just read, loaded or offered on request, fitted (Pictures.cpp).
void ShowArticlePicture();
// The key of the article last reached by browsing or a read; empty at the start.
std::string& NavigationMark();
// The gauge of a long stock run from 0 to max, one step on, and hidden with the notice
// (StockProgress.cpp).
void StartProgress(int max);
void AdvanceProgress();
void HideProgress();
// A word of an outside program's command line, quoted when it holds a blank so that it stays
// one argument (ArticleListSteps.cpp).
std::string CommandArgument(const std::string& word);

}  // namespace artikel
