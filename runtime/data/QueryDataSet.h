// A query cursor seen as a record data set, so that record buffers read from and write to
// its current row; a live result is edited and posted through the cursor, any other
// refuses writes with the engine's read-only error.
#pragma once

#include "data/RecordDataSet.h"
#include "db/QueryCursor.h"

namespace kv {

class QueryDataSet : public RecordDataSet {
public:
  explicit QueryDataSet(db::QueryCursor& query) : m_query(query) {}
  int FieldCount() const override { return m_query.FieldCount(); }
  const db::FieldDef& FieldDefAt(int index) const override { return m_query.FieldDefAt(index); }
  int FindField(std::string_view name) const override { return m_query.FieldIndex(name); }
  db::Value Get(int index) const override {
    const bool buffered = m_query.State() == db::CursorState::Edit || m_query.State() == db::CursorState::Insert;
    return m_query.IsEmpty() && !buffered ? db::Value() : m_query.Field(index);
  }
  const std::vector<db::Value>* Values() const override { return m_query.FieldValues(); }
  void Set(int index, const db::Value& value) override { m_query.SetField(index, value); }
  bool Inserting() const override { return m_query.State() == db::CursorState::Insert; }
  bool Modifying() const override {
    return m_query.State() == db::CursorState::Edit || m_query.State() == db::CursorState::Insert;
  }
  void Edit() override { m_query.Edit(); }
  void Post() override { m_query.Post(); }
  void Cancel() override { m_query.Cancel(); }
  std::optional<db::RowId> CurrentRowId() const override { return m_query.CurrentRowId(); }
  std::uint64_t StructureStamp() const override { return m_query.OpenSerial(); }
  const void* Identity() const override { return &m_query; }

private:
  db::QueryCursor& m_query;
};

}  // namespace kv
