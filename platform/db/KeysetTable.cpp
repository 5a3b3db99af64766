#include "db/KeysetTable.h"

#include <algorithm>

namespace db::keyset {

void KeysetTable::Fetch(const IndexDef* index, Direction dir, const Row* after, const KeyRange& range, int limit,
                        std::vector<Row>& out) {
  out.clear();
  const IndexOrder& order = OrderOf(index);
  const std::vector<OrderCol>& cols = order.cols;
  const bool back = dir == Direction::Backward;
  const std::string& orderBy = back ? order.backward : order.forward;
  Sql base;
  AddRange(base, cols, range);
  if (!after) return RunQuery(base, orderBy, limit, out);
  std::vector<Value> key;
  for (const auto& c : cols) key.push_back(c.fieldNo < 0 ? Value::Int(after->id) : after->values[c.fieldNo]);
  const Rel rel = back ? Rel::Before : Rel::After;
  for (std::size_t level = cols.size(); level >= 1; --level) {
    for (const auto& alt : Alternatives(cols[level - 1], rel, key[level - 1].IsNull())) {
      Sql sql;
      for (std::size_t i = 0; i + 1 < level; ++i) AddRelation(sql, cols[i], Rel::Equal, key[i]);
      sql.And(alt.cond, alt.binds ? &key[level - 1] : nullptr, cols[level - 1].type);
      sql.Append(base);
      RunQuery(sql, orderBy, limit - static_cast<int>(out.size()), out);
      if (static_cast<int>(out.size()) >= limit) return;
    }
  }
}

std::optional<Row> KeysetTable::Seek(const IndexDef* index, const std::vector<Value>& key, bool nearest,
                        const KeyRange& range) {
  const IndexOrder& order = OrderOf(index);
  const std::vector<OrderCol>& cols = order.cols;
  const std::size_t n = std::min(key.size(), cols.size() - 1);
  const std::string& orderBy = order.forward;
  Sql base;
  AddRange(base, cols, range);
  std::vector<Row> out;
  if (!nearest || n == 0) {
    Sql sql;
    for (std::size_t i = 0; i < n; ++i) AddRelation(sql, cols[i], Rel::Equal, key[i]);
    sql.Append(base);
    RunQuery(sql, orderBy, 1, out);
    return out.empty() ? std::nullopt : std::optional<Row>(std::move(out.front()));
  }
  for (std::size_t level = n; level >= 1; --level) {
    const Rel rel = level == n ? Rel::AtOrAfter : Rel::After;
    for (const auto& alt : Alternatives(cols[level - 1], rel, key[level - 1].IsNull())) {
      Sql sql;
      for (std::size_t i = 0; i + 1 < level; ++i) AddRelation(sql, cols[i], Rel::Equal, key[i]);
      sql.And(alt.cond, alt.binds ? &key[level - 1] : nullptr, cols[level - 1].type);
      sql.Append(base);
      RunQuery(sql, orderBy, 1, out);
      if (!out.empty()) return std::move(out.front());
    }
  }
  return std::nullopt;
}

std::optional<Row> KeysetTable::Read(RowId id) {
  Sql sql;
  const Value v = Value::Int(id);
  sql.And(std::string(RowIdColumn()) + " = ?", &v, ftInteger);
  std::vector<Row> out;
  RunQuery(sql, {}, 1, out);
  return out.empty() ? std::nullopt : std::optional<Row>(std::move(out.front()));
}

std::optional<Row> KeysetTable::RowAtOffset(const IndexDef* index, const KeyRange& range, std::int64_t offset) {
  if (offset < 0) return std::nullopt;
  const IndexOrder& order = OrderOf(index);
  Sql sql;
  AddRange(sql, order.cols, range);
  std::vector<Row> out;
  RunQuery(sql, order.forward, 1, out, offset);
  return out.empty() ? std::nullopt : std::optional<Row>(std::move(out.front()));
}

const KeysetTable::IndexOrder& KeysetTable::OrderOf(const IndexDef* index) {
  for (const IndexOrder& order : m_orders)
    if (order.index == index) return order;
  IndexOrder& order = m_orders.emplace_back();
  order.index = index;
  order.cols = OrderCols(index);
  order.forward = OrderBy(order.cols, false);
  order.backward = OrderBy(order.cols, true);
  return order;
}

std::string KeysetTable::OrderBy(const std::vector<OrderCol>& cols, bool back) {
  std::string s;
  for (const auto& c : cols) s += (s.empty() ? "" : ", ") + c.order + (c.desc != back ? " DESC" : "");
  return s;
}

void KeysetTable::AddRange(Sql& sql, const std::vector<OrderCol>& cols, const KeyRange& range) const {
  const std::span<const OrderCol> keyCols(cols.data(), cols.size() - 1);
  AddBound(sql, keyCols, range.low, Rel::AtOrAfter);
  AddBound(sql, keyCols, range.high, Rel::BeforeOrAt);
  sql.Append(m_filter);
}

}  // namespace db::keyset
