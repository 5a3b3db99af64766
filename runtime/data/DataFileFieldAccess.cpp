// A data file's field access by name: Field with FieldValue, FieldText, FieldType, FieldSize.
#include "data/DataFile.h"

#include <bit>
#include <cstring>

#include "core/RuntimeError.h"
#include "data/FieldCache.h"
#include "data/MemDataSet.h"
#include "data/VariableServices.h"
#include "vcl/Forms.h"

namespace kv {

namespace {

// The first of the two slots of a name, from its length and its first and last eight bytes:
// the names of one record share their beginnings and differ towards their ends.
std::size_t SlotOfName(std::string_view name, std::size_t slots) {
  const std::size_t n = name.size();
  std::uint64_t head = 0, tail = 0;
  if (n >= 8) {
    std::memcpy(&head, name.data(), 8);
    std::memcpy(&tail, name.data() + n - 8, 8);
  } else if (n > 0) {
    std::memcpy(&tail, name.data(), n);
  }
  // The top bits of a product depend on every bit of both factors.
  const std::uint64_t mix = ((head * 0x9E3779B97F4A7C15ull) ^ (tail + n)) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<std::size_t>(mix >> (64 - std::countr_zero(slots))) & ~std::size_t{1};
}

}  // namespace

// A name in neither the slot set now nor the one that followed it: one of its two slots, the
// one it is in, else the one that took a name longer ago (more names of one pair in turn than
// two cost a copy each, as without slots).
void TDataFile::SetFieldMissed(std::string_view name) {
  const std::size_t first = SlotOfName(name, kSetNames);
  std::size_t at = first;
  if (!Spells(m_setNames[first], name)) {
    at = first + 1;
    if (!Spells(m_setNames[at], name)) {
      NameSet& pair = m_setNames[first];
      at = pair.filledSecond ? first : first + 1;
      pair.filledSecond = !pair.filledSecond;
      m_setNames[at].name.assign(name);
      m_setNames[at].structure = 0;
    }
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
