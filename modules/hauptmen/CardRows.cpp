// The rows of the maintenance cards (CardRows.h).
#include "CardRows.h"

#include <cmath>

#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"

using namespace kvmod;

namespace hauptmen {

bool AtCardRow(const kvlib::ProtabVisit& visit) {
  const int n = GetIntField("protab_nummer");
  return n != 0 && visit.Position(n);
}

void WriteCardText(const char* field, const char* text) {
  kvlib::PROTAB_Datei.SetProperty("field", field);
  kvlib::PROTAB_Datei.SetProperty("fieldtext", text != nullptr ? text : "");
}

bool ChooseCardRow(const char* caption) {
  kvlib::PROTAB_Datei.SetProperty("indexname", "PROTAB_NUMMER");
  kvlib::Haupt_Dialog1.SetProperty("datafilename", "PROTAB_Datei");
  kvlib::PROTAB_Datei.Order("Erster");
  kvlib::Haupt_Dialog1.SetProperty("caption", caption);
  kvlib::Haupt_Dialog1.SetProperty("dialogkind", "SuchDialog");
  kvlib::Haupt_Dialog1.Order("StarteDialog");
  kvlib::kvsystem.SetProperty("cursor", "crStandard");
  if (kvlib::TextOf(kvlib::Haupt_Dialog1.Property("messagereturn")) != "daOK") return false;
  kvlib::PROTAB_Datei.SetProperty("field", "PROTAB_NUMMER");
  SetIntField("protab_nummer", static_cast<int>(std::trunc(kvlib::PROTAB_Datei.FloatProperty("fieldvalue"))));
  return true;
}

}  // namespace hauptmen
