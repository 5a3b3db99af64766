// The link of a data-bound control to one field of a data component's source (a record
// buffer, a data file, a query), and the binding by name to the variable of the control's
// own name that the controls run when their form has been loaded.
#pragma once

#include "data/DataFinder.h"
#include "data/MemDataSet.h"
#include "db/DataNotices.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kv {

class TSatz;

class FieldLink {
public:
  FieldLink();
  FieldLink(const FieldLink&) = delete;
  FieldLink& operator=(const FieldLink&) = delete;

  void BindTo(BoundSource* source);
  // Source and field at once, the control told once (the binding by name); knownIndex, when
  // not -1, is the field's index in the source's records, so that it is not sought again.
  void BindTo(BoundSource* source, const std::string& fieldName, int knownIndex = -1);
  // Null once the component that owns the source is gone.
  BoundSource* Source() const { return m_link.DataSet() && m_link.DataSet() == m_source ? m_source : nullptr; }
  // The name of the component that owns the source; empty while unbound.
  std::string SourceName() const;
  const std::string& FieldName() const { return m_fieldName; }
  void SetFieldName(const std::string& name);
  // The control's DataSet: binds to the source of the data component of that name, or shows
  // the box of the failure naming the control. While the control loads, the name waits for
  // BindPendingDataSet (its Loaded), when every component of the form exists.
  void SetDataSetName(const std::string& name, const vcl::TComponent& control);
  void BindPendingDataSet(const vcl::TComponent& control);

  // The bound field in the records shown now; -1 when there is none.
  int FieldIndex() const {
    int at;
    FieldRecords(at);
    return at;
  }
  // The field's text; none while no field is bound.
  std::optional<std::string> FieldText() const;
  // The bound field's type; none while no field is bound.
  std::optional<db::TFieldType> FieldType() const {
    int at;
    RecordDataSet* records = FieldRecords(at);
    if (!records) return std::nullopt;
    return records->FieldDefAt(at).type;
  }
  // The field's text where it is not the one shown; none while no field is bound or the
  // texts are the same (then no text is made for a held value).
  std::optional<std::string> ChangedFieldText(const std::string& shown) const {
    // A null field under an empty text, as every field of a form just loaded: no call.
    int at;
    RecordDataSet* records = FieldRecords(at);
    if (!records) return std::nullopt;
    const db::Value* held = records->Peek(at);
    if (held && held->IsNull()) return shown.empty() ? std::nullopt : std::optional<std::string>(std::in_place);
    return ChangedText(*records, at, held, shown);
  }
  // Puts the records into edit state unless they are editing already, and sets the field
  // from the text; raises what the field raises for a text it does not take.
  void SetFieldText(const std::string& text);
  // The field's value; none while no field is bound. Setting edits as SetFieldText does.
  std::optional<db::Value> FieldValue() const;
  void SetFieldValue(const db::Value& value);

private:
  void Changed() {
    if (OnChange) OnChange();
  }
  // The records shown now when they hold the bound field, its index in them in at; null
  // (at -1) when there is none. One look for those that read or write the field.
  RecordDataSet* FieldRecords(int& at) const {
    BoundSource* source = m_fieldName.empty() ? nullptr : Source();
    // Records that stamp their structure keep a field's index while the stamp stays. A
    // buffer's own records, shown by most controls, are checked here; any other look is a call.
    if (RecordDataSet* records = source && source->RecordsFixed() ? source->Records() : nullptr) {
      const std::uint64_t stamp = records->StructureStamp();
      if (stamp != 0 && m_indexStamp == stamp && m_indexOf == records) {
        at = m_index;
        return at >= 0 ? records : nullptr;
      }
    }
    return LookUpRecords(at);
  }
  RecordDataSet* LookUpRecords(int& at) const;
  // ChangedFieldText of a field that is not null, or whose records hold no value to peek at.
  static std::optional<std::string> ChangedText(RecordDataSet& records, int at, const db::Value* held,
                                                const std::string& shown);
  void ForgetIndex() {
    m_indexOf = nullptr;
    m_link.HearOnlyField(-1, db::NoticeRecords{});
  }
  // FieldIndex for a field notice; the link's source then lets notices of other fields of
  // the same records pass by.
  int HeardFieldIndex();

  // What binding and showing touch comes first, close together: a form binds hundreds of
  // controls at once, and each line of a control it touches is one it waits for.
  BoundSource* m_source = nullptr;  // what m_link was given, without a cast at every look
  // The field's index as last looked up, while the records and their structure are the same.
  mutable int m_index = -1;
  mutable std::uint64_t m_indexStamp = 0;
  mutable const void* m_indexOf = nullptr;
  std::string m_fieldName;

public:
  // The record or the bound field changed.
  std::function<void()> OnChange;

private:
  db::DataSource m_link;  // binding touches its head only, not its handlers
  std::string m_pendingDataSet;
};

// The record buffer (on the definitions or the system form) whose field this is; null when
// none of those forms holds it.
TSatz* BufferOfField(const TMemField& field);

// The binding by name: the representative variable of that name, the buffer holding it. The
// link is bound to that buffer's source and its field set to the variable's name. False,
// the link unchanged, when no variable has that name.
bool BindToVariable(FieldLink& link, const std::string& name, TSatz** buffer = nullptr);

// Puts the field's records into edit state unless they are in edit, insert or set-key state
// already, and sets the value.
void SetVariableValue(TMemField& field, const db::Value& value);

// "Fehler: \"<message>\"", a line break, "in Komponente <form>___<control>": the box of a
// failure while a control's DataSet is set.
std::string DataSetFailureText(const std::string& message, const vcl::TComponent& control);

}  // namespace kv
