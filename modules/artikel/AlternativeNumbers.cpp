// An article found by one of its three other numbers when its own finds none: the supplier's
// article number, the EAN code and the barcode. Each reads the row over the not-found marker
// of ak_d_artnr_lieferant, which tells the read that it found one; each typed value goes into
// the statement quoted.
#include <optional>
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/article/ArticleIndex.h"
#include "library/article/ArticleRules.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

std::string TypedNumber() { return kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text()); }

// The first row of the statement: the key of the article, empty when there is none.
std::string FirstKey(const sql::Statement& select) {
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Artikel_Datei.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect", select.c_str());
  kvlib::GL_NA_Fenster.SetVisible(false);
  if (SQL_Datei.BoolProperty("eof")) return {};
  SQL_Datei.Order("erster");
  SQL_Datei.SetProperty("field", "AK_D_ARTIKELINDEX");
  return kvlib::TextOf(SQL_Datei.Property("fieldtext"));
}

// The row of the key, read only when it still carries exactly that key.
void ReadKey(const std::string& key, const char* hint) {
  Artikel_Satz["ak_d_artikelindex"].SetText(key.c_str());
  Artikel_Datei.SetIndexName("AK_D_ARTIKELINDEX");
  Artikel_Datei.Order("FindePassenden Artikel_Satz");
  Artikel_Datei.SetProperty("field", "AK_D_ARTIKELINDEX");
  if (kvlib::TextOf(Artikel_Datei.Property("fieldtext")) != key) return;
  Artikel_Datei.Order("Lesein Artikel_Satz");
  artikel::Hint(hint);
  Call(ak_nacheinlesen);
}

void ReadByColumn(sql::Statement select, const char* none, const char* found) {
  select.Value(TypedNumber());
  const std::string key = FirstKey(select);
  if (key.empty()) {
    artikel::Hint(none);
    return;
  }
  ReadKey(key, found);
}

}  // namespace

KV_PROCEDURE(ak_lesen_lieferanten_artikelnummer) {
  if (kvlib::article::ScannedNumber(TypedNumber())) {
    Call(ak_lesen_barcode_artikelnummer);
    if (!artikel::StillNotFound()) return 0;
  }
  artikel::Notice(" Suche in der Artikelnummer des Lieferanten... ");
  ReadByColumn(sql::Statement("Select AK_D_ARTIKELINDEX from AK_DATEI Where AK_D_ARTNR_LIEFERANT = "),
               " Kein Artikel mit dieser Lieferanten-Artikelnummer gefunden...",
               " Artikel über die Artikel-Nr. des Lieferanten gefunden....");
  return 0;
}

KV_PROCEDURE(ak_lesen_ean_artikelnummer) {
  if (!SameText(v_alpha4, "STAPELLAUF")) artikel::Notice(" Suche im EAN-Code des Lieferanten... ");
  ReadByColumn(sql::Statement("Select AK_D_ARTIKELINDEX from AK_DATEI Where AK_D_EANCODE = "),
               " Kein Artikel mit diesem Lieferanten-EAN-Code gefunden...",
               " Artikel über den EAN-Code des Lieferanten gefunden....");
  return 0;
}

// Barcodes begin at 100000, so a smaller number is not looked for.
KV_PROCEDURE(ak_lesen_barcode_artikelnummer) {
  const std::optional<long long> barcode = kvlib::article::BarcodeOf(TypedNumber());
  if (!barcode) return 0;
  artikel::Notice(" Suche über Barcode... ");
  sql::Statement select("Select AK_D_ARTIKELINDEX from AK_DATEI where AK_D_BARCODE = ");
  select.Value(static_cast<std::int64_t>(*barcode));
  const std::string key = FirstKey(select);
  if (key.empty()) {
    artikel::Hint(" Kein Barcodeeintrag gefunden...");
    return 0;
  }
  ReadKey(key, " Artikel über den Barcodeeintrag gefunden....");
  return 0;
}
