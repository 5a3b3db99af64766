// Fields of a data set (Fields.h).
#include "db/Fields.h"

#include "base/DateTime.h"
#include "base/NumberText.h"
#include "db/Collation.h"
#include "db/DbError.h"
#include "db/FieldFormat.h"
#include "db/QueryCursor.h"
#include "db/TableCursor.h"

#include <algorithm>

namespace db {
namespace {

std::string FieldText(const std::string& name) { return "Feld '" + name + "'"; }

int DefaultWidth(const FieldDef& def) {
  if (def.type == ftString) return def.size;
  if (def.type == ftBoolean) return 5;
  return 10;
}

}  // namespace

// The width is read from m_def, not from def, which has been moved from by then; this relies on
// m_def being declared before m_width.
Field::Field(FieldList& owner, FieldDef def, int fieldNo)
    : m_owner(owner), m_def(std::move(def)), m_fieldNo(fieldNo), m_width(DefaultWidth(m_def)) {}

const Value& Field::AsValue() const {
  static const Value kNull;
  if (Calculated()) return m_calcValue;
  // The notices test must come first: the functions in m_source hold a reference to the cursor,
  // which must not be used once DataSetGone has cleared the pointer.
  if (!m_owner.m_source.notices || !m_owner.m_source.active()) return kNull;
  return m_owner.m_source.get(m_fieldNo);
}

void Field::SetValue(const Value& value) {
  if (!Calculated()) {
    if (!m_owner.m_source.notices)
      throw DbError(DbErrorCode::InvalidState, FieldText(m_def.name) + ": die Datenmenge ist nicht mehr da");
    return m_owner.m_source.set(m_fieldNo, value);
  }
  // m_calculating is true only while Calculate runs the handler; a value set at another time would
  // be wiped by the next Calculate.
  if (!m_owner.m_calculating)
    throw DbError(DbErrorCode::InvalidState, FieldText(m_def.name) + " ist berechnet: nur beim Berechnen zu setzen");
  m_calcValue = CoerceToField(m_def, value);
}

std::string Field::BooleanText(bool v) const {
  // DisplayFormat of a logical: "true text;false text".
  const auto semi = m_displayFormat.find(';');
  // A format without a semicolon is ignored. With "Ja;Nein" semi is 2, so true gives "Ja" and
  // false the text from position 3.
  if (semi == std::string::npos) return v ? "True" : "False";
  return v ? m_displayFormat.substr(0, semi) : m_displayFormat.substr(semi + 1);
}

std::string Field::Text() const {
  const Value& v = AsValue();
  if (v.IsNull()) return {};
  switch (m_def.type) {
    case ftBoolean: return BooleanText(v.AsBool());
    case ftDate: return base::DateToStr(v.AsFloat());
    case ftTime: return base::TimeToStr(v.AsFloat());
    case ftDateTime: return base::DateTimeToStr(v.AsFloat());
    case ftFloat:
    case ftCurrency:
    case ftBCD: return base::FloatToStr(v.AsFloat());
    case ftMemo: return "(MEMO)";
    case ftGraphic: return "(GRAPHIC)";
    case ftBlob: return "(BLOB)";
    default: break;
  }
  if (IsIntegerType(m_def.type)) return base::IntToStr(v.AsInt());
  return v.AsText();
}

std::string Field::AsString() const {
  // Text would give placeholders such as "(MEMO)" for these types.
  if (m_def.type == ftMemo || IsBlobType(m_def.type)) return AsValue().AsText();
  return Text();
}

std::string Field::DisplayText() const {
  const Value& v = AsValue();
  if (v.IsNull()) {
    switch (m_def.type) {
      case ftMemo: return "(memo)";
      case ftGraphic: return "(graphic)";
      case ftBlob: return "(blob)";
      default: return {};
    }
  }
  if (m_displayFormat.empty() || m_def.type == ftBoolean) return Text();
  if (IsDateTimeType(m_def.type)) return base::FormatDateTime(m_displayFormat, v.AsFloat());
  if (IsFloatType(m_def.type) || IsIntegerType(m_def.type)) return FormatFloat(m_displayFormat, v.AsFloat());
  return Text();
}

void Field::SetAsString(std::string_view text) {
  // Empty text blanks the field whatever its type, text fields included.
  if (text.empty()) return SetValue(Value());
  try {
    switch (m_def.type) {
      case ftBoolean: {
        // Splits the format as BooleanText does, so that what Text shows can be read back: with
        // "Ja;Nein", "ja" gives true and "True" is refused.
        const auto semi = m_displayFormat.find(';');
        const std::string yes = semi == std::string::npos ? "True" : m_displayFormat.substr(0, semi);
        const std::string no = semi == std::string::npos ? "False" : m_displayFormat.substr(semi + 1);
        if (SameText(text, yes)) return SetValue(Value::Bool(true));
        if (SameText(text, no)) return SetValue(Value::Bool(false));
        throw DbError(DbErrorCode::InvalidValue,
                      "'" + std::string(text) + "' ist kein gültiger Wahrheitswert für " + FieldText(m_def.name));
      }
      case ftDate: return SetValue(Value::Float(base::StrToDate(text)));
      case ftTime: return SetValue(Value::Float(base::StrToTime(text)));
      case ftDateTime: return SetValue(Value::Float(base::StrToDateTime(text)));
      case ftFloat:
      case ftCurrency:
      case ftBCD: return SetValue(Value::Float(static_cast<double>(base::StrToFloat(text))));
      default: break;
    }
    if (IsIntegerType(m_def.type)) return SetValue(Value::Int(base::StrToInt(text)));
  } catch (const DbError&) {
    // A DbError from SetValue or from the logical case keeps its code and text; other conversion
    // errors become InvalidValue below, with the field named.
    throw;
  } catch (const std::exception& e) {
    throw DbError(DbErrorCode::InvalidValue, FieldText(m_def.name) + ": " + e.what());
  }
  SetValue(IsBlobType(m_def.type) ? Value::Bytes(std::string(text)) : Value::Text(std::string(text)));
}

FieldList::FieldList(TableCursor& cursor) {
  m_source.active = [&cursor] { return cursor.Active(); };
  m_source.count = [&cursor] { return static_cast<int>(cursor.Def().fields.size()); };
  m_source.def = [&cursor](int no) -> const FieldDef& { return cursor.Def().fields[static_cast<std::size_t>(no)]; };
  m_source.get = [&cursor](int no) -> const Value& { return cursor.Field(no); };
  m_source.set = [&cursor](int no, const Value& v) { cursor.SetField(no, v); };
  m_source.notices = &cursor;
  Build();
}

FieldList::FieldList(QueryCursor& cursor) {
  m_source.active = [&cursor] { return cursor.Active(); };
  m_source.count = [&cursor] { return cursor.FieldCount(); };
  m_source.def = [&cursor](int no) -> const FieldDef& { return cursor.FieldDefAt(no); };
  m_source.get = [&cursor](int no) -> const Value& { return cursor.Field(no); };
  m_source.set = [&cursor](int no, const Value& v) { cursor.SetField(no, v); };  // refused unless live
  m_source.notices = &cursor;
  Build();
}

FieldList::~FieldList() {
  if (m_source.notices) m_source.notices->Notices().Remove(this);
}

void FieldList::Build() {
  if (!m_source.active())
    throw DbError(DbErrorCode::InvalidState, "Felder: die Datenmenge ist nicht geöffnet");
  for (int i = 0; i < m_source.count(); ++i)
    m_fields.push_back(std::unique_ptr<Field>(new Field(*this, m_source.def(i), i)));
  // Registered last: if anything above throws, the destructor does not run, and the cursor would
  // keep a pointer to a dead list.
  m_source.notices->Notices().Add(this, true);
}

Field* FieldList::FindField(std::string_view name) {
  for (auto& f : m_fields)
    if (SameText(f->FieldName(), name)) return f.get();
  return nullptr;
}

Field& FieldList::FieldByName(std::string_view name) {
  if (Field* f = FindField(name)) return *f;
  throw DbError(DbErrorCode::FieldNotFound, "Feld '" + std::string(name) + "' nicht gefunden");
}

int FieldList::IndexOf(const Field& field) const {
  for (std::size_t i = 0; i < m_fields.size(); ++i)
    if (m_fields[i].get() == &field) return static_cast<int>(i);
  return -1;
}

void FieldList::SetIndex(Field& field, int index) {
  const int from = IndexOf(field);
  // A field of another list is ignored. Past this point the list holds at least one field, so the
  // clamp has a valid range.
  if (from < 0) return;
  const int to = std::clamp(index, 0, Count() - 1);
  // With A, B, C, D and A sent to 2, the erase leaves B, C, D and the insert gives B, C, A, D: the
  // index counts places in the finished list.
  auto moved = std::move(m_fields[static_cast<std::size_t>(from)]);
  m_fields.erase(m_fields.begin() + from);
  m_fields.insert(m_fields.begin() + to, std::move(moved));
}

Field& FieldList::AddCalculated(FieldDef def) {
  if (FindField(def.name))
    throw DbError(DbErrorCode::InvalidValue, "Feld '" + def.name + "' existiert bereits");
  // The number -1 marks the field as calculated. The returned reference survives later additions
  // and moves, since the vector holds pointers.
  m_fields.push_back(std::unique_ptr<Field>(new Field(*this, std::move(def), -1)));
  Calculate();
  return *m_fields.back();
}

void FieldList::SetOnCalcFields(CalcFn handler) {
  m_onCalcFields = std::move(handler);
  Calculate();
}

// Calculated fields start blank for each record; the handler fills them.
void FieldList::Calculate() {
  if (m_calculating) return;  // a field set inside the handler
  // Done before the checks below, so that a closed cursor or a missing handler leaves blanks, not
  // the previous record's values.
  for (auto& f : m_fields)
    if (f->Calculated()) f->m_calcValue = Value();
  if (!m_onCalcFields || !m_source.notices || !m_source.active()) return;
  m_calculating = true;
  // A flag left set after a throw would stop every later calculation and let calculated fields be
  // written outside the handler.
  try {
    m_onCalcFields(*this);
  } catch (...) {
    m_calculating = false;
    throw;
  }
  m_calculating = false;
}

void FieldList::DataChanged(int) { Calculate(); }
void FieldList::StateChanged() { Calculate(); }

BlobStream::BlobStream(Field& field, Mode mode) : m_field(field), m_mode(mode) {
  if (!IsBlobType(field.DataType()) && field.DataType() != ftMemo)
    throw DbError(DbErrorCode::InvalidValue, FieldText(field.FieldName()) + " ist kein Blob-Feld");
  if (mode == Mode::Read) {
    m_data = field.AsValue().AsText();
    return;
  }
  field.SetValue(field.AsValue());  // raises now, not at the end, when it cannot be written
}

// A destructor cannot raise: Close() is the call that reports a store that fails (the
// cursor left Edit meanwhile); here such a store is dropped.
BlobStream::~BlobStream() {
  try {
    Close();
  } catch (const DbError&) {
  }
}

std::size_t BlobStream::Read(char* buffer, std::size_t count) {
  // m_pos never passes the size, as Seek clamps and Write grows the data, so the subtraction
  // cannot wrap. With 10 bytes, position 8 and count 5, n is 2; at the end it is 0.
  const std::size_t n = std::min(count, m_data.size() - m_pos);
  std::copy_n(m_data.data() + m_pos, n, buffer);
  m_pos += n;
  return n;
}

void BlobStream::Write(const char* data, std::size_t count) {
  if (m_mode != Mode::Write || !m_open)
    throw DbError(DbErrorCode::InvalidState, FieldText(m_field.FieldName()) + ": Blob zum Lesen geöffnet");
  // Grows only past the end: 5 bytes at position 8 of 10 give 13, while 3 bytes at position 2
  // overwrite and keep the size.
  if (m_pos + count > m_data.size()) m_data.resize(m_pos + count);
  std::copy_n(data, count, m_data.data() + m_pos);
  m_pos += count;
}

void BlobStream::Close() {
  if (!m_open) return;
  // Cleared before the store: if SetValue throws, the destructor's Close returns at once instead
  // of trying again.
  m_open = false;
  if (m_mode == Mode::Write)
    m_field.SetValue(IsBlobType(m_field.DataType()) ? Value::Bytes(m_data) : Value::Text(m_data));
}

}  // namespace db
