// The article key's lookups and the picture name (ArticleIndex.h).
#include "library/article/ArticleIndex.h"

#include <cmath>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib::article {

bool PositionByNumber() {
  Artikel_Datei.SetIndexName("AK_D_ARTIKELINDEX");
  Call(gl_artikelindexgross);
  Artikel_Datei.Order("FindePassenden Artikel_Satz");
  Artikel_Datei.SetProperty("field", "AK_D_ARTIKELINDEX");
  return TextOf(Artikel_Datei.Property("fieldtext")) == TextOf(GetCharField("ak_d_artikelindex"));
}

bool ReadByNumber() {
  if (!PositionByNumber()) return false;
  Artikel_Datei.Order("Lesein Artikel_Satz");
  return true;
}

int StoredWhole(const char* field) {
  Artikel_Datei.SetProperty("field", field);
  return static_cast<int>(std::trunc(Artikel_Datei.FloatProperty("fieldvalue")));
}

std::string PictureName() {
  SetCharField("v_zahltext", GetCharField("ak_d_nummer"));
  Call(gl_nurbuchstaben);
  Call(gl_ohne_leerzeichen);
  return TextOf(GetCharField("v_zahltext"));
}

std::string PictureFile(const std::string& name) {
  return TextOf(GetCharField("v_alias")) + "AK-BILD\\" + name + ".BMP";
}

}  // namespace kvlib::article
