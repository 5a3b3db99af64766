// The fields of a data set as the class library has them: one Field per field of a table
// or query cursor plus calculated fields, with the display properties that visible-field
// lines set (label, mask, format, width, visibility, order), the value conversions and
// the texts. A FieldList stands beside its cursor and hears its notices: calculated fields
// are computed by OnCalcFields for every record the cursor comes to and at every field
// the record's edit sets, and they are writable only there.
//
// Texts: Text is the edit text (numbers with the German decimal comma, dates dd.mm.yyyy);
// DisplayText applies DisplayFormat (FormatFloat for numbers, FormatDateTime for dates and
// times, "true text;false text" for logicals); memo, graphic and blob fields show
// "(MEMO)", "(GRAPHIC)", "(BLOB)" (lower case when empty), as the class library's do.
// EditMask is kept for the data-aware edits; no text here applies it.
#pragma once

#include "db/DataNotices.h"
#include "db/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class QueryCursor;
class TableCursor;
class FieldList;

class Field {
public:
  const std::string& FieldName() const { return m_def.name; }
  const FieldDef& Def() const { return m_def; }
  TFieldType DataType() const { return m_def.type; }
  int Size() const { return m_def.size; }
  bool Calculated() const { return m_fieldNo < 0; }
  int FieldNo() const { return m_fieldNo; }  // in the cursor's fields; -1 when calculated

  std::string DisplayLabel() const { return m_label.empty() ? m_def.name : m_label; }
  void SetDisplayLabel(std::string label) { m_label = std::move(label); }
  int DisplayWidth() const { return m_width; }
  void SetDisplayWidth(int width) { m_width = width; }
  const std::string& EditMask() const { return m_editMask; }
  void SetEditMask(std::string mask) { m_editMask = std::move(mask); }
  const std::string& DisplayFormat() const { return m_displayFormat; }
  void SetDisplayFormat(std::string format) { m_displayFormat = std::move(format); }
  bool Visible() const { return m_visible; }
  void SetVisible(bool visible) { m_visible = visible; }

  // The value of the cursor's current record (its edit buffer while editing).
  const Value& AsValue() const;
  // Needs the cursor in Edit or Insert; a calculated field only inside OnCalcFields.
  void SetValue(const Value& value);
  bool IsNull() const { return AsValue().IsNull(); }

  std::string AsString() const;  // Text, but memo and blob fields give their contents
  std::int64_t AsInteger() const { return AsValue().AsInt(); }
  double AsFloat() const { return AsValue().AsFloat(); }
  bool AsBoolean() const { return AsValue().AsBool(); }
  double AsDateTime() const { return AsValue().AsFloat(); }  // TDateTime
  // Read as the field's type reads text (German numbers and dates, "True"/"False" or the
  // words of the logical's DisplayFormat); throws DbError InvalidValue naming the field.
  void SetAsString(std::string_view text);
  void SetAsInteger(std::int64_t v) { SetValue(Value::Int(v)); }
  void SetAsFloat(double v) { SetValue(Value::Float(v)); }
  void SetAsBoolean(bool v) { SetValue(Value::Bool(v)); }
  void SetAsDateTime(double v) { SetValue(Value::Float(v)); }

  std::string Text() const;
  std::string DisplayText() const;
  // The stored bytes of a text, memo or blob field ("" when blank).
  std::string RawBytes() const { return AsValue().AsText(); }

private:
  friend class FieldList;
  Field(FieldList& owner, FieldDef def, int fieldNo);
  std::string BooleanText(bool v) const;

  FieldList& m_owner;
  FieldDef m_def;
  int m_fieldNo;
  std::string m_label;
  int m_width = 10;
  std::string m_editMask;
  std::string m_displayFormat;
  bool m_visible = true;
  Value m_calcValue;
};

class FieldList : private DataListener {
public:
  // Fields for every field of the cursor's definitions; the cursor must be open for the
  // list to be built. The list must not outlive the cursor.
  explicit FieldList(TableCursor& cursor);
  explicit FieldList(QueryCursor& cursor);
  FieldList(const FieldList&) = delete;
  FieldList& operator=(const FieldList&) = delete;
  ~FieldList();

  int Count() const { return static_cast<int>(m_fields.size()); }
  Field& At(int index) { return *m_fields.at(static_cast<std::size_t>(index)); }
  Field* FindField(std::string_view name);  // without case; null when absent
  Field& FieldByName(std::string_view name);  // throws "Feld 'X' nicht gefunden"
  // Moves a field to that place in the list (the order of a grid's columns).
  void SetIndex(Field& field, int index);
  int IndexOf(const Field& field) const;

  // A calculated field after the others; its value is computed for each record.
  Field& AddCalculated(FieldDef def);
  using CalcFn = std::function<void(FieldList&)>;
  void SetOnCalcFields(CalcFn handler);
  bool Calculating() const { return m_calculating; }

private:
  friend class Field;
  struct Source {
    std::function<bool()> active;
    std::function<const FieldDef&(int)> def;
    std::function<int()> count;
    std::function<const Value&(int)> get;
    std::function<void(int, const Value&)> set;
    NoticeSource* notices = nullptr;
  };
  void Build();
  void Calculate();
  void DataChanged(int fieldNo) override;
  void StateChanged() override;
  void DataSetGone() override { m_source.notices = nullptr; }

  Source m_source;
  std::vector<std::unique_ptr<Field>> m_fields;
  CalcFn m_onCalcFields;
  bool m_calculating = false;
};

// A blob, memo or graphic field's contents as a stream. Reading takes the value when the
// stream is made; writing (the cursor in Edit or Insert, checked when the stream is made)
// starts empty and stores what was written when the stream is closed or destroyed.
class BlobStream {
public:
  enum class Mode { Read, Write };
  BlobStream(Field& field, Mode mode);
  BlobStream(const BlobStream&) = delete;
  BlobStream& operator=(const BlobStream&) = delete;
  ~BlobStream();

  std::size_t Size() const { return m_data.size(); }
  std::size_t Position() const { return m_pos; }
  void Seek(std::size_t pos) { m_pos = pos < m_data.size() ? pos : m_data.size(); }
  std::size_t Read(char* buffer, std::size_t count);
  void Write(const char* data, std::size_t count);  // Write mode only
  void Close();  // stores a written stream's bytes in the field

private:
  Field& m_field;
  Mode m_mode;
  std::string m_data;
  std::size_t m_pos = 0;
  bool m_open = true;
};

}  // namespace db
