// The bill of materials of an article (BillOfMaterials.h).
#include "library/article/BillOfMaterials.h"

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

}  // namespace

std::vector<ComponentLine> BillOfMaterials(const std::string& article) {
  const bool ownAlias = !TextOf(GetCharField("v_alias_artikel")).empty();
  if (ownAlias) SwitchDiscounts("v_alias_artikel");
  sql::Statement select("Select RB_ARTIKELNUMMER, RB_RABATT3 from RB_DATEI where RB_WARENGRUPPE = ");
  select.Value(article).Sql(" and RB_RABATTTYP = 'AS' order by RB_SCHLUESSEL");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Rabatt_Datei.Property("databasename"));
  if (ownAlias) SwitchDiscounts("v_alias_s_name");
  SQL_Datei.SetProperty("sqlselect", select.c_str());
  std::vector<ComponentLine> lines;
  for (; !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("N\xE4" "chster")) {
    ComponentLine line;
    SQL_Datei.SetProperty("field", "RB_ARTIKELNUMMER");
    line.number = TextOf(SQL_Datei.Property("fieldtext"));
    SQL_Datei.SetProperty("field", "RB_RABATT3");
    line.perUnit = SQL_Datei.FloatProperty("fieldvalue");
    lines.push_back(line);
  }
  SQL_Datei.SetBoolProperty("active", false);
  return lines;
}

}  // namespace kvlib::article
