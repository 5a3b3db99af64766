// The blocks of the bill-of-materials journal and of the raw-parts stock list in PR_Feld.db,
// for the report models that walk the selected articles: SQL_Suchdatei holds the article's
// bill-of-materials rows, SQL_Selektdatei stands on the article, v_num2 is the last running
// number; each component is looked up by its upper-case key, its number bound.
#include <cmath>
#include <string>
#include <vector>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/article/ArticleIndex.h"
#include "library/article/BillOfMaterialsRules.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

std::string FieldOf(const DataFile& file, const char* field) {
  file.SetProperty("field", field);
  return kvlib::TextOf(file.Property("fieldtext"));
}

// The value is cut toward zero, not rounded: 12.9 gives 12 and -12.9 gives -12.
long long WholeOf(const DataFile& file, const char* field) {
  file.SetProperty("field", field);
  return static_cast<long long>(std::trunc(file.FloatProperty("fieldvalue")));
}

// Starts from a component that has only its number and quantity, so a number with no matching
// article still yields a line, with empty texts and zero stock. The lookup runs on SQL_Datei,
// which leaves the caller's position in SQL_Suchdatei alone.
kvlib::article::ListedComponent LookedUp(std::string number, double perUnit) {
  kvlib::article::ListedComponent component{std::move(number), perUnit, "", 0, 0, ""};
  // The key is built from component.number because the parameter was moved from one line earlier.
  const std::string index = kvlib::article::KeyOf(component.number);
  Artikel_Satz["ak_d_artikelindex"].SetText(index.c_str());
  sql::Statement select("Select AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERBESTAND, AK_D_BESTELLBESTAND, AK_D_LAGERCODE from "
                        "AK_DATEI where AK_D_ARTIKELINDEX = ");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Artikel_Datei.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect", select.Value(index).c_str());
  // Only the first row is read; further rows with the same key would be ignored.
  if (!SQL_Datei.BoolProperty("eof")) {
    component.designation = FieldOf(SQL_Datei, "AK_D_ARTIKELBEZEICHNUNG");
    component.stock = WholeOf(SQL_Datei, "AK_D_LAGERBESTAND");
    component.ordered = WholeOf(SQL_Datei, "AK_D_BESTELLBESTAND");
    component.stockCode = FieldOf(SQL_Datei, "AK_D_LAGERCODE");
  }
  SQL_Datei.SetBoolProperty("active", false);
  return component;
}

// Collects the article and its components, lets ListBlock lay them out as rows, and appends those
// rows to the print table. Nothing is deleted here, so successive calls build up one list.
void AppendBlock(bool withStock) {
  kvlib::article::ListedArticle article;
  article.number = kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text());
  article.designation = FieldOf(SQL_Selektdatei, "AK_D_ARTIKELBEZEICHNUNG");
  article.stockIssue = FieldOf(SQL_Selektdatei, "AK_D_NUMMER_LAGERAUSGABE");
  if (withStock) article.orderStock = Artikel_Satz["ak_d_auftragsbestand"].Int();
  std::vector<kvlib::article::ListedComponent> components;
  SQL_Suchdatei.Order("Erster");
  // The word is split into two literals because a hex escape takes every hex digit that follows:
  // unsplit, the c would become part of the character code.
  for (; !SQL_Suchdatei.BoolProperty("eof"); SQL_Suchdatei.Order("N\xE4" "chster")) {
    SQL_Suchdatei.SetProperty("field", "RB_RABATT3");
    // The quantity is read before FieldOf selects another field on the same data file; fieldvalue
    // refers to whichever field was selected last.
    const double perUnit = SQL_Suchdatei.FloatProperty("fieldvalue");
    components.push_back(LookedUp(FieldOf(SQL_Suchdatei, "RB_ARTIKELNUMMER"), perUnit));
  }
  // The last component decides the stock code in the article record. Without components the record
  // keeps its own.
  if (withStock && !components.empty())
    Artikel_Satz["ak_d_lagercode"].SetText(components.back().stockCode.c_str());
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  const auto rows = kvlib::article::ListBlock(article, components, static_cast<int>(std::trunc(v_num2.Get())));
  for (const kvlib::article::PrintRow& row : rows) {
    // Emptying the record first keeps numbers of the previous row out of a row that sets fewer
    // fields.
    DruckFeld_Satz.Order("L\xF6scheFeldinhalte");
    DruckFeld_Satz["pr_feldindex"].SetInt(row.index);
    DruckFeld_Satz["pr_alphaindex"].SetText(row.alphaIndex.c_str());
    DruckFeld_Satz["pr_alpha1"].SetText(row.alpha1.c_str());
    DruckFeld_Satz["pr_alpha2"].SetText(row.alpha2.c_str());
    DruckFeld_Satz["pr_alpha3"].SetText(row.alpha3.c_str());
    DruckFeld_Satz["pr_alpha4"].SetText(row.alpha4.c_str());
    // Rows without a second text keep their number fields empty; the stock figures are added only
    // for the stock list.
    if (!row.alpha2.empty()) {
      DruckFeld_Satz["pr_zahl1"].SetInt(static_cast<int>(row.zahl1));
      if (withStock) {
        DruckFeld_Satz["pr_zahl2"].SetInt(static_cast<int>(row.zahl2));
        DruckFeld_Satz["pr_zahl3"].SetInt(static_cast<int>(row.zahl3));
        DruckFeld_Satz["pr_zahl4"].SetInt(static_cast<int>(row.zahl4));
        DruckFeld_Satz["pr_zahl5"].SetInt(static_cast<int>(row.zahl5));
      }
    }
    DruckFeld_Datei.Order("SchreibeNeuAus DruckFeld_Satz");
  }
  DruckFeld_Satz.Order("L\xF6scheFeldinhalte");
  // Carries the numbering into the next block: if this one ends at index 12, the next call hands
  // 12 to ListBlock. It relies on ListBlock returning at least one row, since back() on an empty
  // vector is undefined.
  v_num2 = static_cast<double>(rows.back().index);
}

}  // namespace

KV_PROCEDURE(ak_stueckliste_lesen) {
  AppendBlock(false);
  return 0;
}

KV_PROCEDURE(ak_stueckliste_bestand_lesen) {
  AppendBlock(true);
  return 0;
}
