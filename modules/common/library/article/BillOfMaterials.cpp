// The bill of materials of an article (BillOfMaterials.h).
#include "library/article/BillOfMaterials.h"

#include <cstddef>

#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"
#include "sdk/Sql.h"

using namespace kvmod;

namespace kvlib::article {
namespace {

void SwitchDiscounts(const char* aliasVariable) {
  Rabatt_Datei.SetBoolProperty("active", false);
  Rabatt_Datei.SetProperty("databasename", GetCharField(aliasVariable));
  Rabatt_Datei.SetBoolProperty("active", true);
}

// The rows of the statement select (composed article, component, quantity), on the discount
// table's database, into lines by composed article.
void ReadRows(const sql::Statement& select, std::map<std::string, std::vector<ComponentLine>>& lines) {
  const bool ownAlias = !TextOf(GetCharField("v_alias_artikel")).empty();
  if (ownAlias) SwitchDiscounts("v_alias_artikel");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Rabatt_Datei.Property("databasename"));
  if (ownAlias) SwitchDiscounts("v_alias_s_name");
  SQL_Datei.SetProperty("sqlselect", select.c_str());
  for (; !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("N\xE4" "chster")) {
    SQL_Datei.SetProperty("field", "RB_WARENGRUPPE");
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

}  // namespace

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
