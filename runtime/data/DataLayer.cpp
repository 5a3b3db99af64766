/*
 * Gives access by field name, as text, to the fields of record buffers, data files and queries.
 * Buffers go through their own data set, while files and queries share the RecordDataSet path of
 * RecordsOf and FieldNo. IsDataComponent tells which components qualify; asking for a field of
 * another kind ends in std::bad_cast from RecordsOf.
 */
#include "data/DataLayer.h"

#include "core/PropertyServices.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/MemDataSet.h"
#include "data/Query.h"
#include "data/RecordBuffer.h"
#include "data/VariableServices.h"

namespace kv {
namespace {

bool IsFieldHolder(const vcl::TComponent& c) {
  return dynamic_cast<const TSatz*>(&c) != nullptr || dynamic_cast<const TDataFile*>(&c) != nullptr ||
         dynamic_cast<const TKVQuery*>(&c) != nullptr;
}

// A data file's or a query's current record.
RecordDataSet& RecordsOf(vcl::TComponent& component) {
  if (auto* query = dynamic_cast<TKVQuery*>(&component)) return query->Records();
  return dynamic_cast<TDataFile&>(component).Records();
}

int FieldNo(RecordDataSet& records, std::string_view field) {
  const int no = records.FindField(field);
  // An unknown name comes back negative and must not reach Get or Set as an index.
  if (no < 0) ThrowFieldNotFound(field);
  return no;
}

std::string GetField(vcl::TComponent& component, std::string_view field) {
  if (auto* buffer = dynamic_cast<TSatz*>(&component)) return buffer->DataSet().FieldByName(field).AsText();
  RecordDataSet& records = RecordsOf(component);
  const int no = FieldNo(records, field);
  return ValueText(records.FieldDefAt(no).type, records.Get(no));
}

// A buffer's field is set as it stands; a data file's or a query's record is edited and
// posted.
void SetField(vcl::TComponent& component, std::string_view field, std::string_view text) {
  if (auto* buffer = dynamic_cast<TSatz*>(&component)) {
    buffer->DataSet().FieldByName(field).SetText(text);
    return;
  }
  RecordDataSet& records = RecordsOf(component);
  // Looked up before Edit, so an unknown name raises without touching the record's state.
  const int no = FieldNo(records, field);
  // Outside the try: where the records are read only, Edit itself raises and there is no edit to
  // cancel.
  records.Edit();
  try {
    records.Set(no, ValueFromText(records.FieldDefAt(no), text));
    records.Post();
  } catch (...) {
    // A failed conversion or Post may leave the edit open; it is cancelled only if still
    // modifying, and the error goes on to the caller.
    if (records.Modifying()) records.Cancel();
    throw;
  }
}

}  // namespace

bool DataLayer::IsDataComponent(const vcl::TComponent& component) const { return IsFieldHolder(component); }

std::string DataLayer::DataFieldText(vcl::TComponent& component, std::string_view field) {
  return GetField(component, field);
}

void DataLayer::SetDataFieldText(vcl::TComponent& component, std::string_view field, std::string_view text) {
  SetField(component, field, text);
}

void DataLayer::FormsChanged() { ClearFieldCache(); }

std::optional<DebugVariable> DataLayer::DebugVariableOf(std::string_view name) { return kv::DebugVariableOf(name); }

}  // namespace kv
