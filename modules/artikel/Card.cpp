// The helpers the article card's procedures share (Artikel.h): the settings flags, the hint
// line, the focus, the not-found marker, the end of reading on, the notice, the search dialog
// and the navigation mark.
#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace artikel {

// Positions count from 1, and only a capital J means on. A position below 1 or beyond the end of
// the settings text reads as off, so a short text needs no padding.
bool Flag(int p) {
  const std::string flags = kvlib::TextOf(Protab_Satz["protab_einstellungen"].Text());
  return p >= 1 && static_cast<std::size_t>(p) <= flags.size() && flags[static_cast<std::size_t>(p) - 1] == 'J';
}

void Hint(const std::string& text) { ak_kartei.ak_phinweis.SetCaption(text.c_str()); }

// Writes only when the text differs, so a field that already holds it is not touched.
void ChangeText(const Field& field, const std::string& text) {
  if (kvlib::TextOf(field.Text()) != text) field.SetText(text.c_str());
}

void FocusCard(const char* control) {
  kvsystem.SetProperty("activeform", "AK_Kartei");
  ak_kartei.ak_kartei_register1.SetProperty("activepage", "Artikel-Stammdaten");
  ak_kartei.SetProperty("activecontrol", control);
}

// Pairs each currency field of the article record with the combo box that shows it, so callers can
// treat all three in one loop.
std::array<CurrencyCombo, 3> CurrencyCombos() {
  return {{{"ak_d_vkwaehrung", ak_kartei.ak_cb_vkwaehrung},
           {"ak_d_ekwaehrung", ak_kartei.ak_cb_ekwaehrung},
           {"ak_d_ek2waehrung", ak_kartei.ak_cb_ek2waehrung}}};
}

bool StillNotFound() { return SameText(Artikel_Satz["ak_d_artnr_lieferant"].Text(), kNotFoundMarker); }

void StopReadingOn() {
  v_weiterlesen = false;
  v_suchkode = "";
}

// The notice window stays open; the caller hides GL_NA_Fenster when its work is done.
void Notice(const char* text) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text);
  Call(gl_na_fenster_zeigen);
}

bool ChosenInSearchDialog(const char* dataFile, const char* caption, const Control& shown, const Control& all) {
  Haupt_Dialog1.SetProperty("datafilename", dataFile);
  Haupt_Dialog1.SetProperty("caption", caption);
  Haupt_Dialog1.SetProperty("dialogkind", "SuchDialog");
  shown.Order(Cat("schreibeIn SichtbareFelder von ", dataFile));
  Haupt_Dialog1.Order("StarteDialog");
  // The full field list is put back after the dialog, whether it was confirmed or cancelled, so
  // the short list applies only during the search.
  all.Order(Cat("schreibeIn SichtbareFelder von ", dataFile));
  kvsystem.SetProperty("cursor", "crStandard");
  return SameText(Haupt_Dialog1.Property("messagereturn"), "daOK");
}

void ActivateCard() {
  kvsystem.SetProperty("activeform", "AK_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
}

// The string is created empty on the first call and lives until the program ends. It is returned
// by reference, so callers move the mark by assigning to the result.
std::string& NavigationMark() {
  static std::string mark;
  return mark;
}

}  // namespace artikel
