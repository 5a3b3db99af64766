// A query cursor over the fields its text's last walk read, or its first rows (QueryCursor.h):
// the narrow select, the rows widened at the first read of another field, and what a close
// notes for the next open.
#include "db/QueryCursor.h"

#include "db/Collation.h"
#include "db/DbError.h"
#include "db/SqlQuote.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

namespace db {
namespace {

// A walk over fewer rows costs less than a second statement.
constexpr std::size_t kWalkRows = 100;

// The subset's values of a row as one text, for finding the row among others.
void AddToKey(std::string& key, const Value& value) {
  key += static_cast<char>(value.kind());
  char bits[2 * sizeof(std::int64_t)];
  const std::int64_t i = value.AsInt();
  const double f = value.AsFloat();
  std::memcpy(bits, &i, sizeof i);
  std::memcpy(bits + sizeof i, &f, sizeof f);
  key.append(bits, sizeof bits);
  key += std::to_string(value.AsText().size());
  key += ':';
  key += value.AsText();
}

}  // namespace

// The given fields selected alone from the text as a derived table, each of the type the
// whole statement gives it; null where the driver refuses the text or a type differs.
std::unique_ptr<Statement> QueryCursor::SubsetStatement(const std::vector<int>& fields, std::string& sql,
                                                        Database::QueryKey& key) {
  sql = "SELECT ";
  for (std::size_t i = 0; i < fields.size(); ++i)
    sql += (i ? ", " : "") + sql::QuoteName(m_fields[static_cast<std::size_t>(fields[i])].name);
  // On a line of its own: a comment closing the text ends before it.
  sql += " FROM (" + m_sql + "\n) KV_FELDER";
  std::vector<Value> lifted;
  std::unique_ptr<Statement> subset;
  try {
    subset = m_db->PrepareQuery(sql, !m_params.empty(), key, lifted);
    BindParams(*subset, lifted);
  } catch (const std::exception&) {
    return nullptr;
  }
  bool same = subset->ColumnCount() == static_cast<int>(fields.size());
  for (std::size_t i = 0; same && i < fields.size(); ++i)
    same = subset->ColumnDef(static_cast<int>(i)).type == m_fields[static_cast<std::size_t>(fields[i])].type;
  if (same) return subset;
  m_db->KeepIdleQuery(sql, key, std::move(subset));
  return nullptr;
}

// The subset's statement read on in the whole one's place, which waits for a widening.
void QueryCursor::UseSubset(std::unique_ptr<Statement> subset, std::string sql, const Database::QueryKey& key,
                            std::vector<int> fields) {
  m_whole = std::move(m_statement);
  m_wholeKey = std::exchange(m_keptKey, key);
  m_wholeColumnOf = std::move(m_columnOf);
  m_statement = std::move(subset);
  m_subsetSql = std::move(sql);
  m_columnOf.assign(m_fields.size(), -1);
  for (std::size_t i = 0; i < fields.size(); ++i) m_columnOf[static_cast<std::size_t>(fields[i])] = static_cast<int>(i);
  m_subsetFields = std::move(fields);
}

// The fields the last walk of the text read, where they are few of many, selected alone from
// the text as a derived table. Any doubt (a name twice or none, a text the driver refuses as
// a derived table, a column of another type) keeps the whole statement.
void QueryCursor::NarrowToFieldsRead() {
  const std::vector<std::string>* read = m_db->FieldsReadBefore(m_sql);
  if (read == nullptr || read->empty() || read->size() * 2 > m_fields.size()) return;
  std::vector<int> fields;
  for (const std::string& name : *read) {
    int found = -1;
    for (std::size_t i = 0; i < m_fields.size(); ++i)
      if (SameText(m_fields[i].name, name)) {
        if (found >= 0 || m_fields[i].name.empty()) return;
        found = static_cast<int>(i);
      }
    if (found < 0 || std::find(fields.begin(), fields.end(), found) != fields.end()) return;
    fields.push_back(found);
  }
  std::string sql;
  Database::QueryKey key;
  std::unique_ptr<Statement> subset = SubsetStatement(fields, sql, key);
  if (subset) UseSubset(std::move(subset), std::move(sql), key, std::move(fields));
}

// A text opened for the first time: once its first rows were walked reading a few of many
// fields, the rest is read through those fields alone. The subset must give the rows read so
// far as they were; the rows kept are made whole, so that they need no widening.
void QueryCursor::NarrowAfterFirstRows() {
  if (m_rows.size() < kWalkRows) return;
  m_narrowLate = false;
  const std::size_t count = m_fields.size();
  std::vector<int> fields;
  for (std::size_t i = 0; i < count; ++i)
    if (m_fieldRead[i]) fields.push_back(static_cast<int>(i));
  if (fields.empty() || fields.size() * 2 > count) return;
  std::string sql;
  Database::QueryKey key;
  std::unique_ptr<Statement> subset = SubsetStatement(fields, sql, key);
  if (!subset) return;
  KeepPending();
  Value read;
  bool same = true;
  for (std::size_t row = 0; same && row < m_rows.size(); ++row) {
    same = subset->Step();
    for (std::size_t i = 0; same && i < fields.size(); ++i) {
      subset->ReadColumn(static_cast<int>(i), read);
      same = read == Cell(row, static_cast<std::size_t>(fields[i]));
    }
  }
  if (!same) return m_db->KeepIdleQuery(sql, key, std::move(subset));
  // Kept cells whole rows, the values read staying where they are.
  const std::size_t narrow = fields.size();
  std::vector<KeptCell> cells(m_rows.size() * narrow);
  for (std::size_t row = 0; row < m_rows.size(); ++row) {
    // A driver that keeps no cells read its rows whole.
    if (m_cells.size() < (row + 1) * count) continue;
    for (std::size_t i = 0; i < narrow; ++i) {
      const KeptCell& cell = m_cells[row * count + static_cast<std::size_t>(fields[i])];
      if (cell.how == kDecodedCell) cells[row * narrow + i] = cell;
    }
    std::vector<Value>& whole = m_rows[row];
    if (whole.size() == count) continue;
    whole.resize(count);
    for (std::size_t col = 0; col < count; ++col) {
      const KeptCell& cell = m_cells[row * count + col];
      if (cell.how == kDecodedCell) whole[col] = m_decoded[cell.data];
      else m_statement->DecodeKept(m_columnOf[col], cell, m_bytes, whole[col]);
    }
  }
  m_cells = std::move(cells);
  m_bytes.clear();
  m_statement->Reset();
  UseSubset(std::move(subset), std::move(sql), key, std::move(fields));
}

// A field outside the subset asked: added alone where that is cheaper than the whole rows.
void QueryCursor::WidenFor(std::size_t col) {
  if (!AddToSubset(col)) Widen();
}

// The subset and the field asked read anew, the rows' values of the subset checked against the
// kept ones: each kept row takes the field's value, and the walk reads on in the new one.
// False where the rows differ (the table changed under the walk: the whole rows realign), or
// where the subset grew to many fields or many steps.
bool QueryCursor::AddToSubset(std::size_t col) {
  constexpr int kAddedFields = 2;
  const std::size_t narrow = m_subsetFields.size();
  const std::size_t count = m_fields.size();
  if (!m_whole || m_widenings >= kAddedFields || (narrow + 1) * 2 > count) return false;
  KeepPending();
  if (m_cells.size() != m_rows.size() * narrow) return false;
  std::vector<int> fields = m_subsetFields;
  fields.push_back(static_cast<int>(col));
  std::string sql;
  Database::QueryKey key;
  std::unique_ptr<Statement> added = SubsetStatement(fields, sql, key);
  if (!added) return false;
  std::vector<Value> values(m_rows.size());
  Value read;
  Value scratch;
  bool same = true;
  for (std::size_t row = 0; same && row < m_rows.size(); ++row) {
    same = added->Step();
    const bool whole = m_rows[row].size() == count;
    for (std::size_t i = 0; same && i < narrow; ++i) {
      added->ReadColumn(static_cast<int>(i), read);
      const KeptCell& cell = m_cells[row * narrow + i];
      const Value* kept = &scratch;
      if (cell.how == kDecodedCell) kept = &m_decoded[cell.data];
      else if (whole) kept = &m_rows[row][static_cast<std::size_t>(m_subsetFields[i])];
      else m_statement->DecodeKept(static_cast<int>(i), cell, m_bytes, scratch);
      same = read == *kept;
    }
    if (same) added->ReadColumn(static_cast<int>(narrow), values[row]);
  }
  if (!same) {
    m_db->KeepIdleQuery(sql, key, std::move(added));
    return false;
  }
  std::vector<KeptCell> cells(m_rows.size() * (narrow + 1));
  for (std::size_t row = 0; row < m_rows.size(); ++row) {
    std::copy_n(m_cells.begin() + static_cast<std::ptrdiff_t>(row * narrow), narrow,
                cells.begin() + static_cast<std::ptrdiff_t>(row * (narrow + 1)));
    // A whole row has the field already.
    if (m_rows[row].size() == count) continue;
    m_decoded.PushBack(values[row]);
    KeptCell& cell = cells[row * (narrow + 1) + narrow];
    cell.how = kDecodedCell;
    cell.data = m_decoded.Size() - 1;
  }
  m_cells = std::move(cells);
  m_columnOf[col] = static_cast<int>(narrow);
  m_subsetFields = std::move(fields);
  std::unique_ptr<Statement> before = std::exchange(m_statement, std::move(added));
  m_db->KeepIdleQuery(m_subsetSql, std::exchange(m_keptKey, key), std::move(before));
  m_subsetSql = std::move(sql);
  ++m_widenings;
  return true;
}

// The subset's i-th field of a kept row as the subset statement kept it.
const Value& QueryCursor::KeptSubsetValue(const Statement& subset, std::size_t row, std::size_t i,
                                          Value& scratch) const {
  const std::size_t count = m_fields.size();
  const auto field = static_cast<std::size_t>(m_subsetFields[i]);
  if (m_rows[row].size() == count) return m_rows[row][field];
  const KeptCell& cell = m_cells[row * count + field];
  if (cell.how == kDecodedCell) return m_decoded[cell.data];
  subset.DecodeKept(static_cast<int>(i), cell, m_bytes, scratch);
  return scratch;
}

// The fields outside the subset of a kept row from the whole statement's row.
void QueryCursor::TakeOthers(std::size_t row, const std::vector<int>& subsetOf, const std::vector<Value>& whole) {
  const std::size_t count = m_fields.size();
  std::vector<Value>& kept = m_rows[row];
  for (std::size_t col = 0; col < count; ++col) {
    if (subsetOf[col] >= 0) continue;
    if (kept.size() == count) {
      kept[col] = whole[col];
      continue;
    }
    m_decoded.PushBack(whole[col]);
    KeptCell& cell = m_cells[row * count + col];
    cell.how = kDecodedCell;
    cell.data = m_decoded.Size() - 1;
  }
}

// The kept rows' cells, one for each field of the subset, spread to one for every field, as
// the whole statement's rows keep them.
void QueryCursor::SpreadCells() {
  const std::size_t narrow = m_subsetFields.size();
  if (m_cells.empty() || narrow == 0) return;
  const std::size_t count = m_fields.size();
  std::vector<KeptCell> spread(m_cells.size() / narrow * count);
  for (std::size_t row = 0, at = 0; at < m_cells.size(); ++row)
    for (std::size_t i = 0; i < narrow; ++i, ++at)
      spread[row * count + static_cast<std::size_t>(m_subsetFields[i])] = m_cells[at];
  m_cells = std::move(spread);
}

// A field outside the subset asked: the whole statement reads the result anew and gives each
// kept row its other fields, then reads on in the subset's place. The values read already stay.
void QueryCursor::Widen() {
  if (!m_whole) return;
  KeepPending();
  SpreadCells();
  const std::size_t count = m_fields.size();
  const std::vector<int> subsetOf = std::exchange(m_columnOf, std::move(m_wholeColumnOf));
  std::unique_ptr<Statement> subset = std::exchange(m_statement, std::move(m_whole));
  std::vector<Value> whole(count);
  Value scratch;
  std::size_t row = 0;
  bool stepped = false;
  for (; row < m_rows.size(); ++row) {
    stepped = m_statement->Step();
    if (!stepped) break;
    for (std::size_t col = 0; col < count; ++col) m_statement->ReadColumn(m_columnOf[col], whole[col]);
    bool same = true;
    for (std::size_t i = 0; same && i < m_subsetFields.size(); ++i)
      same = KeptSubsetValue(*subset, row, i, scratch) == whole[static_cast<std::size_t>(m_subsetFields[i])];
    if (!same) break;
    TakeOthers(row, subsetOf, whole);
    stepped = false;
  }
  if (row < m_rows.size()) Realign(*subset, row, subsetOf, stepped);
  m_db->KeepIdleQuery(m_subsetSql, std::exchange(m_keptKey, m_wholeKey), std::move(subset));
  m_wholeKey = Database::QueryKey();
  m_subsetSql.clear();
  m_subsetFields.clear();
}

// The rows read anew differ from the kept ones from `from` on (the table changed under the
// walk): each kept row takes its other fields from a row of the rest with the same values in
// the subset, none where the row is gone; rows of the rest left over follow the kept ones where
// the result was not read to its end. `stepped`: the whole statement stands on the first row
// of the rest.
void QueryCursor::Realign(const Statement& subset, std::size_t from, const std::vector<int>& subsetOf, bool stepped) {
  const std::size_t count = m_fields.size();
  std::vector<std::vector<Value>> rest;
  std::unordered_map<std::string, std::vector<std::size_t>> byKey;
  std::string key;
  for (bool more = stepped; more; more = m_statement->Step()) {
    std::vector<Value>& whole = rest.emplace_back(count);
    for (std::size_t col = 0; col < count; ++col) m_statement->ReadColumn(m_columnOf[col], whole[col]);
    key.clear();
    for (const int field : m_subsetFields) AddToKey(key, whole[static_cast<std::size_t>(field)]);
    byKey[key].push_back(rest.size() - 1);
  }
  // Each list is taken from its front, in the order the statement gave its rows.
  std::unordered_map<std::string, std::size_t> taken;
  std::vector<char> used(rest.size(), 0);
  Value scratch;
  for (std::size_t row = from; row < m_rows.size(); ++row) {
    key.clear();
    for (std::size_t i = 0; i < m_subsetFields.size(); ++i) AddToKey(key, KeptSubsetValue(subset, row, i, scratch));
    const auto found = byKey.find(key);
    if (found == byKey.end()) continue;
    std::size_t& next = taken[key];
    if (next >= found->second.size()) continue;
    const std::size_t at = found->second[next++];
    used[at] = 1;
    TakeOthers(row, subsetOf, rest[at]);
  }
  std::size_t after = 0;
  for (std::size_t at = 0; at < rest.size(); ++at)
    if (used[at]) after = at + 1;
  if (!m_exhausted)
    for (std::size_t at = after; at < rest.size(); ++at)
      if (!used[at]) m_rows.push_back(std::move(rest[at]));
  m_exhausted = true;
}

// At the close of a walk over many rows: the fields its readers asked, for the next open of
// the text; every field asked (a row read whole) forgets the text.
void QueryCursor::NoteFieldsRead() {
  if (m_access || m_rowFilter || m_rows.size() < kWalkRows || m_fieldRead.size() != m_fields.size()) return;
  std::vector<std::string> read;
  for (std::size_t i = 0; i < m_fields.size(); ++i)
    if (m_fieldRead[i]) read.push_back(m_fields[i].name);
  if (read.size() == m_fields.size()) read.clear();
  m_db->NoteFieldsRead(m_sql, std::move(read));
}

}  // namespace db
