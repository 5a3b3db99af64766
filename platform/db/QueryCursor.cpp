// Query cursors: a statement stepped on demand, its rows kept for moving back.
#include "db/QueryCursor.h"

#include "db/Collation.h"
#include "db/DbError.h"
#include "db/Driver.h"
#include "db/Session.h"

namespace db {

QueryCursor::QueryCursor(Session& session, std::string databaseName)
    : m_session(session), m_databaseName(std::move(databaseName)) {}

QueryCursor::~QueryCursor() { Close(); }

void QueryCursor::SetSql(std::string sql) {
  Close();
  m_sql = std::move(sql);
}

void QueryCursor::SetParams(std::vector<Value> params) { m_params = std::move(params); }

std::unique_ptr<Statement> QueryCursor::Prepared() {
  Database& db = m_session.OpenDatabase(m_databaseName);
  auto stmt = db.PrepareSql(m_sql);
  if (stmt->ParamCount() != static_cast<int>(m_params.size()))
    throw DbError(DbErrorCode::InvalidValue, "SQL: " + std::to_string(stmt->ParamCount()) + " Parameter erwartet, " +
                                                 std::to_string(m_params.size()) + " gegeben");
  for (std::size_t i = 0; i < m_params.size(); ++i) stmt->Bind(static_cast<int>(i + 1), m_params[i]);
  m_db = &db;
  return stmt;
}

void QueryCursor::Open() {
  if (Active()) return;
  auto stmt = Prepared();
  m_fields.clear();
  for (int i = 0; i < stmt->ColumnCount(); ++i) m_fields.push_back(stmt->ColumnDef(i));
  m_statement = std::move(stmt);
  m_db->Link(this);
  m_exhausted = false;
  m_notices.StateChanged();
  First();
}

void QueryCursor::Close() {
  if (!Active()) return;
  m_statement.reset();
  m_db->Unlink(this);
  m_db = nullptr;
  m_rows.clear();
  m_pos = -1;
  m_bof = m_eof = true;
  m_notices.StateChanged();
}

std::int64_t QueryCursor::ExecSql() {
  Close();
  auto stmt = Prepared();
  while (stmt->Step()) {
  }
  return stmt->Changes();
}

void QueryCursor::RequireActive() const {
  if (!Active()) throw DbError(DbErrorCode::InvalidState, "Abfrage ist nicht geöffnet");
}

bool QueryCursor::FetchOne() {
  if (m_exhausted) return false;
  if (!m_statement->Step()) {
    m_exhausted = true;
    return false;
  }
  std::vector<Value> row;
  row.reserve(m_fields.size());
  for (int i = 0; i < FieldCount(); ++i) row.push_back(m_statement->Column(i));
  m_rows.push_back(std::move(row));
  return true;
}

const FieldDef& QueryCursor::FieldDefAt(int col) const {
  RequireActive();
  if (col < 0 || col >= FieldCount())
    throw DbError(DbErrorCode::FieldNotFound, "Feld Nr. " + std::to_string(col) + " nicht gefunden");
  return m_fields[static_cast<std::size_t>(col)];
}

int QueryCursor::FieldIndex(std::string_view name) const {
  for (int i = 0; i < FieldCount(); ++i)
    if (SameText(m_fields[static_cast<std::size_t>(i)].name, name)) return i;
  return -1;
}

const Value& QueryCursor::Field(int col) const {
  static const Value kNull;
  FieldDefAt(col);
  return m_pos < 0 ? kNull : m_rows[static_cast<std::size_t>(m_pos)][static_cast<std::size_t>(col)];
}

const Value& QueryCursor::FieldByName(std::string_view name) const {
  const int col = FieldIndex(name);
  if (col < 0) throw DbError(DbErrorCode::FieldNotFound, "Feld '" + std::string(name) + "' nicht gefunden");
  return Field(col);
}

void QueryCursor::First() {
  RequireActive();
  if (m_rows.empty()) FetchOne();
  m_pos = m_rows.empty() ? -1 : 0;
  m_bof = true;
  m_eof = m_rows.empty();
  m_notices.DataChanged(-1);
}

void QueryCursor::Last() {
  RequireActive();
  while (FetchOne()) {
  }
  m_pos = static_cast<int>(m_rows.size()) - 1;
  m_eof = true;
  m_bof = m_rows.empty();
  m_notices.DataChanged(-1);
}

void QueryCursor::Next() {
  RequireActive();
  if (m_pos < 0) return;
  if (m_pos + 1 >= static_cast<int>(m_rows.size()) && !FetchOne()) {
    m_eof = true;
    return;
  }
  ++m_pos;
  m_bof = m_eof = false;
  m_notices.DataChanged(-1);
}

void QueryCursor::Prior() {
  RequireActive();
  if (m_pos <= 0) {
    m_bof = true;
    return;
  }
  --m_pos;
  m_bof = m_eof = false;
  m_notices.DataChanged(-1);
}

std::int64_t QueryCursor::RecordCount() {
  RequireActive();
  while (FetchOne()) {
  }
  return static_cast<std::int64_t>(m_rows.size());
}

}  // namespace db
