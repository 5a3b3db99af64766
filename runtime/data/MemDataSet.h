// The one in-memory record behind every record buffer: typed fields built from FieldDesc
// lines ("NAME;type word;size;default"), each holding its value or null. Blobs (memo,
// graphic) keep their bytes in the value as well. It sends the data notices, so that bound
// controls follow: a field set names its number, a rebuild of the fields tells of the record.
#pragma once

#include "db/DataNotices.h"
#include "db/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class TMemDataSet;

class TMemField {
public:
  TMemField(TMemDataSet& owner, db::FieldDef def, int index) : m_owner(&owner), m_def(std::move(def)), m_index(index) {}

  TMemDataSet& DataSet() const { return *m_owner; }
  const db::FieldDef& Def() const { return m_def; }
  const std::string& Name() const { return m_def.name; }
  db::TFieldType Type() const { return m_def.type; }
  int Size() const { return m_def.size; }
  int Index() const { return m_index; }

  bool IsNull() const { return m_value.IsNull(); }
  // The raw data: what the record stack and the remembered copies keep.
  const db::Value& Value() const { return m_value; }
  // Converted to the field's type; a text is trimmed on the right when AutoTrim is on.
  void SetValue(const db::Value& value);
  void Clear();

  // Text forms: numbers with a decimal comma, booleans "Wahr"/"Falsch", dates "dd.mm.yyyy".
  std::string AsText() const;
  void SetText(std::string_view text);  // "" makes the field null
  // The format its buffer's VisibleFields give it (empty: none); for the display texts.
  const std::string& DisplayFormat() const { return m_displayFormat; }
  void SetDisplayFormat(std::string format) { m_displayFormat = std::move(format); }
  double AsFloat() const { return m_value.AsFloat(); }
  std::int64_t AsInt() const { return m_value.AsInt(); }
  bool AsBool() const { return m_value.AsBool(); }

private:
  TMemDataSet* m_owner;
  db::FieldDef m_def;
  int m_index;
  db::Value m_value;
  std::string m_displayFormat;
};

enum class MemState { Browse, Edit };

class TMemDataSet : public db::NoticeSource {
public:
  TMemDataSet() = default;
  TMemDataSet(const TMemDataSet&) = delete;
  TMemDataSet& operator=(const TMemDataSet&) = delete;

  // Rebuilds the fields; lines whose type word names no type are skipped.
  void SetFieldDesc(std::vector<std::string> lines);
  const std::vector<std::string>& FieldDesc() const { return m_fieldDesc; }
  // A number of these fields alone: every SetFieldDesc of any set takes a new one.
  std::uint64_t StructureSerial() const { return m_structureSerial; }

  int FieldCount() const { return static_cast<int>(m_fields.size()); }
  TMemField& Field(int index) const { return *m_fields[static_cast<std::size_t>(index)]; }
  TMemField* FindField(std::string_view name) const;  // case-insensitive
  TMemField& FieldByName(std::string_view name) const;  // "Feld 'X' nicht gefunden"

  bool AutoTrim() const { return m_autoTrim; }
  void SetAutoTrim(bool on) { m_autoTrim = on; }

  // Always active: edit only switches the state.
  MemState State() const { return m_state; }
  void Edit() { m_state = MemState::Edit; }
  void Post() { m_state = MemState::Browse; }

  // Counted; the EnableControls that brings the count back to zero tells of the record.
  bool ControlsDisabled() const { return m_notices.ControlsDisabled(); }
  void DisableControls() { m_notices.DisableControls(); }
  void EnableControls() { m_notices.EnableControls(); }
  db::DataNotices& Notices() override { return m_notices; }
  // A field's value was set (TMemField calls it).
  void FieldChanged(int index) { m_notices.DataChanged(index); }

private:
  static std::uint64_t NextStructureSerial();

  std::vector<std::string> m_fieldDesc;
  std::vector<std::unique_ptr<TMemField>> m_fields;
  std::uint64_t m_structureSerial = NextStructureSerial();
  bool m_autoTrim = false;
  MemState m_state = MemState::Browse;
  db::DataNotices m_notices;
};

// Holds a data set's notices back for a scope; its end tells once of the whole record.
class NoticesHeldBack {
public:
  explicit NoticesHeldBack(TMemDataSet& set) : m_set(set) { m_set.DisableControls(); }
  NoticesHeldBack(const NoticesHeldBack&) = delete;
  NoticesHeldBack& operator=(const NoticesHeldBack&) = delete;
  ~NoticesHeldBack() { m_set.EnableControls(); }

private:
  TMemDataSet& m_set;
};

// One FieldDesc line cut into its four parts at ";".
struct FieldDescLine {
  std::string name, typeWord, size, defaultText;
};
FieldDescLine SplitFieldDescLine(std::string_view line);

// The text form of a value of a field type, and a text parsed into one.
std::string ValueText(db::TFieldType type, const db::Value& value);
db::Value ValueFromText(const db::FieldDef& def, std::string_view text);

// "Feld 'X' nicht gefunden".
[[noreturn]] void ThrowFieldNotFound(std::string_view name);

}  // namespace kv
