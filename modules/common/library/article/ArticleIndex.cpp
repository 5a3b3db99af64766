// The article key's lookups and the picture name (ArticleIndex.h).
#include "library/article/ArticleIndex.h"

#include <cmath>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/TextRules.h"
#include "sdk/Sql.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib::article {

// Finds an article's row by its key and derives picture names from article numbers, working
// through shared handles. A lookup takes the number in ak_d_nummer, has gl_artikelindexgross set
// ak_d_artikelindex, and accepts the nearest row only when its key is equal. StoredWhole reads
// from the row so reached, so a successful positioning has to come first. The picture check runs
// its own query on SQL_Suchdatei and does not move Artikel_Datei.
std::string UpperCased(const std::string& text) {
  TextManager.SetProperty("text", text.c_str());
  TextManager.Order("Schreibegross");
  return TextOf(TextManager.Property("text"));
}

std::string KeyText(const std::string& number) { return number + "Z-Z"; }

std::string KeyOf(const std::string& number) { return UpperCased(KeyText(number)); }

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
  // The cut goes toward zero for both signs: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<int>(std::trunc(Artikel_Datei.FloatProperty("fieldvalue")));
}

std::string PictureName(const std::string& number) {
  return text::OhneLeerzeichen(text::FilterLetters(text::LetterFilter::Nurbuchstaben, UpperCased(number)));
}

bool PictureSharedWithAnother(const std::string& name) {
  sql::Statement select("Select AK_D_NUMMER from AK_DATEI Where AK_D_ARTIKELINDEX <> ");
  select.Value(TextOf(GetCharField("ak_d_artikelindex")));
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Artikel_Datei.Property("databasename"));
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  SQL_Suchdatei.SetProperty("field", "AK_D_NUMMER");
  bool shared = false;
  while (!shared && !SQL_Suchdatei.BoolProperty("eof")) {
    // The names are compared here and not in the select because they drop characters: a stored "x
    // 20-0" becomes "X200" before the comparison. The first match ends the loop.
    shared = PictureName(TextOf(SQL_Suchdatei.Property("fieldtext"))) == name;
    SQL_Suchdatei.Order("Nächster");
  }
  SQL_Suchdatei.SetBoolProperty("active", false);
  return shared;
}

std::string PictureFile(const std::string& name) {
  return TextOf(GetCharField("v_alias")) + "AK-BILD\\" + name + ".BMP";
}

}  // namespace kvlib::article
