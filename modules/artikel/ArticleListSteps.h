// What the article, price, stock and bill-of-materials lists of the card share: the first
// steps of the list start sequence (the selection dialog on its preset sort, the user free to
// change field and direction), money through gl_zahlrunden, single columns of a data file's
// row, and the card's menu pattern around gl_reportmodell. The report start itself is
// kvlib::lists::Print.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

#include "sdk/Handles.h"

namespace artikel::lists {

// The selection over Artikel_Datei preset to AK_D_NUMMER ascending; false after "ABBRUCH" or
// "LEER" (the dialog has said so).
bool SelectArticles(const char* title, const char* extra);
// gl_zahlrunden's text of a value; the rounded value stays in v_rundung.
std::string Rounded(double value);
std::string FieldText(const kvmod::DataFile& file, const char* field);
double FieldValue(const kvmod::DataFile& file, const char* field);
// The eight quantities of the price-scale group into protab_zahl1..8 of PROTAB_Satz. A group
// that is not there yields the nearest row's quantities, as the card shows them too.
void ScaleQuantities(int group);
// ScaleQuantities over a list's rows: each group's row read once, and Protab_Satz left alone
// while the rows keep the group of the row before. Emptied at a list's start.
class ScaleQuantitiesOfRun {
public:
  void Show(int group);
  void Clear();

private:
  std::unordered_map<int, std::array<double, 8>> m_groups;
  std::optional<int> m_shown;
};

// How a menu entry starts its list model.
struct ListEntry {
  const char* model;         // v_modellname
  bool preview;              // "Vorschau", else v_ausgabe
  int right = 0;             // program part checked first; 0: none
  bool articleIndex = true;  // v_akindex := "AK_D_NUMMER"
  bool newSheet = true;      // ak_neuesblatt afterwards (the article list does it itself)
};
// False when the right was refused; the card is back in front afterwards.
bool RunListModel(const ListEntry& entry);

}  // namespace artikel::lists
