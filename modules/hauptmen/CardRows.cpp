// The rows of the maintenance cards (CardRows.h).
#include "CardRows.h"

#include <cmath>
#include <string>

#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"

using namespace kvmod;

namespace hauptmen {

// Ties the card variable protab_nummer to a row of PROTAB_Datei: ChooseCardRow sets the number
// from the search dialog, AtCardRow moves the table to that row, and WriteCardText writes a text
// there. WriteCardText does no positioning itself, so AtCardRow has to have returned true first.
bool AtCardRow(const kvlib::ProtabVisit& visit) {
  const int n = GetIntField("protab_nummer");
  return n != 0 && visit.Position(n);
}

// A text field's size counts its closing NUL.
void WriteCardText(const char* field, const char* text) {
  kvlib::PROTAB_Datei.SetProperty("field", field);
  std::string value = kvlib::TextOf(text);
  const int room = kvlib::PROTAB_Datei.IntProperty("fieldsize") - 1;
  // With a fieldsize of 31, room is 30 and a text of 40 characters loses its last 10.
  if (room > 0 && value.size() > static_cast<std::size_t>(room)) value.resize(static_cast<std::size_t>(room));
  kvlib::PROTAB_Datei.SetProperty("fieldtext", value.c_str());
}

bool ChooseCardRow(const char* caption) {
  kvlib::PROTAB_Datei.SetProperty("indexname", "PROTAB_NUMMER");
  kvlib::Haupt_Dialog1.SetProperty("datafilename", "PROTAB_Datei");
  kvlib::PROTAB_Datei.Order("Erster");
  kvlib::Haupt_Dialog1.SetProperty("caption", caption);
  kvlib::Haupt_Dialog1.SetProperty("dialogkind", "SuchDialog");
  kvlib::Haupt_Dialog1.Order("StarteDialog");
  kvlib::kvsystem.SetProperty("cursor", "crStandard");
  // Any other answer keeps the old protab_nummer, but the index set above stays.
  if (kvlib::TextOf(kvlib::Haupt_Dialog1.Property("messagereturn")) != "daOK") return false;
  kvlib::PROTAB_Datei.SetProperty("field", "PROTAB_NUMMER");
  SetIntField("protab_nummer", static_cast<int>(std::trunc(kvlib::PROTAB_Datei.FloatProperty("fieldvalue"))));
  return true;
}

}  // namespace hauptmen
