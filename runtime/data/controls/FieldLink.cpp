#include "data/controls/FieldLink.h"

#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "vcl/Dialogs.h"

#include <utility>

namespace kv {

FieldLink::FieldLink() {
  m_link.OnDataChange = [this](int no) {
    if (OnChange && (no < 0 || no == FieldIndex())) OnChange();
  };
  m_link.OnStateChange = [this] {
    if (OnChange) OnChange();
  };
}

void FieldLink::BindTo(BoundSource* source) {
  m_link.SetDataSet(source);
  if (OnChange) OnChange();
}

std::string FieldLink::SourceName() const {
  BoundSource* source = Source();
  return source ? source->Owner().Name() : std::string();
}

void FieldLink::SetFieldName(const std::string& name) {
  m_fieldName = name;
  if (OnChange) OnChange();
}

int FieldLink::FieldIndex() const {
  BoundSource* source = Source();
  RecordDataSet* records = source ? source->Records() : nullptr;
  return records && !m_fieldName.empty() ? records->FindField(m_fieldName) : -1;
}

std::optional<std::string> FieldLink::FieldText() const {
  const int at = FieldIndex();
  if (at < 0) return std::nullopt;
  RecordDataSet& records = *Source()->Records();
  return ValueText(records.FieldDefAt(at).type, records.Get(at));
}

void FieldLink::SetFieldText(const std::string& text) {
  const int at = FieldIndex();
  if (at < 0) return;
  RecordDataSet& records = *Source()->Records();
  const db::Value value = ValueFromText(records.FieldDefAt(at), text);  // raises before anything changes
  if (!records.Modifying()) records.Edit();
  records.Set(at, value);
}

std::optional<db::Value> FieldLink::FieldValue() const {
  const int at = FieldIndex();
  if (at < 0) return std::nullopt;
  return Source()->Records()->Get(at);
}

void FieldLink::SetFieldValue(const db::Value& value) {
  const int at = FieldIndex();
  if (at < 0) return;
  RecordDataSet& records = *Source()->Records();
  if (!records.Modifying()) records.Edit();
  records.Set(at, value);
}

void SetVariableValue(TMemField& field, const db::Value& value) {
  if (field.DataSet().State() == MemState::Browse) field.DataSet().Edit();
  field.SetValue(value);
}

TSatz* BufferOfField(const TMemField& field) {
  vcl::TComponent* root = TheFieldCache().Root();
  if (!root) return nullptr;
  for (const char* formName : {"Definitionen", "SystemForm"}) {
    vcl::TComponent* form = root->FindComponent(formName);
    if (!form) continue;
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* buffer = dynamic_cast<TSatz*>(form->Components(i)); buffer && &buffer->DataSet() == &field.DataSet())
        return buffer;
  }
  return nullptr;
}

bool BindToVariable(FieldLink& link, const std::string& name, TSatz** buffer) {
  TMemField* field = TheFieldCache().GetFieldsByName(name);
  TSatz* owner = field ? BufferOfField(*field) : nullptr;
  if (!owner) return false;
  link.SetFieldName("");
  link.BindTo(&owner->DataSourceOf());
  link.SetFieldName(field->Name());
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
