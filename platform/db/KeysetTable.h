// The keyset walk that every driver's table shares: a fetch after a row, a key search with
// partial and nearest keys, and a read by row id, each a run of simple queries over
// (index fields, row id) that stops when the batch is full. A driver supplies its order
// columns (collations, row id spelling), its row id column and the query that runs one
// condition in one order.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "db/Driver.h"
#include "db/KeysetSql.h"

namespace db::keyset {

class KeysetTable : public TableAccess {
public:
  void Fetch(const IndexDef* index, Direction dir, const Row* after, const KeyRange& range, int limit,
             std::vector<Row>& out) override;
  std::optional<Row> Seek(const IndexDef* index, const std::vector<Value>& key, bool nearest,
                          const KeyRange& range) override;
  std::optional<Row> Read(RowId id) override;
  bool FetchKeys(const IndexDef* index, Direction dir, const Row* after, const KeyRange& range, int limit,
                 const std::vector<int>& fields, std::vector<Row>& out) override;
  std::optional<Row> RowAtOffset(const IndexDef* index, const KeyRange& range, std::int64_t offset) override;

protected:
  // The index's columns in order, then the row id.
  virtual std::vector<OrderCol> OrderCols(const IndexDef* index) const = 0;
  virtual std::string_view RowIdColumn() const = 0;
  // Appends at most limit rows of the condition, in that order, to out, leaving out the
  // first skip of them.
  virtual void RunQuery(const Sql& where, const std::string& orderBy, int limit, std::vector<Row>& out,
                        std::int64_t skip = 0) = 0;

  // OrderCols of the index as built at its first use.
  const std::vector<OrderCol>& OrderColsOf(const IndexDef* index) { return OrderOf(index).cols; }
  static std::string OrderBy(const std::vector<OrderCol>& cols, bool back);
  // The range on the index and the filter: every fetch, seek and count keeps to both.
  void AddRange(Sql& sql, const std::vector<OrderCol>& cols, const KeyRange& range) const;

  Sql m_filter;  // the cursor's filter text as SQL
  // Whether RunQuery can read the row id and the fields of KeysIndex() alone.
  virtual bool ReadsKeysAlone() const { return false; }
  // During FetchKeys: RunQuery reads the row id, the fields of this index and the fields
  // named alone.
  bool KeysOnly() const { return m_keysOnly; }
  const IndexDef* KeysIndex() const { return m_keysIndex; }
  const std::vector<int>& KeysFields() const { return *m_keysFields; }

  // The values of a row read before, to read the next one into: a walk fetches batch after
  // batch of rows as wide as the table, and their room (and their texts') is taken again
  // instead of made anew. Empty where there is none.
  std::vector<Value> TakeRoom() {
    if (m_room.empty()) return {};
    std::vector<Value> values = std::move(m_room.back());
    m_room.pop_back();
    return values;
  }

private:
  // An index's order columns and ORDER BY texts, built at its first use: every step of a
  // cursor would build the same again. An index keeps its place in the definition of the
  // open table, and the columns depend on nothing else.
  // The key conditions of one seek query with the key fields they bind, built once per
  // shape: a key search runs the same few texts again and again.
  struct KeyCondition {
    std::string text;
    std::vector<std::pair<std::size_t, TFieldType>> binds;  // key field, its type
  };
  struct IndexOrder {
    const IndexDef* index = nullptr;
    std::vector<OrderCol> cols;
    std::string forward;
    std::string backward;
    // By shape (SeekShape): the conditions of the seek's queries in the order they run.
    std::unordered_map<std::uint64_t, std::vector<KeyCondition>> seeks;
  };
  const IndexOrder& OrderOf(const IndexDef* index);
  IndexOrder& OrderFor(const IndexDef* index);
  static std::vector<KeyCondition> SeekConditions(const std::vector<OrderCol>& cols, const std::vector<Value>& key,
                                                  std::size_t n, bool nearest);
  static Sql WithKey(const KeyCondition& condition, const std::vector<Value>& key, const Sql& base);
  std::deque<IndexOrder> m_orders;  // a table has few indexes; references stay
  std::string m_byRowId;            // Read's condition, built at its first use
  std::vector<std::vector<Value>> m_room;  // TakeRoom's; the rows a fetch was given back
  bool m_keysOnly = false;
  const IndexDef* m_keysIndex = nullptr;
  const std::vector<int>* m_keysFields = nullptr;
};

}  // namespace db::keyset
