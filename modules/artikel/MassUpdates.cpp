// Two updates over all articles: the numeric value of every article number with a barcode for
// the articles that have none, and each article's selection code 1 copied into the order and
// quotation positions of its number.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/article/ArticleRules.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// Sets every property of the shared dialog before starting it, so nothing from an earlier use
// remains. Only "daJa" counts as consent; any other return value reads as no.
bool AskedYes(const char* text) {
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", "mdMeldung");
  Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  Haupt_Dialog1.SetProperty("caption", text);
  Haupt_Dialog1.Order("StarteDialog");
  return SameText(Haupt_Dialog1.Property("messagereturn"), "daJa");
}

void StartGauge(int rows) {
  ak_kartei.gauge1.SetIntProperty("maxvalue", rows);
  ak_kartei.gauge1.SetIntProperty("progress", 0);
  ak_kartei.gauge1.SetVisible(true);
}

void StepGauge() { ak_kartei.gauge1.SetIntProperty("progress", ak_kartei.gauge1.IntProperty("progress") + 1); }

// Reads from the current row of Artikel_Datei and leaves "field" pointing at the field asked for,
// so a caller must select its own field again before it writes.
std::string Stored(const char* field) {
  Artikel_Datei.SetProperty("field", field);
  return kvlib::TextOf(Artikel_Datei.Property("fieldtext"));
}

// The first row's barcode of the select, as a whole number; 0 without rows.
long long FirstBarcode(const char* select) {
  // The query is closed before its database and select change, and again after the read, because
  // SQL_Datei is shared with other selects.
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Artikel_Datei.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect", select);
  SQL_Datei.SetProperty("field", "AK_D_BARCODE");
  // The select's sort order decides what this yields: ascending gives the smallest barcode,
  // descending the highest. The field is read as floating point, so it is rounded rather than
  // truncated.
  const long long value = SQL_Datei.BoolProperty("eof") ? 0 : std::llround(SQL_Datei.FloatProperty("fieldvalue"));
  SQL_Datei.SetBoolProperty("active", false);
  return value;
}

// Calls the step once per article in number order until eof; the row count only scales the gauge.
// Neither step changes AK_D_NUMMER, the index walked, so a write does not move the row within the
// walk.
void WalkArticles(int rows, void (*each)(long long&), long long& counter) {
  StartGauge(rows);
  Artikel_Datei.SetIndexName("AK_D_NUMMER");
  Artikel_Datei.Order("Erster");
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the "c"
  // would become part of \xE4.
  for (; !Artikel_Datei.BoolProperty("eof"); Artikel_Datei.Order("N\xE4" "chster")) {
    StepGauge();
    each(counter);
  }
}

void NumericValue(long long&) {
  v_zahltext = Stored("AK_D_NUMMER").c_str();
  Call(gl_reinezahl);
  // Selected only after Stored, which left "field" on AK_D_NUMMER; without this line the result
  // would overwrite the article number itself.
  Artikel_Datei.SetProperty("field", "AK_D_ARTIKELNUMMERISCH");
  Artikel_Datei.SetProperty("fieldtext", v_zahltext.Get());
}

// The counter holds the last number used and is raised before it is written. With a counter of
// 500, the next two articles without a barcode get 501 and 502; articles that have one use up no
// number.
void Barcode(long long& counter) {
  Artikel_Datei.SetProperty("field", "AK_D_BARCODE");
  if (std::llround(Artikel_Datei.FloatProperty("fieldvalue")) != 0) return;
  Artikel_Datei.SetProperty("fieldtext", std::to_string(++counter).c_str());
}

// Article number and selection code 1 of every article that has a code.
std::vector<std::pair<std::string, std::string>> ArticleCodes() {
  // The whole list is read into memory and the query closed before any update runs. Articles with
  // an empty code are left out, so their positions keep the code they have.
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", v_alias_s_name.Get());
  SQL_Datei.SetProperty("sqlselect", "Select AK_D_NUMMER, AK_D_SELEKTIONSKODE1 from AK_DATEI where "
                                     "AK_D_SELEKTIONSKODE1 <> '' order by AK_D_NUMMER asc");
  std::vector<std::pair<std::string, std::string>> codes;
  for (; !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("N\xE4" "chster")) {
    SQL_Datei.SetProperty("field", "AK_D_NUMMER");
    // Copied before the next field is selected, since "fieldtext" follows "field".
    std::string number = kvlib::TextOf(SQL_Datei.Property("fieldtext"));
    SQL_Datei.SetProperty("field", "AK_D_SELEKTIONSKODE1");
    codes.emplace_back(std::move(number), kvlib::TextOf(SQL_Datei.Property("fieldtext")));
  }
  SQL_Datei.SetBoolProperty("active", false);
  return codes;
}

void ExecuteShared(const sql::Statement& statement) {
  SQL_UpdateDatei.SetBoolProperty("active", false);
  SQL_UpdateDatei.SetProperty("databasename", v_alias_s_name.Get());
  SQL_UpdateDatei.SetProperty("sqlexec", statement.c_str());
}

}  // namespace

KV_ON(ak_kartei, ak_ml_artikelnr_zahlenwertupdaten, Klick) {
  if (!AskedYes("Dieser Programmteil trägt bei allen Artikeln den numerischen Wert einer Artikelnummer ein. Haben Sie "
                "z.B. einen Artikel AOK4000BL, dann wird die Zahl 4000 beim Artikel gespeichert, dadurch können Sie "
                "dann auch von/bis Listen korrekt ausgeben lassen. Das Programm kann beliebig oft ausgeführt werden, "
                "und betrifft nur die älteren Artikel, da bei jedem Speichern/Ändern eines Artikel der numerische Wert "
                "automatisch mit abgelegt wird. Möchten Sie die alten Artikel updaten ?"))
    return 0;
  const int rows = Artikel_Datei.IntProperty("recordcount");
  artikel::Notice(" Einen Moment bitte, Artikel werden upgedatet.... ");
  long long unused = 0;
  WalkArticles(rows, &NumericValue, unused);
  kvsystem.SetProperty("cursor", "crWarteSQL");
  const long long smallest = FirstBarcode("Select AK_D_BARCODE from AK_DATEI order by AK_D_BARCODE asc");
  kvsystem.SetProperty("cursor", "crStandard");
  // Sorted ascending, an article with barcode 0 would come first. A smallest value above the first
  // barcode therefore means no article has 0, and the second walk is skipped.
  if (smallest > kvlib::article::kFirstBarcode) {
    Call(ak_neuesblatt);
    return 0;
  }
  long long counter = FirstBarcode("Select AK_D_BARCODE from AK_DATEI Where AK_D_BARCODE > 0 order by AK_D_BARCODE desc");
  // Numbering continues from the highest barcode in use, but never from below kFirstBarcode, so
  // the first number given is at least kFirstBarcode + 1.
  if (counter < kvlib::article::kFirstBarcode) counter = kvlib::article::kFirstBarcode;
  artikel::Notice(" Einen Moment bitte, Barcodefelder werden upgedatet.... ");
  WalkArticles(rows, &Barcode, counter);
  Call(ak_neuesblatt);
  return 0;
}

KV_ON(ak_kartei, ak_ml_warengruppenupdate, Klick) {
  if (!AskedYes("Dieser Programmteil überträgt die aktuell in den Artikeln stehenden Warengruppen in alle Positionen mit "
                "gleicher Artikelnummer in den Aufträgen und Angeboten. Möchten Sie nun beginnen ?"))
    return 0;
  const std::vector<std::pair<std::string, std::string>> codes = ArticleCodes();
  for (const auto& [number, code] : codes) {
    Artikel_Satz["ak_d_nummer"].SetText(number.c_str());
    Artikel_Satz["ak_d_selektionskode1"].SetText(code.c_str());
    artikel::Notice((" Update " + number + " in Auftrags-Positionen.... ").c_str());
    sql::Statement update("Update FA_POS set FA_D_POSSELEKTIONSKODE1 = ");
    ExecuteShared(update.Value(code).Sql(" where FA_D_POSARTIKELNUMMER = ").Value(number));
  }
  // Quotations follow once all orders are done, from the same list, so both tables get identical
  // codes. Each article is a statement of its own, and a repeated run with unchanged articles
  // writes the same values again.
  for (const auto& [number, code] : codes) {
    artikel::Notice((" Update " + number + " in Angebots-Positionen.... ").c_str());
    sql::Statement update("Update AN_POS set AN_D_POSSELEKTIONSKODE1 = ");
    ExecuteShared(update.Value(code).Sql(" where AN_D_POSARTIKELNUMMER = ").Value(number));
  }
  kvlib::GL_NA_Fenster.SetVisible(false);
  return 0;
}
