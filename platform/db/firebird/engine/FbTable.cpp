// Keyset access to one table on the server: every fetch, seek and range is a query with
// bound values over (index fields, KV$ID), prepared once per shape. As on the sqlite
// driver a keyset step runs one query per key level ("k1 = ? AND k2 > ?", then "k1 > ?");
// the row id is compared as "KV$ID + 0" so that the server walks the (fields, KV$ID) index
// in order instead of collecting a bitmap over the primary key. NULL (a blank field) sorts
// first in an ascending index and last in a descending one, as the server sorts it.
#include "db/firebird/engine/FbDriver.h"

#include "db/DbError.h"
#include "db/FilterSql.h"
#include "db/KeysetTable.h"
#include "db/firebird/Blob.h"

#include <algorithm>
#include <functional>
#include <map>

namespace db::firebird {
namespace {

using namespace keyset;

class FbTable : public KeysetTable, private BlobReader {
public:
  FbTable(FbConnection& conn, TableDef def, std::unique_ptr<TableOpenLock> lock)
      : m_conn(conn), m_def(std::move(def)), m_lock(std::move(lock)) {
    m_columns = kRowIdColumn;
    for (const auto& f : m_def.fields) m_columns += ", " + QuoteIdent(f.name);
    // Every row read or written carries its record version and the reading transaction,
    // for the write that checks the version instead of locking beforehand.
    m_columns += ", RDB$RECORD_VERSION, CURRENT_TRANSACTION";
    SelectBlobsAlong();
    m_from = " FROM " + QuoteIdent(m_def.name);
    m_update = "UPDATE " + QuoteIdent(m_def.name) + " SET ";
    for (std::size_t i = 0; i < m_def.fields.size(); ++i) m_update += (i ? ", " : "") + QuoteIdent(m_def.fields[i].name) + " = ?";
    m_update += std::string(" WHERE ") + kRowIdColumn + " = ?";
    m_guardedUpdate = m_update + " AND RDB$RECORD_VERSION = ? RETURNING " + m_columns;
    m_update += " RETURNING " + m_columns;
    for (const auto& ix : m_def.indexes)
      if (ix.caseInsensitive)
        for (const int no : ix.fieldNos) m_ciFields.push_back(no);
  }

  ~FbTable() override {
    m_cache.clear();
    if (m_lockTx) {
      try {
        m_lockTx->Rollback();
      } catch (...) {
      }
    }
  }

  const TableDef& Def() const override { return m_def; }

  // Each write returns the row as stored, so that Post needs no read of its own.
  RowId Insert(std::vector<Value>& values) override {
    m_written.reset();
    values.resize(m_def.fields.size());
    // Autoinc fields left blank are the server's to fill: they stay out of the column list.
    std::vector<fb::Value> params;
    params.reserve(m_def.fields.size());
    std::vector<std::size_t> generated;
    // The bytes sent into each BLOB field, by field: the row given back holds them again.
    std::vector<std::size_t> sentAt(m_def.fields.size(), kNotSent);
    for (std::size_t i = 0; i < m_def.fields.size(); ++i) {
      const FieldDef& f = m_def.fields[i];
      if (f.type == ftAutoInc && values[i].IsNull()) {
        generated.push_back(i);
        continue;
      }
      params.push_back(ToFb(values[i], f.type));
      if (IsServerBlob(f.type) && std::holds_alternative<std::string>(params.back())) sentAt[i] = params.size() - 1;
    }
    // The text of a row with every field, the common one, is built once.
    std::string own;
    if (!generated.empty()) own = InsertSql(generated);
    else if (m_insertAll.empty()) m_insertAll = InsertSql(generated);
    const std::string& sql = generated.empty() ? m_insertAll : own;
    RowId id = 0;
    Write([&](fb::Transaction& tx) {
      fb::Statement& st = Cached(sql, tx);
      st.Execute(tx, params);
      KeepWritten(st, tx, &params, &sentAt);
      id = m_written->id;
      for (const std::size_t g : generated) values[g] = m_written->values[g];
    });
    return id;
  }

  std::string InsertSql(const std::vector<std::size_t>& generated) const {
    std::string columns, marks;
    for (std::size_t i = 0; i < m_def.fields.size(); ++i) {
      if (std::find(generated.begin(), generated.end(), i) != generated.end()) continue;
      columns += (columns.empty() ? "" : ", ") + QuoteIdent(m_def.fields[i].name);
      marks += marks.empty() ? "?" : ", ?";
    }
    return "INSERT INTO " + QuoteIdent(m_def.name) +
           (columns.empty() ? " DEFAULT VALUES" : " (" + columns + ") VALUES (" + marks + ")") + " RETURNING " + m_columns;
  }

  void Update(RowId id, const std::vector<Value>& values, const std::vector<Value>* stored) override {
    m_written.reset();
    // Nothing differs from the row as stored: the full update would write back what was
    // read, over a change made since in the same transaction.
    if (stored && stored->size() == m_def.fields.size() && values.size() >= stored->size() &&
        std::equal(stored->begin(), stored->end(), values.begin())) {
      m_conn.NoteWrite();
      return;
    }
    std::vector<fb::Value> params;
    const std::string sql = UpdateOf(id, values, stored, false, params);
    WriteRow(id, sql.empty() ? m_update : sql, params, true);
  }

  void UpdateFields(RowId id, const std::vector<Value>& values, const std::vector<std::size_t>& fields) override {
    m_written.reset();
    if (fields.empty()) return m_conn.NoteWrite();
    std::string sql = "UPDATE " + QuoteIdent(m_def.name) + " SET ";
    std::vector<fb::Value> params;
    params.reserve(fields.size() + 1);
    for (const std::size_t i : fields) {
      sql += (params.empty() ? "" : ", ") + QuoteIdent(m_def.fields[i].name) + " = ?";
      params.push_back(ToFb(i < values.size() ? values[i] : Value(), m_def.fields[i].type));
    }
    params.emplace_back(std::int64_t{id});
    WriteRow(id, sql + " WHERE " + kRowIdColumn + " = ? RETURNING " + m_columns, params, true);
  }

  // The version check makes the lock of Edit needless: a row changed since it was read
  // carries another version, and one that another transaction holds raises a conflict.
  GuardedWrite UpdateIfUnchanged(RowId id, std::int64_t version, const std::vector<Value>& values,
                                 const std::vector<Value>* read) override {
    m_written.reset();
    std::vector<fb::Value> params;
    const std::string changed = UpdateOf(id, values, read, true, params);
    const std::string& sql = changed.empty() ? m_guardedUpdate : changed;
    params.emplace_back(version);
    fb::Transaction* engineTx = m_conn.EngineTx();
    try {
      if (engineTx) {
        fb::Statement& st = Cached(sql, *engineTx);
        st.Execute(*engineTx, params);
        KeepWritten(st, *engineTx);
      } else {
        fb::Transaction own(m_conn.Fb());
        fb::Statement& st = Cached(sql, own);
        st.Execute(own, params);
        KeepWritten(st, own);
        if (m_written) own.Commit();
      }
    } catch (const fb::Error& e) {
      m_written.reset();
      if (IsConflict(e)) return GuardedWrite::Locked;
      Rethrow(e, m_def.name, m_conn.Snapshot());
    }
    if (!m_written) return GuardedWrite::Changed;
    m_conn.NoteWrite();
    return GuardedWrite::Written;
  }

  std::optional<Row> Written(RowId id, std::vector<Value>& values) override {
    std::optional<Row> row = std::move(m_written);
    m_written.reset();
    if (row && row->id == id) return row;
    return KeysetTable::Written(id, values);
  }

  void Delete(RowId id) override {
    WriteRow(id, "DELETE FROM " + QuoteIdent(m_def.name) + " WHERE " + kRowIdColumn + " = ?", {std::int64_t{id}});
  }

  std::int64_t Count(const IndexDef* index, const KeyRange& range) override {
    Sql sql;
    AddRange(sql, OrderColsOf(index), range);
    fb::Transaction& tx = m_conn.ReadTx();
    try {
      fb::Statement& st = Cached("SELECT COUNT(*)" + m_from + (sql.text.empty() ? "" : " WHERE " + sql.text), tx);
      st.Execute(tx, Params(sql));
      if (!st.Fetch()) return 0;
      const std::int64_t n = FromFb(st.CurrentRow()[0], ftInteger, *this).AsInt();
      st.Close();
      return n;
    } catch (const fb::Error& e) {
      Rethrow(e, m_def.name, m_conn.Snapshot());
    }
  }

  void Empty() override {  // the exclusive open holds every slot already
    Write([&](fb::Transaction& tx) { Cached("DELETE" + m_from, tx).Execute(tx); });
  }

  // Switching an index off and on makes the server build it anew from the rows. The
  // statements prepared on the table are let go first: they hold it in use.
  void RegenerateIndexes() override {
    m_cache.clear();
    for (const auto& name : m_conn.OwnIndexes(m_def.name)) {
      m_conn.Ddl("ALTER INDEX " + name + " INACTIVE", m_def.name);
      m_conn.Ddl("ALTER INDEX " + name + " ACTIVE", m_def.name);
    }
  }

  void SetFilter(const FilterNode* filter) override {
    m_filter = Sql();
    if (!filter) return;
    FilterColumns columns;
    columns.compare = [this](int no, bool caseInsensitive) {
      const FieldDef& f = m_def.fields[static_cast<std::size_t>(no)];
      if (f.type != ftString) return QuoteIdent(f.name);
      if (caseInsensitive) return QuoteIdent(f.name) + (IsCiField(no) ? "" : std::string(" COLLATE ") + kCiCollation);
      return QuoteIdent(f.name) + (IsCiField(no) ? std::string(" COLLATE ") + kCsCollation : "");
    };
    // The server's UPPER leaves three of the code page's pairs outside Latin-1 as they are
    // and makes ÿ no Ÿ; the engine folds all four (UpperText), so they are folded first.
    columns.upper = [this](int no) {
      const FieldDef& f = m_def.fields[static_cast<std::size_t>(no)];
      std::string folded = QuoteIdent(f.name) + (f.type == ftString ? std::string(" COLLATE ") + kCiCollation : "");
      for (const char* pair : {"\x9A\x8A", "\x9E\x8E", "\x9C\x8C", "\xFF\x9F"})
        folded = "REPLACE(" + folded + ", '" + pair[0] + "', '" + pair[1] + "')";
      return "UPPER(" + folded + ")";
    };
    columns.foldForEquality = true;
    // The server reads a parameter beside a column as of the column's size: a pattern with
    // its wildcards may be longer.
    columns.pattern = [](std::size_t length) {
      return "CAST(? AS VARCHAR(" + std::to_string(length) + ") CHARACTER SET WIN1252)";
    };
    m_filter = FilterCondition(*filter, m_def, columns);
  }

  bool LockRow(RowId id) override { return Lock(id, nullptr); }

  // The locking select reads the whole row: one round trip instead of two.
  bool LockAndRead(RowId id, std::optional<Row>& row) override { return Lock(id, &row); }

  void UnlockRow(RowId id) override {
    if (m_lockedId == id) EndLock(false);
  }

private:
  // row null: the lock alone; a row that vanished is for Read to report.
  bool Lock(RowId id, std::optional<Row>* row) {
    fb::Transaction* engineTx = m_conn.EngineTx();
    try {
      if (!engineTx && !m_lockTx)
        m_lockTx.emplace(m_conn.Fb(), fb::TransactionOptions{fb::Isolation::ReadCommitted, false, false});
      fb::Transaction& tx = engineTx ? *engineTx : *m_lockTx;
      fb::Statement& st = Cached("SELECT " + (row ? Selected() : std::string(kRowIdColumn)) + m_from + " WHERE " +
                                     kRowIdColumn + " = ? WITH LOCK",
                                 tx);
      st.Execute(tx, {std::int64_t{id}});
      const bool there = st.Fetch();
      if (row) {
        row->reset();
        if (there) {
          m_blobTx = &tx;
          *row = RowOf(st.CurrentRow());
        }
      }
      st.Close();
      if (!engineTx) m_lockedId = id;
      return true;
    } catch (const fb::Error& e) {
      if (IsConflict(e)) {
        if (!engineTx) EndLock(false);
        return false;
      }
      if (!engineTx) EndLock(false);
      Rethrow(e, m_def.name, m_conn.Snapshot());
    }
  }

  std::string Read(const fb::BlobId& id) override {
    if (m_reading < m_def.fields.size()) m_conn.NoteBlobRead(BlobKey(m_reading));
    return ReadBlob(m_conn.Fb(), *m_blobTx, id);
  }

  void EndLock(bool commit) {
    m_lockedId = 0;
    if (!m_lockTx) return;
    std::optional<fb::Transaction> tx = std::move(m_lockTx);
    m_lockTx.reset();
    if (commit) tx->Commit();
    else tx->Rollback();
  }

  // A write of the row this table holds locked goes through the lock's transaction and
  // commits it; others through Write.
  void WriteRow(RowId id, const std::string& sql, const std::vector<fb::Value>& params, bool keep = false) {
    if (m_lockTx && m_lockedId == id && !m_conn.EngineTx()) {
      try {
        fb::Statement& st = Cached(sql, *m_lockTx);
        st.Execute(*m_lockTx, params);
        if (keep) KeepWritten(st, *m_lockTx);
        EndLock(true);
      } catch (const fb::Error& e) {
        Rethrow(e, m_def.name, false);  // the lock stays: the statement undid itself
      }
      m_conn.NoteWrite();
      return;
    }
    Write([&](fb::Transaction& tx) {
      fb::Statement& st = Cached(sql, tx);
      st.Execute(tx, params);
      if (keep) KeepWritten(st, tx);
    });
  }

  // The row a write's RETURNING gave, its blobs read while its transaction is open; none
  // when no row was written.
  // sent, sentAt: the parameters of the write and, by field, the one that sent its BLOB's bytes.
  void KeepWritten(fb::Statement& st, fb::Transaction& tx, const std::vector<fb::Value>* sent = nullptr,
                   const std::vector<std::size_t>* sentAt = nullptr) {
    m_written.reset();
    const fb::Row& r = st.CurrentRow();
    if (r.empty() || fb::IsNull(r[0])) return;
    m_blobTx = &tx;
    m_written = RowOf(r, sent, sentAt);
  }

  static bool IsServerBlob(TFieldType type) { return type == ftMemo || type == ftBlob || type == ftGraphic; }
  static constexpr std::size_t kNotSent = static_cast<std::size_t>(-1);

  std::string BlobKey(std::size_t field) const { return m_def.name + "." + m_def.fields[field].name; }

  // Reads bring the short BLOBs of the fields read by id on this connection along, after
  // those columns (FbInlineBlobs.cpp); writes return the ids alone.
  void SelectBlobsAlong() {
    m_selected = m_columns;
    m_inlineOf.assign(m_def.fields.size(), -1);
    std::size_t blobs = 0;
    int rowBytes = 0;
    for (std::size_t i = 0; i < m_def.fields.size(); ++i) {
      const FieldDef& f = m_def.fields[i];
      blobs += IsServerBlob(f.type) && m_conn.BlobsRead(BlobKey(i)) ? 1 : 0;
      rowBytes += (f.type == ftString || f.type == ftBytes ? f.size : 8) + 4;
    }
    int next = static_cast<int>(m_def.fields.size()) + 3;
    for (std::size_t i = 0; i < m_def.fields.size(); ++i) {
      if (!IsServerBlob(m_def.fields[i].type) || !m_conn.BlobsRead(BlobKey(i))) continue;
      m_selected += ", " + InlineBlobColumn(QuoteIdent(m_def.fields[i].name), InlineBlobBytes(blobs, rowBytes));
      m_inlineOf[i] = next++;
    }
    m_selectedAt = m_conn.BlobReads();
  }

  const std::string& Selected() {
    if (m_selectedAt != m_conn.BlobReads()) SelectBlobsAlong();
    return m_selected;
  }

  static bool IsConflict(const fb::Error& e) {
    return e.Has(fb::codes::kUpdateConflict) || e.Has(fb::codes::kLockConflict) || e.Has(fb::codes::kDeadlock);
  }

  // The update of the fields that differ from the row as stored, their values and the id in
  // params: a print's status is one field of a hundred, and every memo written anew is a
  // BLOB made on the server. Empty, params those of every field, where the stored row is not
  // known or no field differs (the full text, built once).
  std::string UpdateOf(RowId id, const std::vector<Value>& values, const std::vector<Value>* stored, bool guarded,
                       std::vector<fb::Value>& params) const {
    const std::size_t n = m_def.fields.size();
    params.clear();
    if (stored && stored->size() == n && values.size() >= n) {
      std::string sql = "UPDATE " + QuoteIdent(m_def.name) + " SET ";
      for (std::size_t i = 0; i < n; ++i) {
        if (values[i] == (*stored)[i]) continue;
        sql += (params.empty() ? "" : ", ") + QuoteIdent(m_def.fields[i].name) + " = ?";
        params.push_back(ToFb(values[i], m_def.fields[i].type));
      }
      if (!params.empty()) {
        params.emplace_back(std::int64_t{id});
        return sql + " WHERE " + kRowIdColumn + " = ?" + (guarded ? " AND RDB$RECORD_VERSION = ?" : "") +
               " RETURNING " + m_columns;
      }
    }
    params = UpdateParams(id, values);
    return {};
  }

  std::vector<fb::Value> UpdateParams(RowId id, const std::vector<Value>& values) const {
    std::vector<fb::Value> params;
    params.reserve(m_def.fields.size() + 2);
    for (std::size_t i = 0; i < m_def.fields.size(); ++i)
      params.push_back(ToFb(i < values.size() ? values[i] : Value(), m_def.fields[i].type));
    params.emplace_back(std::int64_t{id});
    return params;
  }

  Row RowOf(const fb::Row& r, const std::vector<fb::Value>* sent = nullptr,
            const std::vector<std::size_t>* sentAt = nullptr) {
    Row row;
    const std::size_t n = m_def.fields.size();
    row.id = FromFb(r[0], ftInteger, *this).AsInt();
    row.values.reserve(n);
    const bool inlined = r.size() > n + 3;
    for (std::size_t i = 0; i < n; ++i) {
      const int at = inlined ? m_inlineOf[i] : -1;
      m_reading = i;
      const bool brought = at >= 0 && std::holds_alternative<std::string>(r[static_cast<std::size_t>(at)]);
      const fb::Value& cell = brought ? r[static_cast<std::size_t>(at)] : r[i + 1];
      const TFieldType type = m_def.fields[i].type;
      // A BLOB the write sent reads back as the bytes sent, as FromFb gives them: not read
      // from the server again (a round trip for each such field of each row written).
      if (sentAt != nullptr && (*sentAt)[i] != kNotSent && std::holds_alternative<fb::BlobId>(cell)) {
        const std::string& bytes = std::get<std::string>((*sent)[(*sentAt)[i]]);
        row.values.push_back(IsBlobType(type) ? Value::Bytes(bytes) : Value::Text(bytes));
        continue;
      }
      row.values.push_back(FromFb(cell, type, *this));
    }
    m_reading = static_cast<std::size_t>(-1);
    // A version of the reading transaction's own may change again without changing its
    // number: such a row counts as one without a version.
    const std::int64_t version = FromFb(r[n + 1], ftInteger, *this).AsInt();
    if (version != FromFb(r[n + 2], ftInteger, *this).AsInt()) row.version = version;
    return row;
  }

  template <typename F>
  void Write(F&& f) {
    try {
      if (fb::Transaction* engineTx = m_conn.EngineTx()) {
        f(*engineTx);
      } else {
        fb::Transaction own(m_conn.Fb());
        f(own);
        own.Commit();
      }
    } catch (const fb::Error& e) {
      Rethrow(e, m_def.name, m_conn.Snapshot());
    }
    m_conn.NoteWrite();
  }

  std::string_view RowIdColumn() const override { return kRowIdColumn; }

  std::vector<OrderCol> OrderCols(const IndexDef* index) const override {
    std::vector<OrderCol> cols;
    const bool desc = index && index->descending;
    if (index) {
      for (const int no : index->fieldNos) {
        const FieldDef& f = m_def.fields[no];
        OrderCol c;
        c.expr = QuoteIdent(f.name);
        // A case-sensitive order over a column declared case-insensitive.
        if (IsTextType(f.type) && !index->caseInsensitive && IsCiField(no)) c.expr += std::string(" COLLATE ") + kCsCollation;
        c.order = c.expr;
        c.desc = desc;
        c.fieldNo = no;
        c.type = f.type;
        cols.push_back(std::move(c));
      }
    }
    cols.push_back(OrderCol{std::string(kRowIdColumn) + " + 0", kRowIdColumn, desc, -1, ftInteger, false});
    return cols;
  }

  bool IsCiField(int no) const { return std::find(m_ciFields.begin(), m_ciFields.end(), no) != m_ciFields.end(); }

  static std::vector<fb::Value> Params(const Sql& sql) {
    std::vector<fb::Value> params;
    for (const auto& [v, t] : sql.binds) params.push_back(ToFb(v, t));
    return params;
  }

  void RunQuery(const Sql& where, const std::string& orderBy, int limit, std::vector<Row>& out,
                std::int64_t skip) override {
    if (limit <= 0) return;
    // The skip is bound, so that every offset shares one prepared statement.
    std::string text = "SELECT FIRST " + std::to_string(limit) + (skip > 0 ? " SKIP ? " : " ") + Selected() + m_from;
    if (!where.text.empty()) text += " WHERE " + where.text;
    if (!orderBy.empty()) text += " ORDER BY " + orderBy;
    fb::Transaction& tx = m_conn.ReadTx();
    m_blobTx = &tx;
    try {
      fb::Statement& st = Cached(text, tx);
      std::vector<fb::Value> params;
      if (skip > 0) params.push_back(ToFb(Value::Int(skip), ftInteger));
      for (fb::Value& v : Params(where)) params.push_back(std::move(v));
      // A seek or a read by row id wants one row: it comes with the execution, one round
      // trip instead of two.
      if (limit == 1) {
        if (st.ExecuteFirstRow(tx, params)) out.push_back(RowOf(st.CurrentRow()));
        return;
      }
      st.Execute(tx, params);
      while (st.Fetch()) out.push_back(RowOf(st.CurrentRow()));
      st.Close();
    } catch (const fb::Error& e) {
      Rethrow(e, m_def.name, m_conn.Snapshot());
    }
  }

  fb::Statement& Cached(const std::string& sql, fb::Transaction& tx) {
    auto it = m_cache.find(sql);
    if (it != m_cache.end()) return *it->second;
    return *m_cache.emplace(sql, std::make_unique<fb::Statement>(m_conn.Fb(), tx, sql)).first->second;
  }

  FbConnection& m_conn;
  TableDef m_def;
  std::unique_ptr<TableOpenLock> m_lock;
  std::string m_columns;
  std::string m_selected;       // m_columns and the short BLOBs' bytes
  std::vector<int> m_inlineOf;  // a field's column of its BLOB's bytes in m_selected, or -1
  std::size_t m_selectedAt = 0;  // FbConnection::BlobReads() m_selected was made under
  std::size_t m_reading = static_cast<std::size_t>(-1);  // the field RowOf converts
  std::string m_from;
  std::string m_update;         // of every field by row id, RETURNING the row
  std::string m_guardedUpdate;  // the same while the row's version is the one read
  std::string m_insertAll;      // of every field, RETURNING the row; built at the first insert
  std::vector<int> m_ciFields;
  std::optional<fb::Transaction> m_lockTx;
  RowId m_lockedId = 0;
  fb::Transaction* m_blobTx = nullptr;
  std::optional<Row> m_written;
  std::map<std::string, std::unique_ptr<fb::Statement>> m_cache;
};

}  // namespace

std::unique_ptr<TableAccess> MakeTable(FbConnection& conn, TableDef def, std::unique_ptr<TableOpenLock> lock) {
  return std::make_unique<FbTable>(conn, std::move(def), std::move(lock));
}

}  // namespace db::firebird
