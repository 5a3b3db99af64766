// The article found by its other numbers and through the search dialog (ArticleLookup.h).
#include "library/article/ArticleLookup.h"

#include <cstdint>
#include <optional>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/article/ArticleIndex.h"
#include "library/article/ArticleRules.h"
#include "sdk/Sql.h"
#include "startup/Procedure.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kvlib::article {
namespace {

// Finds an article by supplier number, EAN code, barcode or user choice and reads it into
// Artikel_Satz. The three number searches share one path: a notice, a select that yields the
// article's key, then a fresh lookup of that key in Artikel_Datei. The search list works in two
// calls, since ChosenInSearchList leaves the chosen row current in SQL_Datei and ReadChosenRow
// takes the number from there. Another query on SQL_Datei between the two would lose the choice.
void Notice(const Lookup& lookup, const char* text) {
  if (lookup.quiet) return;
  GL_NA_Fenster.GL_NA_Text.SetCaption(text);
  Call(gl_na_fenster_zeigen);
}

// The first row's article key, empty when the select finds none; the notice goes either way.
std::string FirstKey(const sql::Statement& select) {
  // The query is closed before its database and statement change, because SQL_Datei is shared and
  // may still hold the result of an earlier search.
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Artikel_Datei.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect", select.c_str());
  GL_NA_Fenster.SetVisible(false);
  if (SQL_Datei.BoolProperty("eof")) return {};
  SQL_Datei.Order("erster");
  SQL_Datei.SetProperty("field", "AK_D_ARTIKELINDEX");
  return TextOf(SQL_Datei.Property("fieldtext"));
}

// The row of the key, read only when it still carries exactly that key.
bool ReadKey(const std::string& key) {
  if (key.empty()) return false;
  // The key comes ready-made from the select, so it goes straight into the record, and
  // gl_artikelindexgross is not called as it is in PositionByNumber.
  Artikel_Satz["ak_d_artikelindex"].SetText(key.c_str());
  Artikel_Datei.SetIndexName("AK_D_ARTIKELINDEX");
  Artikel_Datei.Order("FindePassenden Artikel_Satz");
  Artikel_Datei.SetProperty("field", "AK_D_ARTIKELINDEX");
  // The find order stops at the nearest row, so without this comparison a neighbouring article
  // would be read in place of a vanished one.
  if (TextOf(Artikel_Datei.Property("fieldtext")) != key) return false;
  Artikel_Datei.Order("Lesein Artikel_Satz");
  return true;
}

bool ReadThrough(const sql::Statement& select, const Lookup& lookup, const char* none, const char* found) {
  const std::string key = FirstKey(select);
  if (key.empty()) {
    lookup.hint(none);
    return false;
  }
  // A key whose row no longer matches ends in false without either hint. Callers must therefore go
  // by the return value and not by whether a hint appeared.
  if (!ReadKey(key)) return false;
  lookup.hint(found);
  return true;
}

}  // namespace

bool ReadBySupplierNumber(const std::string& typed, const Lookup& lookup) {
  Notice(lookup, " Suche in der Artikelnummer des Lieferanten... ");
  sql::Statement select("Select AK_D_ARTIKELINDEX from AK_DATEI Where AK_D_ARTNR_LIEFERANT = ");
  select.Value(typed);
  return ReadThrough(select, lookup, " Kein Artikel mit dieser Lieferanten-Artikelnummer gefunden...",
                     " Artikel über die Artikel-Nr. des Lieferanten gefunden....");
}

bool ReadByEan(const std::string& typed, const Lookup& lookup) {
  Notice(lookup, " Suche im EAN-Code des Lieferanten... ");
  sql::Statement select("Select AK_D_ARTIKELINDEX from AK_DATEI Where AK_D_EANCODE = ");
  select.Value(typed);
  return ReadThrough(select, lookup, " Kein Artikel mit diesem Lieferanten-EAN-Code gefunden...",
                     " Artikel über den EAN-Code des Lieferanten gefunden....");
}

bool ReadByBarcode(const std::string& typed, const Lookup& lookup) {
  const std::optional<long long> barcode = BarcodeOf(typed);
  // This return comes before the notice and the query, so a text that stands for no barcode, such
  // as "12-34", costs no database access and shows nothing.
  if (!barcode) return false;
  Notice(lookup, " Suche über Barcode... ");
  sql::Statement select("Select AK_D_ARTIKELINDEX from AK_DATEI where AK_D_BARCODE = ");
  // The barcode goes into the statement as a number, unlike the supplier number and the EAN code,
  // which are passed as the typed text.
  select.Value(static_cast<std::int64_t>(*barcode));
  return ReadThrough(select, lookup, " Kein Barcodeeintrag gefunden...", " Artikel über den Barcodeeintrag gefunden....");
}

bool ChosenInSearchList(const std::string& condition) {
  GL_SQLSuche.SetCaption("Suche in einem Feld der Artikelkartei");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Artikel_Datei.Property("databasename"));
  SetIntField("v_breite", 705);
  // V_Memo carries the statement and V_SBFMemo the column layout, one entry per line. Both are
  // emptied first, or lines of an earlier search would be mixed into this one.
  V_Memo.Order("leeren");
  const std::string select =
      "Select AK_D_NUMMER, AK_D_ARTIKELBEZEICHNUNG, AK_D_VKPREIS1, AK_D_STANDVOM, AK_D_LIEFERANTNAME from AK_DATEI where " +
      condition;
  V_Memo.SetProperty("newitem", select.c_str());
  V_SBFMemo.Order("leeren");
  for (const char* column : {"AK_D_NUMMER;'Artikelnr';'';'';10", "AK_D_SUCHKODE;'Suchkode';'';'';9",
                             "AK_D_ARTIKELBEZEICHNUNG;'Bezeichnung';'';'';45", "AK_D_VKPREIS1;'VKPreis';'';'0,.00';8",
                             "AK_D_STANDVOM;'Standvom';'';'';8", "AK_D_LIEFERANTNAME;'Lieferant';'';'';30"})
    V_SBFMemo.SetProperty("newitem", column);
  V_SBFMemo.Order("schreibeIn SichtbareFelder von SQL_Datei");
  Call(gl_sqlsuche_start);
  // The user's choice comes back in v_auswahl; a value other than 1 counts as no choice, and
  // SQL_Datei's row should then not be used.
  return GetBoolField("v_auswahl") == 1;
}

bool ReadChosenRow() {
  SQL_Datei.SetProperty("field", "AK_D_NUMMER");
  const std::string number = TextOf(SQL_Datei.Property("fieldtext"));
  // ReadByNumber needs the new number in the record and recomputes the key from it, so both old
  // values are saved beforehand. On a miss no row has been read, and putting these two fields back
  // is enough to restore the buffer.
  const std::string kept = TextOf(Artikel_Satz["ak_d_nummer"].Text());
  const std::string keptKey = TextOf(Artikel_Satz["ak_d_artikelindex"].Text());
  Artikel_Satz["ak_d_nummer"].SetText(number.c_str());
  if (ReadByNumber()) return true;
  Artikel_Satz["ak_d_nummer"].SetText(kept.c_str());
  Artikel_Satz["ak_d_artikelindex"].SetText(keptKey.c_str());
  return false;
}

bool ChosenInSearchDialog() {
  // The dialog works on Artikel_Datei itself, so the index set here stays active afterwards. The
  // lookups by key select their own index each time and do not depend on it.
  Artikel_Datei.SetIndexName("AK_D_NUMMER");
  Haupt_Dialog1.SetProperty("datafilename", "Artikel_Datei");
  Haupt_Dialog1.SetProperty("caption", "Artikel aus Datei suchen");
  Haupt_Dialog1.SetProperty("dialogkind", "SuchDialog");
  AK_MSBF_suchen.Order("schreibeIn SichtbareFelder von Artikel_Datei");
  Haupt_Dialog1.Order("StarteDialog");
  // The full column set is written back before the result is examined, so it returns after a
  // cancelled dialog as well.
  AK_MSBF_Alle.Order("schreibeIn SichtbareFelder von Artikel_Datei");
  kvsystem.SetProperty("cursor", "crStandard");
  return SameText(Haupt_Dialog1.Property("messagereturn"), "daOK");
}

}  // namespace kvlib::article
