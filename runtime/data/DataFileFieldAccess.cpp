// A data file's field access by name: Field with FieldValue, FieldText, FieldType, FieldSize.
#include "data/DataFile.h"

#include "core/RuntimeError.h"
#include "data/FieldCache.h"
#include "data/MemDataSet.h"
#include "data/VariableServices.h"
#include "vcl/Forms.h"

namespace kv {

void TDataFile::SetFieldMissed(std::string_view name) {
  std::size_t at = 0;
  while (at < kSetNames && !Spells(m_setNames[at], name)) ++at;
  if (at == kSetNames) {
    at = m_replaceAt;
    m_replaceAt = (m_replaceAt + 1) % kSetNames;
    m_setNames[at].name.assign(name);
    m_setNames[at].structure = 0;
  }
  m_setNames[m_fieldAt].after = static_cast<std::uint8_t>(at);
  m_fieldAt = at;
}

int TDataFile::FieldNoOrThrow() const {
  if (!m_records) throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
  NameSet& set = m_setNames[m_fieldAt];
  // Only a structure the records stamp is known again.
  const std::uint64_t structure = m_records->StructureStamp();
  if (structure == 0) {
    const int no = m_records->FindField(set.name);
    if (no < 0) ThrowFieldNotFound(set.name);
    return no;
  }
  const void* const records = m_records->Identity();
  if (set.structure == structure && set.records == records) return set.no;
  FoundFields& found = m_foundFields;
  if (found.structure != structure || found.records != records) {
    found.numbers.Clear();
    found.records = records;
    found.structure = structure;
  }
  int no = found.numbers.Find(set.name);
  if (no < 0) {
    no = m_records->FindField(set.name);
    if (no < 0) ThrowFieldNotFound(set.name);
    found.numbers.Keep(set.name, no);
  }
  set.no = no;
  set.records = records;
  set.structure = structure;
  return no;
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
  if (FieldName().empty() || !m_records) return 0;
  return WithValue(*m_records, FieldNoOrThrow(), [](const db::Value& v) { return v.AsFloat(); });
}

std::string TDataFile::FieldText() const {
  std::string scratch;
  const std::string_view text = FieldTextView(scratch);
  return text.data() == scratch.data() ? std::move(scratch) : std::string(text);
}

std::string_view TDataFile::FieldTextView(std::string& scratch) const {
  if (FieldName().empty()) return {};
  const int no = FieldNoOrThrow();
  const db::TFieldType type = m_records->FieldDefAt(no).type;
  const db::Value* held = m_records->Peek(no);
  // A text is its value as it is (ValueText's way): no copy where the records hold it.
  if (held && (db::IsTextType(type) || db::IsBlobType(type)))
    return held->IsNull() ? std::string_view() : std::string_view(held->AsText());
  scratch = held ? ValueText(type, *held) : ValueText(type, m_records->Get(no));
  return scratch;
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
  if (FieldName().empty()) return {};
  return db::FieldTypeName(m_records ? m_records->FieldDefAt(FieldNoOrThrow()).type : db::ftUnknown);
}
void TDataFile::SetFieldType(const std::string&) {
  if (!IsLoading()) throw RuntimeError("Feldtyp kann nicht gesetzt werden.");
}

int TDataFile::FieldSize() const {
  if (FieldName().empty()) return -1;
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
