/*
 * Turns a position in an index into a run of simple queries whose results, laid end to end, are in
 * index order. Fetch and Seek split the position into one condition per key level and alternative,
 * join each with the range and filter from AddRange, and pass it to the driver's RunQuery until
 * they have enough rows. The longest shared key prefix goes first, because its rows lie nearest to
 * the position. Order texts, seek conditions and the room of old rows are kept in the table
 * between calls.
 */
#include "db/KeysetTable.h"

#include <algorithm>

namespace db::keyset {

// On an ascending index (a, b), going forward from a = 1, b = 2, row id 7, the queries ask for a =
// 1 AND b = 2 AND id > 7, then a = 1 AND b > 2, then a > 1. The row after must not lie in out,
// whose rows are emptied before the key is read.
void KeysetTable::Fetch(const IndexDef* index, Direction dir, const Row* after, const KeyRange& range, int limit,
                        std::vector<Row>& out) {
  // The rows out held are done with: their room serves this fetch's rows.
  for (Row& row : out)
    if (row.values.capacity() > 0 && m_room.size() < static_cast<std::size_t>(kFetchBatch))
      m_room.push_back(std::move(row.values));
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
      // RunQuery appends to out, so each query asks only for the rows still lacking.
      RunQuery(sql, orderBy, limit - static_cast<int>(out.size()), out);
      if (static_cast<int>(out.size()) >= limit) return;
    }
  }
}

bool KeysetTable::FetchKeys(const IndexDef* index, Direction dir, const Row* after, const KeyRange& range, int limit,
                            const std::vector<int>& fields, std::vector<Row>& out) {
  if (!ReadsKeysAlone()) return false;
  // Resets the members on every way out, exceptions included, so that later queries do not see
  // KeysOnly set or a pointer to the caller's fields.
  struct Keys {
    KeysetTable& table;
    ~Keys() {
      table.m_keysOnly = false;
      table.m_keysIndex = nullptr;
      table.m_keysFields = nullptr;
    }
  } keys{*this};
  m_keysOnly = true;
  m_keysIndex = index;
  m_keysFields = &fields;
  Fetch(index, dir, after, range, limit, out);
  return true;
}

namespace {

// A seek's shape: exact or nearest, the number of key fields and which of them are blank
// (a blank field asks IS NULL, binding nothing). Zero for a key too long to say in one word.
std::uint64_t SeekShape(const std::vector<Value>& key, std::size_t n, bool nearest) {
  constexpr std::size_t kMaxFields = 48;
  if (n > kMaxFields) return 0;
  std::uint64_t blanks = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (key[i].IsNull()) blanks |= std::uint64_t{1} << i;
  // With n at most 48, n << 1 and the nearest bit stay within the low eight bits, clear of the
  // blanks. An exact key of two fields, the second blank, gives (2 << 8 | 2 << 1 | 0) + 1 = 517;
  // the added one keeps 0 free for keys that are too long.
  return (blanks << 8 | n << 1 | (nearest ? 1 : 0)) + 1;
}

// The condition as built, with the key fields whose values it bound.
void Record(std::vector<std::pair<std::size_t, TFieldType>>& binds, const Sql& sql, std::size_t before,
            std::size_t field) {
  for (std::size_t b = before; b < sql.binds.size(); ++b) binds.emplace_back(field, sql.binds[b].second);
}

}  // namespace

// The conditions of a seek over the first n key fields, in the order the seek runs them:
// the exact search's one, or the nearest search's from the last field's level down.
std::vector<KeysetTable::KeyCondition> KeysetTable::SeekConditions(const std::vector<OrderCol>& cols,
                                                                   const std::vector<Value>& key, std::size_t n,
                                                                   bool nearest) {
  std::vector<KeyCondition> conditions;
  const auto equalUpTo = [&](Sql& sql, KeyCondition& condition, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t before = sql.binds.size();
      AddRelation(sql, cols[i], Rel::Equal, key[i]);
      Record(condition.binds, sql, before, i);
    }
  };
  // Without key fields the text stays empty, and the seek takes the first row of the range.
  if (!nearest || n == 0) {
    Sql sql;
    KeyCondition& condition = conditions.emplace_back();
    equalUpTo(sql, condition, n);
    condition.text = std::move(sql.text);
    return conditions;
  }
  for (std::size_t level = n; level >= 1; --level) {
    // Only the deepest level may match the key itself: nearest to (1, 2) in ascending order asks
    // for a = 1 AND b >= 2, then a > 1.
    const Rel rel = level == n ? Rel::AtOrAfter : Rel::After;
    for (const auto& alt : Alternatives(cols[level - 1], rel, key[level - 1].IsNull())) {
      Sql sql;
      KeyCondition condition;
      equalUpTo(sql, condition, level - 1);
      const std::size_t before = sql.binds.size();
      sql.And(alt.cond, alt.binds ? &key[level - 1] : nullptr, cols[level - 1].type);
      Record(condition.binds, sql, before, level - 1);
      condition.text = std::move(sql.text);
      conditions.push_back(std::move(condition));
    }
  }
  return conditions;
}

// The values come from the present key in the order recorded, then those of base, to match the
// question marks from left to right.
Sql KeysetTable::WithKey(const KeyCondition& condition, const std::vector<Value>& key, const Sql& base) {
  Sql sql;
  sql.text = condition.text;
  sql.binds.reserve(condition.binds.size() + base.binds.size());
  for (const auto& [field, type] : condition.binds) sql.binds.emplace_back(key[field], type);
  sql.Append(base);
  return sql;
}

std::optional<Row> KeysetTable::Seek(const IndexDef* index, const std::vector<Value>& key, bool nearest,
                        const KeyRange& range) {
  IndexOrder& order = OrderFor(index);
  const std::vector<OrderCol>& cols = order.cols;
  // The last column is the row id, which a key never reaches; surplus key values are ignored.
  const std::size_t n = std::min(key.size(), cols.size() - 1);
  const std::string& orderBy = order.forward;
  Sql base;
  AddRange(base, cols, range);
  const std::uint64_t shape = SeekShape(key, n, nearest);
  std::vector<KeyCondition> unkept;
  const std::vector<KeyCondition>* conditions = &unkept;
  if (shape == 0) {
    unkept = SeekConditions(cols, key, n, nearest);
  } else {
    // The kept conditions hold neither key values nor the range, which base brings anew at each
    // seek, so the shape alone can find them.
    auto found = order.seeks.find(shape);
    if (found == order.seeks.end()) found = order.seeks.emplace(shape, SeekConditions(cols, key, n, nearest)).first;
    conditions = &found->second;
  }
  std::vector<Row> out;
  for (const KeyCondition& condition : *conditions) {
    RunQuery(WithKey(condition, key, base), orderBy, 1, out);
    if (!out.empty()) return std::move(out.front());
  }
  return std::nullopt;
}

// Applies neither a range nor m_filter, so it can return a row that a walk leaves out.
std::optional<Row> KeysetTable::Read(RowId id) {
  if (m_byRowId.empty()) m_byRowId = std::string(RowIdColumn()) + " = ?";
  Sql sql;
  const Value v = Value::Int(id);
  sql.And(m_byRowId, &v, ftInteger);
  std::vector<Row> out;
  RunQuery(sql, {}, 1, out);
  return out.empty() ? std::nullopt : std::optional<Row>(std::move(out.front()));
}

// The offset counts from 0 in forward order; one past the last row gives nullopt.
std::optional<Row> KeysetTable::RowAtOffset(const IndexDef* index, const KeyRange& range, std::int64_t offset) {
  if (offset < 0) return std::nullopt;
  const IndexOrder& order = OrderOf(index);
  Sql sql;
  AddRange(sql, order.cols, range);
  std::vector<Row> out;
  RunQuery(sql, order.forward, 1, out, offset);
  return out.empty() ? std::nullopt : std::optional<Row>(std::move(out.front()));
}

const KeysetTable::IndexOrder& KeysetTable::OrderOf(const IndexDef* index) { return OrderFor(index); }

KeysetTable::IndexOrder& KeysetTable::OrderFor(const IndexDef* index) {
  for (IndexOrder& order : m_orders)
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
  // Going back flips each column: a ascending and b descending give "a, b DESC" forward and "a
  // DESC, b" backward.
  for (const auto& c : cols) s += (s.empty() ? "" : ", ") + c.order + (c.desc != back ? " DESC" : "");
  return s;
}

void KeysetTable::AddRange(Sql& sql, const std::vector<OrderCol>& cols, const KeyRange& range) const {
  // Bounds cover the index fields alone. cols must hold at least the row id, or size() - 1 wraps
  // around.
  const std::span<const OrderCol> keyCols(cols.data(), cols.size() - 1);
  AddBound(sql, keyCols, range.low, Rel::AtOrAfter);
  // A low bound with a value in the first ascending column leaves out the rows without one,
  // so the high bound needs no "or null" there: with it the engine cannot stop its index
  // scan at the high bound and reads on to the index's end.
  if (!keyCols.empty() && !keyCols[0].desc && keyCols[0].nullable && !range.low.empty() && !range.low[0].IsNull()) {
    // The change is made on a copy because cols is the kept order. For a from 1 to 5 the high
    // bound is then a <= ? instead of (a <= ? OR a IS NULL); a NULL high value becomes 1 = 0, as
    // no row lies between a value and the blanks before it.
    std::vector<OrderCol> highCols(keyCols.begin(), keyCols.end());
    highCols[0].nullable = false;
    AddBound(sql, highCols, range.high, Rel::BeforeOrAt);
  } else {
    AddBound(sql, keyCols, range.high, Rel::BeforeOrAt);
  }
  sql.Append(m_filter);
}

}  // namespace db::keyset
