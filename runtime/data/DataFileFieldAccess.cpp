// A data file's field access by name: Field with FieldValue, FieldText, FieldType, FieldSize.
#include "data/DataFile.h"

#include "core/RuntimeError.h"
#include "data/FieldCache.h"
#include "data/MemDataSet.h"
#include "data/VariableServices.h"
#include "vcl/Forms.h"

namespace kv {

int TDataFile::FieldNoOrThrow() const {
  if (!m_records) throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
  // Only a structure the records stamp is known again.
  const std::uint64_t structure = m_records->StructureStamp();
  if (structure == 0) {
    const int no = m_records->FindField(m_field);
    if (no < 0) ThrowFieldNotFound(m_field);
    return no;
  }
  FoundFields& found = m_foundFields;
  if (found.structure != structure || found.records != m_records->Identity()) {
    found.numbers.Clear();
    found.records = m_records->Identity();
    found.structure = structure;
    found.named = -1;
  }
  if (found.named >= 0) return found.named;
  if (const int known = found.numbers.Find(m_field); known >= 0) return found.named = known;
  const int no = m_records->FindField(m_field);
  if (no < 0) ThrowFieldNotFound(m_field);
  found.numbers.Keep(m_field, no);
  return found.named = no;
}

namespace {

// A field read where the records hold the value, else from a copy: a loop reads several
// fields of every row.
template <class F>
auto WithValue(const RecordDataSet& records, int no, F&& use) {
  if (const db::Value* held = records.Peek(no)) return use(*held);
  return use(records.Get(no));
}

}  // namespace

double TDataFile::FieldValue() const {
  if (m_field.empty() || !m_records) return 0;
  return WithValue(*m_records, FieldNoOrThrow(), [](const db::Value& v) { return v.AsFloat(); });
}

std::string TDataFile::FieldText() const {
  if (m_field.empty()) return {};
  const int no = FieldNoOrThrow();
  const db::TFieldType type = m_records->FieldDefAt(no).type;
  return WithValue(*m_records, no, [type](const db::Value& v) { return ValueText(type, v); });
}

void TDataFile::PostField(const db::Value& value) {
  const int no = FieldNoOrThrow();
  if (!m_records->Modifying()) m_records->Edit();
  try {
    m_records->Set(no, value);
    if (!m_inPost) m_records->Post();
  } catch (...) {
    if (!m_inPost && m_records->Modifying()) m_records->Cancel();
    throw;
  }
}

void TDataFile::SetFieldValue(double value) {
  if (IsLoading()) return;
  try {
    PostField(db::Value::Float(value));
  } catch (const std::exception& e) {
    vcl::Application().ShowException(e);
    TMemField* flag = TheFieldCache().GetFieldsByName("EingabeEnde");
    for (TMemField* f : flag ? VariableFields("EingabeEnde") : std::vector<TMemField*>{}) f->SetValue(db::Value::Bool(true));
  }
}

void TDataFile::SetFieldText(const std::string& text) {
  if (IsLoading()) return;
  const int no = FieldNoOrThrow();
  PostField(ValueFromText(m_records->FieldDefAt(no), text));
}

std::string TDataFile::FieldType() const {
  if (m_field.empty()) return {};
  return db::FieldTypeName(m_records ? m_records->FieldDefAt(FieldNoOrThrow()).type : db::ftUnknown);
}
void TDataFile::SetFieldType(const std::string&) {
  if (!IsLoading()) throw RuntimeError("Feldtyp kann nicht gesetzt werden.");
}

int TDataFile::FieldSize() const {
  if (m_field.empty()) return -1;
  const int no = FieldNoOrThrow();
  const db::FieldDef& def = m_records->FieldDefAt(no);
  switch (def.type) {
    case db::ftString: return def.size + 1;
    case db::ftSmallint:
    case db::ftWord:
    case db::ftBoolean: return 2;
    case db::ftInteger:
    case db::ftAutoInc:
    case db::ftDate:
    case db::ftTime: return 4;
    case db::ftFloat:
    case db::ftCurrency:
    case db::ftDateTime: return 8;
    case db::ftBCD: return 34;
    default: return 0;
  }
}
void TDataFile::SetFieldSize(int) {
  if (!IsLoading()) throw RuntimeError("FeldGrösse kann nicht gesetzt werden.");
}

}  // namespace kv
