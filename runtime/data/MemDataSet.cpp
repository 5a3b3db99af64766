/*
 * Builds typed fields from description lines and converts what is assigned to the type of the
 * field. Database values come in through SetValue and texts through SetText; a successful set ends
 * in FieldChanged, from which bound controls learn of it. ValueText and ValueFromText are the two
 * directions of the text conversion and can be used without a field. A rebuild destroys the field
 * objects, so pointers and references to fields must not be kept across SetFieldDesc.
 */
#include "data/MemDataSet.h"

#include <atomic>

#include "base/AnsiCase.h"
#include "base/DateTime.h"
#include "base/NumberText.h"
#include "db/DbError.h"

#include <cmath>
#include <stdexcept>

namespace kv {

namespace {

std::string_view CutAtSemicolon(std::string_view& rest) {
  const auto pos = rest.find(';');
  std::string_view part = rest.substr(0, pos);
  // Without a semicolon the part is the whole rest and nothing remains, so further calls give
  // empty parts: "NAME;type" has an empty size and an empty default.
  rest = pos == std::string_view::npos ? std::string_view() : rest.substr(pos + 1);
  return part;
}

std::string TrimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (base::AnsiLowerChar(a[i]) != base::AnsiLowerChar(b[i])) return false;
  return true;
}

}  // namespace

void ThrowFieldNotFound(std::string_view name) {
  throw db::DbError(db::DbErrorCode::FieldNotFound, "Feld '" + std::string(name) + "' nicht gefunden");
}

FieldDescLine SplitFieldDescLine(std::string_view line) {
  FieldDescLine out;
  out.name = std::string(CutAtSemicolon(line));
  out.typeWord = std::string(CutAtSemicolon(line));
  out.size = std::string(CutAtSemicolon(line));
  // What follows a fourth semicolon is dropped, so a default text cannot contain one: from
  // "N;t;10;a;b" the default is "a".
  out.defaultText = std::string(CutAtSemicolon(line));
  return out;
}

std::string ValueText(db::TFieldType type, const db::Value& value) {
  if (value.IsNull()) return {};
  if (type == db::ftBoolean) return value.AsBool() ? "Wahr" : "Falsch";
  if (db::IsTextType(type) || db::IsBlobType(type)) return value.AsText();
  if (db::IsIntegerType(type)) return base::IntToStr(value.AsInt());
  if (type == db::ftDate) return base::DateToStr(value.AsFloat());
  if (type == db::ftTime) return base::TimeToStr(value.AsFloat());
  if (type == db::ftDateTime) return base::DateTimeToStr(value.AsFloat());
  return base::FloatToStr(value.AsFloat());
}

db::Value ValueFromText(const db::FieldDef& def, std::string_view text) {
  // An empty text gives the default value instead of a parse error, whatever the type.
  if (text.empty()) return {};
  const db::TFieldType type = def.type;
  if (db::IsTextType(type)) return db::Value::Text(std::string(text));
  if (db::IsBlobType(type)) return db::Value::Bytes(std::string(text));
  if (type == db::ftBoolean) {
    if (SameName(text, "Wahr") || SameName(text, "True") || text == "1") return db::Value::Bool(true);
    if (SameName(text, "Falsch") || SameName(text, "False") || text == "0") return db::Value::Bool(false);
    // Text is judged more strictly than numbers: "2" is refused here, while the number 2 set
    // through SetValue counts as true.
    throw std::invalid_argument("'" + std::string(text) + "' ist kein gültiger Wahrheitswert");
  }
  if (db::IsIntegerType(type)) return db::Value::Int(base::StrToInt(text));
  if (type == db::ftDate) return db::Value::Float(base::StrToDate(text));
  if (type == db::ftTime) return db::Value::Float(base::StrToTime(text));
  if (type == db::ftDateTime) return db::Value::Float(base::StrToDateTime(text));
  return db::Value::Float(static_cast<double>(base::StrToFloat(text)));
}

void TMemField::Clear() {
  m_value.SetNull();
  m_owner->FieldChanged(m_index);
}

void TMemField::SetValue(const db::Value& value) {
  using K = db::Value::Kind;
  if (value.IsNull()) {
    Clear();
    return;
  }
  const db::TFieldType type = m_def.type;
  // A number already of the kind the field holds is taken as it is: a record read sets dozens.
  const bool sameNumber = value.kind() == K::Float
                              ? !db::IsTextType(type) && !db::IsBlobType(type) && !db::IsIntegerType(type)
                              : value.kind() == K::Int && db::IsIntegerType(type) && type != db::ftBoolean;
  if (sameNumber) {
    m_value = value;
    m_owner->FieldChanged(m_index);
    return;
  }
  if (db::IsTextType(type)) {
    // A text that needs no trimming is taken as it is, into the memory the field has.
    if (value.kind() == K::Text && !value.AsText().empty() &&
        (type != db::ftString || value.AsText().back() != ' ' || !m_owner->AutoTrim())) {
      m_value = value;
      m_owner->FieldChanged(m_index);
      return;
    }
    std::string text = value.kind() == K::Text || value.kind() == K::Bytes ? value.AsText() : ValueText(db::ftFloat, value);
    // An integer is written from its own digits, since the way through a double would lose digits
    // of large numbers.
    if (value.kind() == K::Int) text = base::IntToStr(value.AsInt());
    if (type == db::ftString && m_owner->AutoTrim()) text = TrimRight(text);
    m_value = db::Value::Text(std::move(text));
  } else if (db::IsBlobType(type)) {
    m_value = db::Value::Bytes(value.AsText());
  } else if (value.kind() == K::Text || value.kind() == K::Bytes) {
    // Parsing can throw; m_value is then still the old one and no notice has gone out.
    m_value = ValueFromText(m_def, value.AsText());
  } else if (type == db::ftBoolean) {
    m_value = db::Value::Bool(value.AsFloat() != 0);
  } else if (db::IsIntegerType(type)) {
    // Rounded to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5 becomes
    // -3.
    m_value = db::Value::Int(value.kind() == K::Float ? static_cast<std::int64_t>(std::llround(value.AsFloat())) : value.AsInt());
  } else {
    m_value = db::Value::Float(value.AsFloat());
  }
  m_owner->FieldChanged(m_index);
}

std::string TMemField::AsText() const { return ValueText(m_def.type, m_value); }

void TMemField::SetText(std::string_view text) {
  if (text.empty()) {
    Clear();
    return;
  }
  // A text field takes the text as it stands (trimmed as SetValue would) into the room its
  // text had: the named-variable writes of every module go through here.
  if (db::IsTextType(m_def.type)) {
    if (m_def.type == db::ftString && m_owner->AutoTrim())
      while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    m_value.AssignText(text);
    m_owner->FieldChanged(m_index);
    return;
  }
  // The other types take the way through SetValue, which parses the text by the field's type or,
  // for blobs, keeps its bytes.
  SetValue(db::Value::Text(std::string(text)));
}

std::uint64_t TMemDataSet::NextStructureSerial() {
  // One counter for all data sets, atomic so that sets built in different threads do not get the
  // same number.
  static std::atomic<std::uint64_t> serial{0};
  return ++serial;
}

void TMemDataSet::SetFieldDesc(std::vector<std::string> lines) {
  // The defaults are set while the fields are built: only the finished record is told of.
  NoticesHeldBack heldBack(*this);
  // Skipped lines stay in the stored description, so a line's position there need not be the
  // number of its field.
  m_fieldDesc = std::move(lines);
  m_fields.clear();
  // Even the same lines give a new number, because the field objects are new; whoever remembers
  // fields by the serial can tell that they are gone.
  m_structureSerial = NextStructureSerial();
  for (const std::string& line : m_fieldDesc) {
    FieldDescLine parts = SplitFieldDescLine(line);
    db::FieldDef def;
    def.type = db::FieldTypeCode(parts.typeWord);
    // A skipped line takes up no field number: if the second of three lines is skipped, the third
    // becomes field 1.
    if (def.type == db::ftUnknown || parts.name.empty()) continue;
    def.name = parts.name;
    def.size = base::StrToIntDef(parts.size, 0);
    // A description line has no place for a precision, so BCD fields get this fixed one.
    if (def.type == db::ftBCD) def.precision = 15;
    auto field = std::make_unique<TMemField>(*this, def, FieldCount());
    // The field is not in m_fields yet, so a notice sent now would name a number that Field()
    // cannot serve; this is why the notices are held back.
    if (!parts.defaultText.empty()) field->SetText(parts.defaultText);
    m_fields.push_back(std::move(field));
  }
}

TMemField* TMemDataSet::FindField(std::string_view name) const {
  // The first field of a name wins; a later duplicate can be reached only by its number.
  for (const auto& f : m_fields)
    if (SameName(f->Name(), name)) return f.get();
  return nullptr;
}

TMemField& TMemDataSet::FieldByName(std::string_view name) const {
  TMemField* f = FindField(name);
  if (!f) ThrowFieldNotFound(name);
  return *f;
}

}  // namespace kv
