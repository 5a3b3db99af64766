// The graph's binding to a data file, its commands and the scan that feeds it.
#include "controls/KVGraph.h"

#include "base/AnsiCase.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "data/DataFile.h"
#include "data/DataFinder.h"
#include "db/TableCursor.h"

namespace kv {

namespace {

// The rows one refresh reads at most, so that a huge table cannot exhaust memory.
constexpr int kGraphRowLimit = 100000;

bool IsGraphNumberType(db::TFieldType type) {
  return db::IsIntegerType(type) || type == db::ftFloat || type == db::ftCurrency || type == db::ftBCD;
}

}  // namespace

const vcl::TMetaClass& TKVGraph::StaticClass() {
  using G = TKVGraph;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<G, vcl::TGraphWindow>("TKVGraph").Props({
      vcl::Prop("DataFileName", &G::DataFileName, &G::SetDataFileName),
      vcl::Prop("Order", &G::Order, &G::SetOrder, vcl::Stored<G>{false}),
  });
  return meta;
}

TKVGraph::TKVGraph(vcl::TComponent* owner) : vcl::TGraphWindow(owner) { SetProvider(this); }

TKVGraph::~TKVGraph() {
  if (m_bound != nullptr) m_bound->RemoveFreeNotification(this);
}

void TKVGraph::SetDataFileName(const std::string& v) {
  m_dataFileName = v;
  if (!IsLoading()) Bind();
}

void TKVGraph::Loaded() {
  vcl::TGraphWindow::Loaded();
  Bind();
}

void TKVGraph::Bind() {
  if (m_bound != nullptr) m_bound->RemoveFreeNotification(this);
  m_bound = nullptr;
  if (m_dataFileName.empty()) return;
  if (BoundSource* source = FindDataSource(m_dataFileName)) {
    m_bound = &source->Owner();
    m_bound->FreeNotification(this);
  }
}

void TKVGraph::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TGraphWindow::Notification(component, operation);
  if (operation == vcl::opRemove && component == m_bound) m_bound = nullptr;
}

void TKVGraph::SetOrder(const std::string& v) {
  m_order = v;
  const std::string command = base::AnsiLowerCase(TranslateToEnglish(v));
  if (command == "refresh") return RefreshData();
  if (command == "autolayout") return AutoLayout();
  throw RuntimeError("unbekannter Befehl");
}

void TKVGraph::AutoLayout() {
  // Without a data set there are no fields, so no columns are added.
  auto* file = dynamic_cast<TDataFile*>(m_bound);
  db::TableCursor* table = file != nullptr ? file->Table() : nullptr;
  if (table == nullptr || !table->Active()) return;
  for (const db::FieldDef& field : table->Def().fields)
    if (IsGraphNumberType(field.type)) AddColumn(field.name);
}

std::vector<vcl::GraphRow> TKVGraph::GraphRows(const std::vector<std::string>& columns) {
  auto* file = dynamic_cast<TDataFile*>(m_bound);
  db::TableCursor* table = file != nullptr ? file->Table() : nullptr;
  if (table == nullptr || !table->Active()) return {};
  std::vector<int> fields;
  for (const std::string& name : columns) fields.push_back(table->FieldIndex(name));
  // Read beside the cursor, so that the data file's record and its controls stay.
  std::vector<vcl::GraphRow> rows;
  for (db::Row& row : table->PageRows(db::Direction::Forward, kGraphRowLimit, true)) {
    vcl::GraphRow out;
    out.label = std::to_string(rows.size() + 1);
    for (int f : fields) out.values.push_back(f >= 0 ? row.values[static_cast<std::size_t>(f)].AsFloat() : 0.0);
    rows.push_back(std::move(out));
  }
  return rows;
}

}  // namespace kv
