// What the record copies need of a data set, so that a buffer reads from and writes to a
// table cursor, a query or another buffer alike. Fields by position in definition order.
#pragma once

#include "db/TableCursor.h"
#include "db/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

class RecordDataSet {
public:
  virtual ~RecordDataSet() = default;
  virtual int FieldCount() const = 0;
  virtual const db::FieldDef& FieldDefAt(int index) const = 0;
  virtual int FindField(std::string_view name) const = 0;  // -1 when absent
  virtual db::Value Get(int index) const = 0;
  // The value Get gives where the data set holds it, without a copy; else null.
  virtual const db::Value* Peek(int) const { return nullptr; }
  // All values Get gives, in field order, where the data set holds them so; else null.
  virtual const std::vector<db::Value>* Values() const { return nullptr; }
  virtual void Set(int index, const db::Value& value) = 0;
  // Set, with a value that is the caller's no longer: a data set that keeps it as it is
  // takes it without a copy.
  virtual void Take(int index, db::Value&& value) { Set(index, value); }
  // Set, for a write of the record's fields that its post follows at once: a data set that
  // tells of the record as a whole at the post (and at a cancel) leaves each field's notice
  // out. TellSetForPost after the post: tells of the record still being edited (a post
  // refused).
  virtual void SetForPost(int index, const db::Value& value) { Set(index, value); }
  virtual void TellSetForPost() {}
  // The display format of a field (empty: none), for its display text.
  virtual std::string DisplayFormatAt(int) const { return {}; }

  virtual bool IsTable() const { return false; }
  virtual bool Inserting() const { return false; }
  // Editing, inserting or setting a key.
  virtual bool Modifying() const = 0;
  virtual void Edit() = 0;
  virtual void Post() = 0;
  // Edit for a write that follows at once, where the data set can take the record lock
  // with the write instead (PostIfUnchanged); true when it did so.
  virtual bool EditForWrite() {
    Edit();
    return false;
  }
  // Post; after an EditForWrite that gave true, false when the record was changed or
  // deleted since it was read: nothing written, the edit dropped.
  [[nodiscard]] virtual bool PostIfUnchanged() {
    Post();
    return true;
  }
  virtual void Cancel() = 0;
  virtual void Refresh() {}
  // A data file with NULLAsBlanks on: empty strings are written as blanks of full size.
  virtual bool NullAsBlanks() const { return false; }
  // The current record's row id in a table; none elsewhere and on an empty table.
  virtual std::optional<db::RowId> CurrentRowId() const { return std::nullopt; }
  // Changes whenever the fields may have changed and is never used again; 0 where the data
  // set cannot tell (its fields are then compared by name).
  virtual std::uint64_t StructureStamp() const { return 0; }
  // The object behind, so that a remembered source is recognised again.
  virtual const void* Identity() const = 0;
};

// A table cursor seen as a record data set.
class CursorDataSet : public RecordDataSet {
public:
  explicit CursorDataSet(db::TableCursor& cursor, bool nullAsBlanks = false) : m_cursor(cursor), m_nullAsBlanks(nullAsBlanks) {}
  int FieldCount() const override { return static_cast<int>(m_cursor.Def().fields.size()); }
  const db::FieldDef& FieldDefAt(int index) const override { return m_cursor.Def().fields[static_cast<std::size_t>(index)]; }
  int FindField(std::string_view name) const override { return m_cursor.FieldIndex(name); }
  db::Value Get(int index) const override { return m_cursor.Field(index); }
  const db::Value* Peek(int index) const override { return &m_cursor.Field(index); }
  const std::vector<db::Value>* Values() const override { return m_cursor.FieldValues(); }
  void Set(int index, const db::Value& value) override { m_cursor.SetField(index, value); }
  void Take(int index, db::Value&& value) override { m_cursor.SetField(index, std::move(value)); }
  void SetForPost(int index, const db::Value& value) override { m_cursor.SetFieldUnheard(index, value); }
  void TellSetForPost() override { m_cursor.TellFieldsUnheard(); }
  bool IsTable() const override { return true; }
  bool Inserting() const override { return m_cursor.State() == db::CursorState::Insert; }
  bool Modifying() const override {
    const auto s = m_cursor.State();
    return s == db::CursorState::Edit || s == db::CursorState::Insert || s == db::CursorState::SetKey;
  }
  void Edit() override { m_cursor.Edit(); }
  void Post() override { m_cursor.Post(); }
  bool EditForWrite() override { return m_cursor.EditAsFetched(); }
  bool PostIfUnchanged() override { return m_cursor.PostIfUnchanged(); }
  void Cancel() override { m_cursor.Cancel(); }
  void Refresh() override { m_cursor.Refresh(); }
  bool NullAsBlanks() const override { return m_nullAsBlanks; }
  std::optional<db::RowId> CurrentRowId() const override {
    if (m_cursor.IsEmpty()) return std::nullopt;
    return m_cursor.CurrentRowId();
  }
  std::uint64_t StructureStamp() const override { return m_cursor.OpenSerial(); }
  const void* Identity() const override { return &m_cursor; }

private:
  db::TableCursor& m_cursor;
  bool m_nullAsBlanks;
};

}  // namespace kv
