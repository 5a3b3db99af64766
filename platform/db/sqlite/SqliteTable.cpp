// Keyset access to one SQLite table: every fetch, seek and range is a query with bound
// values over (index fields, rowid), cached as a prepared statement per shape.
//
// Each index column has a relation to a bound value in the order of the index; NULL (a
// blank field) sorts first in an ascending column and last in a descending one. A relation
// becomes one or two simple conditions ("c > ?", or "c < ?" and then "c IS NULL"), each of
// which SQLite answers with an index seek; a keyset step runs them one after another until
// the batch is full, so no query carries an OR that would make SQLite scan.
#include "db/sqlite/SqliteConnection.h"

#include "db/Collation.h"
#include "db/DbError.h"
#include "db/FilterSql.h"
#include "db/KeysetTable.h"
#include "db/Types.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace db::sqlite {
namespace {

using namespace keyset;

// The table that last bound each insert statement (SqliteTable::BindChanged).
struct InsertHolders {
  static inline std::mutex guard;
  static inline std::unordered_map<sqlite3_stmt*, const void*> tables;

  static void Forget(sqlite3_stmt* stmt) {
    const std::lock_guard<std::mutex> lock(guard);
    tables.erase(stmt);
  }
};

class SqliteTable : public KeysetTable {
public:
  SqliteTable(SqliteConnection& conn, std::shared_ptr<DescribedTable> described, std::unique_ptr<TableLock> lock)
      : m_conn(conn), m_described(std::move(described)), m_def(m_described->def), m_select(m_described->select),
        m_lock(std::move(lock)) {
    for (const auto& f : m_def.fields) {
      m_hasAutoInc = m_hasAutoInc || f.type == ftAutoInc;
      m_types.push_back(f.type);
    }
  }

  ~SqliteTable() override {
    for (auto& [sql, stmt] : m_cache) {
      InsertHolders::Forget(stmt);
      sqlite3_finalize(stmt);
    }
  }

  const TableDef& Def() const override { return m_def; }

  RowId Insert(std::vector<Value>& values) override {
    values.resize(m_def.fields.size());
    // The counter and the row go in together; a row without a counter is one statement.
    std::optional<Savepoint> sp;
    if (m_hasAutoInc) {
      sp.emplace(m_conn);
      for (std::size_t i = 0; i < m_def.fields.size(); ++i)
        if (m_types[i] == ftAutoInc && values[i].IsNull())
          values[i] = Value::Int(m_conn.NextSequence(m_def.name, m_def.fields[i].name));
    }
    if (!m_insertStmt) m_insertStmt = Cached(WriteSql(m_insert, true));
    sqlite3_stmt* stmt = m_insertStmt;
    m_kept.resize(values.size());
    BindChanged(stmt, values);
    StepDoneHeld(stmt);
    const RowId id = sqlite3_last_insert_rowid(m_conn.Handle());
    if (sp) sp->Release();
    m_conn.NoteWrite();
    return id;
  }

  void Update(RowId id, const std::vector<Value>& values, const std::vector<Value>* stored) override {
    static const Value kNull;
    const auto valueAt = [&](std::size_t i) -> const Value& { return i < values.size() ? values[i] : kNull; };
    // Only the fields that changed: the indexes over the others are left alone.
    std::vector<std::size_t>& changed = m_changed;
    changed.clear();
    if (stored && stored->size() == m_def.fields.size()) {
      for (std::size_t i = 0; i < m_def.fields.size(); ++i)
        if (!(valueAt(i) == (*stored)[i])) changed.push_back(i);
      if (changed.empty()) {
        m_conn.NoteWrite();
        return;
      }
    }
    const bool whole = changed.empty() || changed.size() == m_def.fields.size();
    WriteFields(id, values, whole ? nullptr : &changed);
  }

  void UpdateFields(RowId id, const std::vector<Value>& values, const std::vector<std::size_t>& fields) override {
    if (fields.empty()) {
      m_conn.NoteWrite();
      return;
    }
    WriteFields(id, values, fields.size() == m_def.fields.size() ? nullptr : &fields);
  }

  std::optional<Row> Written(RowId id, std::vector<Value>& values) override {
    if (!StorageKnown()) return Read(id);
    values.resize(m_def.fields.size());
    // A value left half turned is what it reads back as all the same.
    for (std::size_t i = 0; i < values.size(); ++i)
      if (!StoredAsIs(values[i], m_types[i]) && !ToStoredValue(values[i], m_types[i])) return Read(id);
    Row row;
    row.id = id;
    row.values = std::move(values);
    return row;
  }

  void Delete(RowId id) override {
    sqlite3_stmt* stmt = Cached("DELETE FROM " + QuoteIdent(m_def.name) + " WHERE rowid = ?");
    sqlite3_bind_int64(stmt, 1, id);
    StepDone(stmt);
    m_conn.NoteWrite();
  }

  std::int64_t Count(const IndexDef* index, const KeyRange& range) override {
    Sql sql;
    AddRange(sql, OrderColsOf(index), range);
    sqlite3_stmt* stmt = Cached("SELECT count(*) FROM " + QuoteIdent(m_def.name) +
                                (sql.text.empty() ? "" : " WHERE " + sql.text));
    BindAll(stmt, sql);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) {
      sqlite3_reset(stmt);
      ThrowSqlite(m_conn.Handle(), rc, m_def.name);
    }
    const std::int64_t n = sqlite3_column_int64(stmt, 0);
    sqlite3_reset(stmt);
    return n;
  }

  void Empty() override {
    m_conn.Exec("DELETE FROM " + QuoteIdent(m_def.name), m_def.name);
    m_conn.NoteWrite();
  }

  void RegenerateIndexes() override {
    m_conn.Exec("REINDEX " + QuoteIdent(m_def.name), m_def.name);
    m_conn.NoteWrite();
  }

  void SetFilter(const FilterNode* filter) override {
    m_filter = Sql();
    if (!filter) return;
    FilterColumns columns;
    columns.compare = [this](int no, bool caseInsensitive) {
      const FieldDef& f = m_def.fields[static_cast<std::size_t>(no)];
      if (!IsTextType(f.type)) return QuoteIdent(f.name);
      return QuoteIdent(f.name) + (caseInsensitive ? " COLLATE KV_CI" : " COLLATE KV_CS");
    };
    // The connection's upper() folds the code page's pairs, as UpperText does.
    columns.upper = [this](int no) { return "upper(" + QuoteIdent(m_def.fields[static_cast<std::size_t>(no)].name) + ")"; };
    m_filter = FilterCondition(*filter, m_def, columns);
  }

  bool LockRow(RowId id) override { return m_lock->LockRow(id); }
  void UnlockRow(RowId id) override { m_lock->UnlockRow(id); }

private:
  // The update of the given fields (ascending), of every field for null.
  void WriteFields(RowId id, const std::vector<Value>& values, const std::vector<std::size_t>* fields) {
    static const Value kNull;
    const auto valueAt = [&](std::size_t i) -> const Value& { return i < values.size() ? values[i] : kNull; };
    if (!fields && !m_updateStmt) m_updateStmt = Cached(WriteSql(m_update, false));
    sqlite3_stmt* stmt = fields ? Cached(PartialUpdateSql(*fields)) : m_updateStmt;
    m_kept.resize(m_def.fields.size());
    int at = 0;
    BindUnlessNull(stmt, [&](auto bind) {
      if (fields) {
        for (const std::size_t i : *fields) bind(++at, valueAt(i), i);
      } else {
        for (std::size_t i = 0; i < m_def.fields.size(); ++i) bind(++at, valueAt(i), i);
      }
      sqlite3_bind_int64(stmt, at + 1, id);
    });
    StepDoneUnbound(stmt);
    m_conn.NoteWrite();
  }

  std::string_view RowIdColumn() const override { return "rowid"; }

  std::vector<OrderCol> OrderCols(const IndexDef* index) const override {
    std::vector<OrderCol> cols;
    if (index) {
      for (const int no : index->fieldNos) {
        const FieldDef& f = m_def.fields[no];
        OrderCol c;
        c.expr = QuoteIdent(f.name);
        if (IsTextType(f.type)) c.expr += index->caseInsensitive ? " COLLATE KV_CI" : " COLLATE KV_CS";
        c.order = c.expr;
        c.desc = index->descending;
        c.fieldNo = no;
        c.type = f.type;
        cols.push_back(std::move(c));
      }
    }
    cols.push_back(OrderCol{"rowid", "rowid", false, -1, ftInteger, false});
    return cols;
  }

  bool ReadsKeysAlone() const override { return true; }

  std::optional<Value> ReadField(RowId id, int fieldNo) override {
    const auto no = static_cast<std::size_t>(fieldNo);
    if (m_fieldReads.size() != m_def.fields.size()) m_fieldReads.assign(m_def.fields.size(), nullptr);
    sqlite3_stmt*& stmt = m_fieldReads[no];
    if (!stmt)
      stmt = Cached("SELECT " + QuoteIdent(m_def.fields[no].name) + " FROM " + QuoteIdent(m_def.name) + " WHERE rowid = ?");
    sqlite3_bind_int64(stmt, 1, id);
    const int rc = sqlite3_step(stmt);
    std::optional<Value> value;
    if (rc == SQLITE_ROW) ReadColumn(stmt, 0, m_def.fields[no].type, value.emplace());
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) ThrowSqlite(m_conn.Handle(), rc, m_def.name);
    return value;
  }

  // The row ids, the index fields and the fields asked alone: the rest of each row stays
  // unread (null).
  void RunKeysQuery(const Sql& where, const std::string& orderBy, int limit, std::vector<Row>& out) {
    std::vector<int>& read = m_keysRead;
    read.clear();
    for (const OrderCol& c : OrderColsOf(KeysIndex()))
      if (c.fieldNo >= 0) read.push_back(c.fieldNo);
    for (const int no : KeysFields())
      if (no >= 0 && no < static_cast<int>(m_def.fields.size()) && std::find(read.begin(), read.end(), no) == read.end())
        read.push_back(no);
    sqlite3_stmt* stmt = QueryStatement(where, orderBy, false, &read);
    BindAll(stmt, where);
    sqlite3_bind_int(stmt, static_cast<int>(where.binds.size() + 1), limit);
    StepRows(stmt, out, [&](std::vector<Value>& values) {
      for (Value& v : values) v.SetNull();
      int col = 1;
      for (const int no : read)
        ReadColumn(stmt, col++, m_def.fields[static_cast<std::size_t>(no)].type, values[static_cast<std::size_t>(no)]);
    });
  }

  // Each row of the stepped statement into out, its id first, its values read by readRow
  // into the room of an earlier row.
  template <class ReadRow>
  void StepRows(sqlite3_stmt* stmt, std::vector<Row>& out, const ReadRow& readRow) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      Row& row = out.emplace_back();
      row.id = sqlite3_column_int64(stmt, 0);
      row.values = TakeRoom();
      row.values.resize(m_def.fields.size());
      readRow(row.values);
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) ThrowSqlite(m_conn.Handle(), rc, m_def.name);
  }

  void RunQuery(const Sql& where, const std::string& orderBy, int limit, std::vector<Row>& out,
                std::int64_t skip) override {
    if (limit <= 0) return;
    if (KeysOnly() && skip == 0) return RunKeysQuery(where, orderBy, limit, out);
    sqlite3_stmt* stmt = QueryStatement(where, orderBy, skip > 0);
    BindAll(stmt, where);
    sqlite3_bind_int(stmt, static_cast<int>(where.binds.size() + 1), limit);
    if (skip > 0) sqlite3_bind_int64(stmt, static_cast<int>(where.binds.size() + 2), skip);
    out.reserve(out.size() + static_cast<std::size_t>(std::min(limit, kFetchBatch)));
    // Each value read where it lies: eighty columns a row, moved nowhere.
    StepRows(stmt, out, [&](std::vector<Value>& values) {
      for (std::size_t i = 0; i < m_def.fields.size(); ++i)
        ReadColumn(stmt, static_cast<int>(i + 1), m_def.fields[i].type, values[i]);
    });
  }

  // The statement of a query by its condition and order, of every column or of the row id and
  // these: the whole text is built and looked up once per shape, not at every step of a cursor.
  sqlite3_stmt* QueryStatement(const Sql& where, const std::string& orderBy, bool skips,
                               const std::vector<int>* columns = nullptr) {
    std::string& shape = m_shapeKey;
    shape.assign(where.text).append(1, '\x1f').append(orderBy).append(1, skips ? 'O' : 'L');
    if (columns) {
      shape.append(1, 'K');
      for (const int no : *columns) shape.append(std::to_string(no)).append(1, ',');
    }
    if (const auto known = m_shapes.find(shape); known != m_shapes.end()) {
      sqlite3_reset(known->second);  // one left stepping by a failure half-way
      return known->second;
    }
    std::string text;
    if (columns) {
      text = "SELECT rowid";
      for (const int no : *columns) text += ", " + QuoteIdent(m_def.fields[static_cast<std::size_t>(no)].name);
      text += " FROM " + QuoteIdent(m_def.name);
    } else {
      text.reserve(m_select.size() + where.text.size() + orderBy.size() + 40);
      text += m_select;
    }
    if (!where.text.empty()) text.append(" WHERE ").append(where.text);
    if (!orderBy.empty()) text.append(" ORDER BY ").append(orderBy);
    text += skips ? " LIMIT ? OFFSET ?" : " LIMIT ?";
    sqlite3_stmt* stmt = Cached(text);
    // Shapes without end (filters typed anew) keep only the recent ones.
    if (m_shapes.size() >= kShapesKept) m_shapes.clear();
    m_shapes.emplace(shape, stmt);
    return stmt;
  }

  // Whether a written row reads back as ToStoredValue says: every column declared with our
  // type word and no trigger on the table (a table made by other SQL may differ).
  bool StorageKnown() {
    std::optional<bool>& kept = m_described->storageKnown;
    if (kept) return *kept;
    bool known = true;
    {
      sqlite3_stmt* stmt = Cached("SELECT type FROM pragma_table_info(?)");
      const Value table = Value::Text(m_def.name);
      BindValue(stmt, 1, table, ftString);
      std::size_t i = 0;
      int rc;
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* declared = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (i >= m_def.fields.size() || !declared || !SameText(declared, ColumnTypeText(m_def.fields[i]))) known = false;
        ++i;
      }
      sqlite3_reset(stmt);
      if (rc != SQLITE_DONE) ThrowSqlite(m_conn.Handle(), rc, m_def.name);
      if (i != m_def.fields.size()) known = false;
    }
    {
      sqlite3_stmt* stmt = Cached("SELECT 1 FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE");
      BindValue(stmt, 1, Value::Text(m_def.name), ftString);
      const int rc = sqlite3_step(stmt);
      sqlite3_reset(stmt);
      if (rc == SQLITE_ROW) known = false;
      else if (rc != SQLITE_DONE) ThrowSqlite(m_conn.Handle(), rc, m_def.name);
    }
    kept = known;
    return known;
  }

  void BindAll(sqlite3_stmt* stmt, const Sql& sql) {
    for (std::size_t i = 0; i < sql.binds.size(); ++i)
      BindValue(stmt, static_cast<int>(i + 1), sql.binds[i].first, sql.binds[i].second);
  }

  void StepDone(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) ThrowSqlite(m_conn.Handle(), rc, m_def.name);
  }

  // The write statements' values bound in place, a NULL left unbound: every binding was
  // cleared after the last step (StepDoneUnbound), or here when a bind fails half-way, and
  // an unbound parameter is NULL. A row of many blank fields binds only what it holds.
  template <class BindEach>
  void BindUnlessNull(sqlite3_stmt* stmt, const BindEach& bindEach) {
    try {
      bindEach([&](int param, const Value& value, std::size_t field) {
        if (!value.IsNull()) BindValueInPlace(stmt, param, value, m_def.fields[field].type, m_kept[field]);
      });
    } catch (...) {
      sqlite3_clear_bindings(stmt);
      throw;
    }
  }

  // The insert's numbers stay bound from one row to the next (SQLite keeps a copy of them), so
  // a run of rows whose number fields repeat (zeros, mostly) binds only what changed; a text
  // bound where it lies is unbound after the step. What the statement holds is known only
  // while this table ran it last: another table over the same kept statement, or anyone else
  // who ran it since (its run count tells), leaves it cleared first.
  enum class Held : unsigned char { Null, Int, Float, Pointer };
  struct HeldParam {
    Held held = Held::Null;
    std::uint64_t bits = 0;
  };

  static HeldParam NumberHeld(const Value& value, TFieldType type) {
    HeldParam p;
    if (value.kind() == Value::Kind::Int) {
      p.held = Held::Int;
      p.bits = static_cast<std::uint64_t>(value.AsInt());
    } else if (value.kind() == Value::Kind::Float && !IsDateTimeType(type)) {
      const double d = value.AsFloat();
      p.held = Held::Float;
      std::memcpy(&p.bits, &d, sizeof d);
    } else {
      p.held = Held::Pointer;
    }
    return p;
  }

  void BindChanged(sqlite3_stmt* stmt, const std::vector<Value>& values) {
    const bool heldHere = TakeHolder(stmt);
    if (!heldHere || stmt != m_heldStmt || sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_RUN, 0) != m_heldRuns) {
      sqlite3_clear_bindings(stmt);
      m_held.assign(values.size(), HeldParam{});
      m_heldStmt = stmt;
    }
    try {
      for (std::size_t i = 0; i < values.size(); ++i) {
        const Value& value = values[i];
        HeldParam& held = m_held[i];
        const int param = static_cast<int>(i + 1);
        if (value.IsNull()) {
          if (held.held != Held::Null) sqlite3_bind_null(stmt, param);
          held = HeldParam{};
          continue;
        }
        const TFieldType type = m_types[i];
        const HeldParam now = NumberHeld(value, type);
        if (now.held != Held::Pointer && now.held == held.held && now.bits == held.bits) continue;
        held = HeldParam{};  // unknown until the bind is done
        BindValueInPlace(stmt, param, value, type, m_kept[i]);
        held = now;
      }
    } catch (...) {
      sqlite3_clear_bindings(stmt);
      m_heldStmt = nullptr;
      throw;
    }
  }

  // Whether this table was the last to bind the statement; it is from now on. A table whose
  // binds failed half-way cleared what others hold without running the statement, which its
  // run count does not tell.
  bool TakeHolder(sqlite3_stmt* stmt) {
    const std::lock_guard<std::mutex> lock(InsertHolders::guard);
    const void*& holder = InsertHolders::tables[stmt];
    const bool held = holder == this;
    holder = this;
    return held;
  }

  void StepDoneHeld(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) {
      sqlite3_clear_bindings(stmt);
      m_heldStmt = nullptr;
      ThrowSqlite(m_conn.Handle(), rc, m_def.name);
    }
    for (std::size_t i = 0; i < m_held.size(); ++i)
      if (m_held[i].held == Held::Pointer) {
        sqlite3_bind_null(stmt, static_cast<int>(i + 1));
        m_held[i] = HeldParam{};
      }
    m_heldRuns = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_RUN, 0);
  }

  // After binding in place: no binding outlives the values it points at.
  void StepDoneUnbound(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) ThrowSqlite(m_conn.Handle(), rc, m_def.name);
  }

  // The insert and the update of every field, built at the first write: most opens only read.
  const std::string& WriteSql(std::string& sql, bool insert) {
    if (!sql.empty()) return sql;
    std::string columns, marks, sets;
    for (std::size_t i = 0; i < m_def.fields.size(); ++i) {
      const std::string name = QuoteIdent(m_def.fields[i].name);
      columns += (i ? ", " : "") + name;
      marks += i ? ", ?" : "?";
      sets += (i ? ", " : "") + name + " = ?";
    }
    sql = insert ? "INSERT INTO " + QuoteIdent(m_def.name) + " (" + columns + ") VALUES (" + marks + ")"
                 : "UPDATE " + QuoteIdent(m_def.name) + " SET " + sets + " WHERE rowid = ?";
    return sql;
  }

  // The update of those fields, its text made once per set of fields: a loop that changes
  // the same field of row after row builds it once.
  const std::string& PartialUpdateSql(const std::vector<std::size_t>& fields) {
    if (const auto known = m_partialSql.find(fields); known != m_partialSql.end()) return known->second;
    // Updates of ever other fields (a grid's edits) keep only the recent ones.
    if (m_partialSql.size() >= kPartialSqlKept) m_partialSql.clear();
    std::string sets;
    for (const std::size_t i : fields) sets += (sets.empty() ? "" : ", ") + QuoteIdent(m_def.fields[i].name) + " = ?";
    return m_partialSql.emplace(fields, "UPDATE " + QuoteIdent(m_def.name) + " SET " + sets + " WHERE rowid = ?")
        .first->second;
  }

  sqlite3_stmt* Cached(const std::string& sql) {
    if (sqlite3_stmt* kept = m_conn.KeptStatement(sql, m_def.name)) return kept;
    auto it = m_cache.find(sql);
    if (it != m_cache.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    Check(m_conn.Handle(), sqlite3_prepare_v3(m_conn.Handle(), sql.c_str(), static_cast<int>(sql.size()),
                                              SQLITE_PREPARE_PERSISTENT, &stmt, nullptr),
          m_def.name);
    m_cache.emplace(sql, stmt);
    return stmt;
  }

  SqliteConnection& m_conn;
  // The connection's definition as it was at the open: a later definition replaces the
  // connection's entry, never this one.
  std::shared_ptr<DescribedTable> m_described;
  const TableDef& m_def;
  const std::string& m_select;
  std::unique_ptr<TableLock> m_lock;
  std::string m_insert;  // WriteSql
  std::string m_update;
  // Their statements, found once: they live in the connection or m_cache, both longer than
  // this table, and each step leaves them reset and unbound (the insert's numbers aside).
  sqlite3_stmt* m_insertStmt = nullptr;
  sqlite3_stmt* m_heldStmt = nullptr;  // the statement m_held tells of, while its run count is m_heldRuns
  int m_heldRuns = 0;
  std::vector<HeldParam> m_held;
  sqlite3_stmt* m_updateStmt = nullptr;
  bool m_hasAutoInc = false;
  std::vector<TFieldType> m_types;  // per field, side by side: every write asks each one's
  std::vector<std::string> m_kept;  // converted texts of a row being written
  std::vector<std::size_t> m_changed;  // Update's changed fields, kept for their room
  static constexpr std::size_t kPartialSqlKept = 32;
  std::map<std::vector<std::size_t>, std::string> m_partialSql;
  std::unordered_map<std::string, sqlite3_stmt*> m_cache;  // when the connection keeps no more
  // QueryStatement's statements by shape; each lives in the connection's or m_cache, both
  // longer than this table.
  static constexpr std::size_t kShapesKept = 64;
  std::unordered_map<std::string, sqlite3_stmt*> m_shapes;
  std::string m_shapeKey;
  std::vector<sqlite3_stmt*> m_fieldReads;  // ReadField's per field, made at its first read
  std::vector<int> m_keysRead;              // RunKeysQuery's fields, kept for their room
};

}  // namespace

std::unique_ptr<TableAccess> MakeTable(SqliteConnection& conn, std::shared_ptr<DescribedTable> described,
                                       std::unique_ptr<TableLock> lock) {
  return std::make_unique<SqliteTable>(conn, std::move(described), std::move(lock));
}

}  // namespace db::sqlite
