#include "data/controls/FieldLink.h"

#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "vcl/Dialogs.h"

#include <unordered_map>
#include <utility>

namespace kv {

FieldLink::FieldLink() {
  m_link.OnDataChange = [this](int no) {
    if (OnChange && (no < 0 || no == HeardFieldIndex())) OnChange();
  };
  m_link.OnStateChange = [this] {
    if (OnChange) OnChange();
  };
}

void FieldLink::BindTo(BoundSource* source) {
  ForgetIndex();
  m_source = source;
  m_link.SetDataSet(source);
  Changed();
}

void FieldLink::BindTo(BoundSource* source, const std::string& fieldName, int knownIndex) {
  // The index is settled before anything is written: each field of the link written once.
  db::NoticeRecords known;
  if (RecordDataSet* records = source && knownIndex >= 0 ? source->Records() : nullptr)
    if (const std::uint64_t stamp = records->StructureStamp(); stamp != 0) known = {source->RecordsIdentity(*records), stamp};
  m_fieldName = fieldName;
  m_source = source;
  m_link.SetDataSet(source);
  m_index = known.stamp != 0 ? knownIndex : -1;
  m_indexOf = known.identity;
  m_indexStamp = known.stamp;
  m_link.HearOnlyField(m_index, known);
  Changed();
}

std::string FieldLink::SourceName() const {
  BoundSource* source = Source();
  return source ? source->Owner().Name() : std::string();
}

void FieldLink::SetFieldName(const std::string& name) {
  ForgetIndex();
  m_fieldName = name;
  Changed();
}

RecordDataSet* FieldLink::LookUpRecords(int& at) const {
  at = -1;
  BoundSource* source = m_fieldName.empty() ? nullptr : Source();
  RecordDataSet* records = source ? source->Records() : nullptr;
  if (!records) return nullptr;
  const std::uint64_t stamp = records->StructureStamp();
  const void* identity = stamp != 0 ? source->RecordsIdentity(*records) : nullptr;
  if (stamp == 0 || m_indexStamp != stamp || m_indexOf != identity) {
    m_index = records->FindField(m_fieldName);
    m_indexOf = identity;
    m_indexStamp = stamp;
  }
  at = m_index;
  return at >= 0 ? records : nullptr;
}

int FieldLink::HeardFieldIndex() {
  const int at = FieldIndex();
  m_link.HearOnlyField(at, m_indexOf ? db::NoticeRecords{m_indexOf, m_indexStamp} : db::NoticeRecords{});
  return at;
}

std::optional<std::string> FieldLink::FieldText() const {
  int at;
  RecordDataSet* records = FieldRecords(at);
  if (!records) return std::nullopt;
  const db::TFieldType type = records->FieldDefAt(at).type;
  if (const db::Value* held = records->Peek(at)) return ValueText(type, *held);
  return ValueText(type, records->Get(at));
}

std::optional<std::string> FieldLink::ChangedText(RecordDataSet& records, int at, const db::Value* held,
                                                  const std::string& shown) {
  const db::TFieldType type = records.FieldDefAt(at).type;
  if (held && (db::IsTextType(type) || db::IsBlobType(type))) {
    if (held->AsText() == shown) return std::nullopt;
    return held->AsText();
  }
  std::string text = held ? ValueText(type, *held) : ValueText(type, records.Get(at));
  if (text == shown) return std::nullopt;
  return text;
}

void FieldLink::SetFieldText(const std::string& text) {
  int at;
  RecordDataSet* records = FieldRecords(at);
  if (!records) return;
  const db::Value value = ValueFromText(records->FieldDefAt(at), text);  // raises before anything changes
  if (!records->Modifying()) records->Edit();
  records->Set(at, value);
}

std::optional<db::Value> FieldLink::FieldValue() const {
  int at;
  RecordDataSet* records = FieldRecords(at);
  if (!records) return std::nullopt;
  return records->Get(at);
}

void FieldLink::SetFieldValue(const db::Value& value) {
  int at;
  RecordDataSet* records = FieldRecords(at);
  if (!records) return;
  if (!records->Modifying()) records->Edit();
  records->Set(at, value);
}

void SetVariableValue(TMemField& field, const db::Value& value) {
  if (field.DataSet().State() == MemState::Browse) field.DataSet().Edit();
  field.SetValue(value);
}

namespace {

// The buffers of the two forms by their data sets, made again whenever the field cache is
// (every change of a buffer's fields, every buffer freed, every change of the forms clears it).
struct BuffersOfDataSets {
  vcl::TComponent* root = nullptr;
  std::uint64_t generation = ~std::uint64_t{0};
  std::unordered_map<const TMemDataSet*, TSatz*> buffers;
};

TSatz* BufferOfDataSet(const TMemDataSet& data) {
  static BuffersOfDataSets known;
  FieldCache& cache = TheFieldCache();
  vcl::TComponent* root = cache.Root();
  if (!root) return nullptr;
  if (known.root != root || known.generation != cache.Generation()) {
    known.buffers.clear();
    for (const char* formName : {"Definitionen", "SystemForm"}) {
      vcl::TComponent* form = root->FindComponent(formName);
      for (int i = 0; form && i < form->ComponentCount(); ++i)
        if (auto* buffer = dynamic_cast<TSatz*>(form->Components(i)))
          known.buffers.emplace(&buffer->DataSet(), buffer);  // the first of the forms' order
    }
    known.root = root;
    known.generation = cache.Generation();
  }
  const auto found = known.buffers.find(&data);
  return found == known.buffers.end() ? nullptr : found->second;
}

}  // namespace

TSatz* BufferOfField(const TMemField& field) { return BufferOfDataSet(field.DataSet()); }

bool BindToVariable(FieldLink& link, const std::string& name, TSatz** buffer) {
  // The cache knows the representative's buffer: no search for the data set's owner.
  const FieldCache::Entry& entry = TheFieldCache().Lookup(name);
  TMemField* field = entry.representative;
  TSatz* owner = entry.buffer;
  if (!field || !owner) return false;
  link.BindTo(&owner->DataSourceOf(), field->Name(), field->Index());
  if (buffer) *buffer = owner;
  return true;
}

void FieldLink::SetDataSetName(const std::string& name, const vcl::TComponent& control) {
  if (name.empty()) return;
  if (control.IsLoading()) {
    m_pendingDataSet = name;
    return;
  }
  try {
    BindTo(FindDataSource(name));
  } catch (const std::exception& e) {
    vcl::MessageDlg(DataSetFailureText(e.what(), control), vcl::mtError, vcl::TMsgDlgButtons{vcl::mbOK});
  }
}

void FieldLink::BindPendingDataSet(const vcl::TComponent& control) {
  if (!m_pendingDataSet.empty()) SetDataSetName(std::exchange(m_pendingDataSet, std::string()), control);
}

std::string DataSetFailureText(const std::string& message, const vcl::TComponent& control) {
  const std::string form = control.Owner() ? control.Owner()->Name() : std::string();
  return "Fehler: \"" + message + "\"\r\nin Komponente " + form + "___" + control.Name();
}

}  // namespace kv
