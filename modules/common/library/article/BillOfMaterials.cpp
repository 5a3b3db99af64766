// The bill of materials of an article (BillOfMaterials.h).
#include "library/article/BillOfMaterials.h"

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <utility>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/article/ArticleIndex.h"
#include "library/article/BillOfMaterialsRules.h"
#include "library/pricing/PositionPricing.h"
#include "library/pricing/PriceChange.h"
#include "sdk/Sql.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib::article {
namespace {

// Reads, renames, deletes and prices the component rows that RB_DATEI holds for composed articles.
// Reading runs a select through SQL_Datei and collects the lines by composed article. Renaming and
// deleting first load all "AS" rows into memory, compare the numbers upper-cased and then change
// single rows by key through SQL_UpdateDatei. The price roll-up joins the component lines with the
// article table and writes its sums into the current record. SQL_Datei is shared by these paths,
// so a result a caller still has open there is lost.
void SwitchDiscounts(const char* aliasVariable) {
  Rabatt_Datei.SetBoolProperty("active", false);
  Rabatt_Datei.SetProperty("databasename", GetCharField(aliasVariable));
  Rabatt_Datei.SetBoolProperty("active", true);
}

// The rows of the statement select (composed article, component, quantity), on the discount
// table's database, into lines by composed article.
void ReadRows(const sql::Statement& select, std::map<std::string, std::vector<ComponentLine>>& lines) {
  // With an alias of its own, the discount table is switched over only long enough to hand its
  // database name to SQL_Datei. It is back on v_alias_s_name before the select runs, so other
  // users of Rabatt_Datei do not stay on the article database.
  const bool ownAlias = !TextOf(GetCharField("v_alias_artikel")).empty();
  if (ownAlias) SwitchDiscounts("v_alias_artikel");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Rabatt_Datei.Property("databasename"));
  if (ownAlias) SwitchDiscounts("v_alias_s_name");
  SQL_Datei.SetProperty("sqlselect", select.c_str());
  // The literal is split after \xE4 because a hex escape takes in every hex digit that follows,
  // and the "c" of "chster" is one.
  for (; !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("N\xE4" "chster")) {
    SQL_Datei.SetProperty("field", "RB_WARENGRUPPE");
    // The map entry is created on first sight of a composed article and extended afterwards. Lines
    // from several calls thus gather in one map, and within an article they keep the order of the
    // select.
    std::vector<ComponentLine>& of = lines[TextOf(SQL_Datei.Property("fieldtext"))];
    ComponentLine line;
    SQL_Datei.SetProperty("field", "RB_ARTIKELNUMMER");
    line.number = TextOf(SQL_Datei.Property("fieldtext"));
    SQL_Datei.SetProperty("field", "RB_RABATT3");
    line.perUnit = SQL_Datei.FloatProperty("fieldvalue");
    of.push_back(line);
  }
  SQL_Datei.SetBoolProperty("active", false);
}

// The price fields are numbered 1 to 8 and the array 0 to 7, hence the i + 1 wherever a field name
// is built.
constexpr int kPrices = 8;
using Prices = std::array<double, kPrices>;

std::string Stored(const char* field) {
  Artikel_Datei.SetProperty("field", field);
  return TextOf(Artikel_Datei.Property("fieldtext"));
}

double StoredValue(const std::string& field) {
  Artikel_Datei.SetProperty("field", field.c_str());
  return Artikel_Datei.FloatProperty("fieldvalue");
}

// v_num1 / v_num2 of gl_waehrungsfaktor: the rates of `from` and of `to`.
std::pair<double, double> Rates(const std::string& from, const std::string& to) {
  // Both results are cleared first, so that rates left by an earlier conversion cannot pass for
  // the answer to this one.
  SetFloatField("v_num1", 0);
  SetFloatField("v_num2", 0);
  SetCharField("v_alpha1", from.c_str());
  SetCharField("v_alpha2", to.c_str());
  Call(gl_waehrungsfaktor);
  return {GetFloatField("v_num1"), GetFloatField("v_num2")};
}

// The component Artikel_Datei stands on: its prices of the row `stem` in the article's
// currency `to`, `pieces` of the article's price unit.
void AddConverted(Prices& sum, const char* stem, const char* currencyField, const std::string& to, double pieces) {
  // One pair of rates serves all eight prices, as they share a currency field. The prices are read
  // after this call, so Artikel_Datei must still stand on the component then.
  const auto [from, into] = Rates(Stored(currencyField), to);
  for (int i = 0; i < kPrices; ++i) {
    const double price = StoredValue(stem + std::to_string(i + 1));
    sum[static_cast<std::size_t>(i)] += ConvertedPrice(pieces, price, from, into, &pricing::Cents);
  }
}

// One "AS" row held in memory, so that the table can be changed after the query is closed.
struct StoredRow {
  std::string key;
  std::string article;
  std::string component;
};

std::string QueryText(const char* field) {
  SQL_Datei.SetProperty("field", field);
  return TextOf(SQL_Datei.Property("fieldtext"));
}

// Takes the rows of all articles without a filter on the number, because the callers compare
// upper-cased texts themselves. The result is complete and SQL_Datei closed before the first
// update or delete.
std::vector<StoredRow> StoredRows() {
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Rabatt_Datei.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect", "Select RB_SCHLUESSEL, RB_WARENGRUPPE, RB_ARTIKELNUMMER from RB_DATEI "
                                     "where RB_RABATTTYP = 'AS' order by RB_SCHLUESSEL");
  std::vector<StoredRow> rows;
  for (; !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("N\xE4" "chster"))
    rows.push_back({QueryText("RB_SCHLUESSEL"), QueryText("RB_WARENGRUPPE"), QueryText("RB_ARTIKELNUMMER")});
  SQL_Datei.SetBoolProperty("active", false);
  return rows;
}

void Execute(const sql::Statement& statement) {
  SQL_UpdateDatei.SetBoolProperty("active", false);
  SQL_UpdateDatei.SetProperty("databasename", Rabatt_Datei.Property("databasename"));
  // Setting sqlexec is the step that runs the statement, so the database name has to be in place
  // before it.
  SQL_UpdateDatei.SetProperty("sqlexec", statement.c_str());
}

void DeleteRow(const std::string& key) {
  sql::Statement remove("Delete from RB_DATEI where RB_SCHLUESSEL = ");
  Execute(remove.Value(key));
}

}  // namespace

void MoveBillOfMaterials(const std::string& from, const std::string& to) {
  const std::string old = UpperCased(from);
  const std::vector<StoredRow> rows = StoredRows();
  std::set<std::string> keys;
  // The set mirrors the keys in the table and is kept in step with every change below, which saves
  // a query per row to detect a collision.
  for (const StoredRow& row : rows) keys.insert(row.key);
  for (const StoredRow& row : rows) {
    const bool own = UpperCased(row.article) == old;
    const bool part = UpperCased(row.component) == old;
    if (!own && !part) continue;
    // Both sides are checked separately, so a row that names the article as its own component gets
    // the new number in both places.
    const std::string article = own ? to : row.article;
    const std::string component = part ? to : row.component;
    const std::string key = BillOfMaterialsKey(article, component);
    // The row's own key leaves the set first. Otherwise a row whose rebuilt key equals its old one
    // would collide with itself and be deleted.
    keys.erase(row.key);
    // When A is renamed to B and both list component C, the row of A would take the key of B's
    // row. B's row and its quantity stay, and the row of A is deleted without adding the
    // quantities up.
    if (keys.count(key) != 0) {
      DeleteRow(row.key);
      continue;
    }
    sql::Statement update("Update RB_DATEI set RB_SCHLUESSEL = ");
    update.Value(key).Sql(", RB_WARENGRUPPE = ").Value(article).Sql(", RB_ARTIKELNUMMER = ").Value(component);
    // The statement replaces the key it searches by, so the condition must name the old key.
    Execute(update.Sql(" where RB_SCHLUESSEL = ").Value(row.key));
    // Recording the new key lets a later row that rebuilds to the same one be recognised as a
    // duplicate.
    keys.insert(key);
  }
}

void DeleteBillOfMaterials(const std::string& article) {
  const std::string number = UpperCased(article);
  // Only the composed article's side is compared, so rows that name the article as a component of
  // others remain.
  for (const StoredRow& row : StoredRows())
    if (UpperCased(row.article) == number) DeleteRow(row.key);
}

void RollUpPurchasePrices() {
  // The loop below overwrites ak_d_nummer and ak_d_artikelindex for its lookups, so the values of
  // the article being saved are taken out beforehand.
  const std::string number = TextOf(GetCharField("ak_d_nummer"));
  const std::string index = TextOf(GetCharField("ak_d_artikelindex"));
  const std::string group = TextOf(GetCharField("ak_d_preisgruppe"));
  const std::string currency = TextOf(GetCharField("ak_d_ekwaehrung"));
  // The second purchase prices go into the article's second purchase currency, which is its
  // first one whenever the two agree.
  const std::string currency2 = TextOf(GetCharField("ak_d_ek2waehrung"));
  const std::vector<ComponentLine> lines = BillOfMaterials(number);
  Prices sum{};
  bool found = false;
  for (const ComponentLine& line : lines) {
    SetCharField("ak_d_nummer", line.number.c_str());
    // PositionByNumber has to run first, since it sets the ak_d_artikelindex compared after it. It
    // only moves Artikel_Datei and does not read the row, so the other fields of the article in
    // Artikel_Satz survive the loop.
    if (!PositionByNumber() || TextOf(GetCharField("ak_d_artikelindex")) == index) continue;
    found = true;
    const double pieces = RolledUpQuantity(line.perUnit) * pricing::PriceUnitFactor(group, Stored("AK_D_PREISGRUPPE"));
    AddConverted(sum, "AK_D_EKPREIS", "AK_D_EKWAEHRUNG", currency, pieces);
    // The second purchase prices are added to the same eight sums as the first, so each
    // ak_d_ekpreis field ends up with both parts.
    AddConverted(sum, "AK_D_EK2PREIS", "AK_D_EK2WAEHRUNG", currency2, pieces);
  }
  SetCharField("ak_d_nummer", number.c_str());
  SetCharField("ak_d_artikelindex", index.c_str());
  // A bill naming only the article itself or articles no longer there keeps the prices.
  if (!found) return;
  // Once one component was found, all eight prices are replaced, including those whose sum is 0.
  for (int i = 0; i < kPrices; ++i)
    SetFloatField(("ak_d_ekpreis" + std::to_string(i + 1)).c_str(), sum[static_cast<std::size_t>(i)]);
}

std::vector<ComponentLine> BillOfMaterials(const std::string& article) {
  sql::Statement select("Select RB_WARENGRUPPE, RB_ARTIKELNUMMER, RB_RABATT3 from RB_DATEI where RB_WARENGRUPPE = ");
  select.Value(article).Sql(" and RB_RABATTTYP = 'AS' order by RB_SCHLUESSEL");
  std::map<std::string, std::vector<ComponentLine>> lines;
  ReadRows(select, lines);
  // The table's collation may match the number in another case: every row read is the article's.
  std::vector<ComponentLine> all;
  for (auto& [composed, of] : lines) all.insert(all.end(), of.begin(), of.end());
  return all;
}

std::map<std::string, std::vector<ComponentLine>> BillsOfMaterials(const std::vector<std::string>& articles) {
  constexpr std::size_t kBatch = 100;
  std::map<std::string, std::vector<ComponentLine>> lines;
  // With 250 articles this makes three queries, for 100, 100 and 50 numbers; an empty list makes
  // none. Each number should be passed once, because one that appears in two batches gets its
  // lines twice.
  for (std::size_t from = 0; from < articles.size(); from += kBatch) {
    sql::Statement select("Select RB_WARENGRUPPE, RB_ARTIKELNUMMER, RB_RABATT3 from RB_DATEI where RB_RABATTTYP = 'AS' "
                          "and RB_WARENGRUPPE in (");
    for (std::size_t i = from; i < articles.size() && i < from + kBatch; ++i) {
      if (i > from) select.Sql(", ");
      select.Value(articles[i]);
    }
    ReadRows(select.Sql(") order by RB_SCHLUESSEL"), lines);
  }
  return lines;
}

}  // namespace kvlib::article
