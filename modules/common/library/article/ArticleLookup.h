// An article found by one of its other numbers when its own number finds none, as every
// program that takes an article into a position or a card does it: by the supplier's article
// number, by the EAN code and by the numeric barcode, each a select of the article's key with
// the typed value quoted, the notice window shown while it runs (not in a batch run), then the
// row of that key read into Artikel_Satz when it still carries exactly that key; and the
// search list of the field search and the search dialog over the article file by number. Each search tells its hints through the
// caller's hint line:
//
//   const kvlib::article::Lookup lookup{&ShowHint, batchRun};
//   if (kvlib::article::ReadBySupplierNumber(typed, lookup)) ...   // Artikel_Satz holds it
#pragma once

#include <string>

namespace kvlib::article {

struct Lookup {
  void (*hint)(const std::string& text);
  bool quiet = false;  // a batch run: no notice window
};

// " Kein Artikel mit dieser Lieferanten-Artikelnummer gefunden..." or " Artikel über die
// Artikel-Nr. des Lieferanten gefunden...."; several articles with that number: the first.
bool ReadBySupplierNumber(const std::string& typed, const Lookup& lookup);
// " Kein Artikel mit diesem Lieferanten-EAN-Code gefunden..." or " Artikel über den EAN-Code
// des Lieferanten gefunden...."; an EAN code whose article row is gone reads nothing, silently.
bool ReadByEan(const std::string& typed, const Lookup& lookup);
// Only a typed number that stands for a barcode (ArticleRules.h) is looked for, else false
// without a hint; " Kein Barcodeeintrag gefunden..." or " Artikel über den Barcodeeintrag
// gefunden....".
bool ReadByBarcode(const std::string& typed, const Lookup& lookup);

// The search list "Suche in einem Feld der Artikelkartei" over the articles of the field
// search's condition (its values quoted by the field search); true when the user chose a row
// (the row stands current in SQL_Datei).
bool ChosenInSearchList(const std::string& condition);
// The article of the row chosen in the search list read into Artikel_Satz; false when it no
// longer exists (the buffer is left as it was).
bool ReadChosenRow();

// The search dialog "Artikel aus Datei suchen" over Artikel_Datei on the index "AK_D_NUMMER"
// with the search columns, then all columns again; true when the user chose a row (the row
// stands current in Artikel_Datei).
bool ChosenInSearchDialog();

}  // namespace kvlib::article
