// The definitions form and the field and index names of its data sets.
#include "design/DataSources.h"

#include "vcl/Screen.h"

namespace kv::design {

TKVDialogForm* DefinitionsForm() {
  TKVDialogForm* found = nullptr;
  vcl::TScreen& screen = vcl::Screen();
  for (int i = 0; i < screen.FormCount(); ++i)
    if (auto* form = dynamic_cast<TKVDialogForm*>(screen.Forms(i)); form && form->Name() == "Definitionen")
      found = form;
  return found;
}

vcl::TComponent* DefinitionComponent(std::string_view name) {
  TKVDialogForm* defs = DefinitionsForm();
  if (!defs) return nullptr;
  std::string bare(name);
  std::erase(bare, '$');
  return defs->FindComponent(bare);
}

db::TableDef TableDefOf(TDataFile& dataFile) {
  if (db::TableCursor* table = dataFile.Table(); table && table->Active()) return table->Def();
  return EngineSession().OpenDatabase(dataFile.DatabaseName()).DescribeTable(dataFile.TableName());
}

std::vector<std::string> FieldNamesOf(TDataFile& dataFile) {
  std::vector<std::string> names;
  for (const db::FieldDef& f : TableDefOf(dataFile).fields) names.push_back(f.name);
  return names;
}

std::vector<std::string> IndexNamesOf(TDataFile& dataFile) {
  std::vector<std::string> names;
  for (const db::IndexDef& index : TableDefOf(dataFile).indexes)
    if (!index.name.empty()) names.push_back(index.name);
  return names;
}

std::vector<std::string> BufferFieldNames(const TSatz& buffer) {
  std::vector<std::string> names;
  const TMemDataSet& data = buffer.DataSet();
  for (int i = 0; i < data.FieldCount(); ++i) names.push_back(data.Field(i).Name());
  return names;
}

std::vector<std::string> DataSetFieldNames(std::string_view name) {
  vcl::TComponent* source = DefinitionComponent(name);
  if (auto* dataFile = dynamic_cast<TDataFile*>(source)) return FieldNamesOf(*dataFile);
  if (auto* buffer = dynamic_cast<TSatz*>(source)) return BufferFieldNames(*buffer);
  return {};
}

}  // namespace kv::design
