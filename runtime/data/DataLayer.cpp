#include "data/DataComponentFields.h"

#include "core/PropertyServices.h"
#include "data/DataFile.h"
#include "data/MemDataSet.h"
#include "data/RecordBuffer.h"

namespace kv {
namespace {

int FieldNo(RecordDataSet& records, std::string_view field) {
  const int no = records.FindField(field);
  if (no < 0) ThrowFieldNotFound(field);
  return no;
}

std::string GetField(vcl::TComponent& component, std::string_view field) {
  if (auto* buffer = dynamic_cast<TSatz*>(&component)) return buffer->DataSet().FieldByName(field).AsText();
  RecordDataSet& records = dynamic_cast<TDataFile&>(component).Records();
  const int no = FieldNo(records, field);
  return ValueText(records.FieldDefAt(no).type, records.Get(no));
}

// A buffer's field is set as it stands; a data file's record is edited and posted.
void SetField(vcl::TComponent& component, std::string_view field, std::string_view text) {
  if (auto* buffer = dynamic_cast<TSatz*>(&component)) {
    buffer->DataSet().FieldByName(field).SetText(text);
    return;
  }
  RecordDataSet& records = dynamic_cast<TDataFile&>(component).Records();
  const int no = FieldNo(records, field);
  records.Edit();
  try {
    records.Set(no, ValueFromText(records.FieldDefAt(no), text));
    records.Post();
  } catch (...) {
    if (records.Modifying()) records.Cancel();
    throw;
  }
}

}  // namespace

// FIXME: the query components' fields (names beginning "_") once they exist.
void PlugDataComponentFields() {
  SetDataFieldAccess({[](const vcl::TComponent& c) {
                        return dynamic_cast<const TSatz*>(&c) != nullptr || dynamic_cast<const TDataFile*>(&c) != nullptr;
                      },
                      &GetField, &SetField});
}

}  // namespace kv
