// A cursor on the rows of an SQL statement with positional "?" parameters. Rows are
// fetched from the statement as the cursor moves forward and kept, so Prior and Last work
// on any statement; a query's result is a snapshot taken as it is read. Not here: updatable
// ("live") results, stored procedures, and the translation of the modules' SQL dialect.
#pragma once

#include "db/DataNotices.h"
#include "db/Database.h"
#include "db/Types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class Session;
class Statement;

class QueryCursor : private DataSetLink, public NoticeSource {
public:
  QueryCursor(Session& session, std::string databaseName);
  QueryCursor(const QueryCursor&) = delete;
  QueryCursor& operator=(const QueryCursor&) = delete;
  ~QueryCursor();

  const std::string& Sql() const { return m_sql; }
  void SetSql(std::string sql);                // closes the cursor
  void SetParams(std::vector<Value> params);   // for the "?" in order

  void Open();
  void Close();
  bool Active() const { return m_statement != nullptr; }
  std::int64_t ExecSql();  // a statement without rows; the rows it changed

  int FieldCount() const { return static_cast<int>(m_fields.size()); }
  const FieldDef& FieldDefAt(int col) const;
  int FieldIndex(std::string_view name) const;  // -1 when absent
  const Value& Field(int col) const;
  const Value& FieldByName(std::string_view name) const;

  void First();
  void Last();
  void Next();
  void Prior();
  bool Bof() const { return m_bof; }
  bool Eof() const { return m_eof; }
  bool IsEmpty() const { return m_rows.empty(); }
  std::int64_t RecordCount();  // reads the rest of the result

  // Every move and open tells of the record, open and close of the state (DataNotices.h).
  DataNotices& Notices() override { return m_notices; }
  void DisableControls() { m_notices.DisableControls(); }
  void EnableControls() { m_notices.EnableControls(); }

private:
  void CloseForDatabase() override { Close(); }
  std::unique_ptr<Statement> Prepared();
  bool FetchOne();
  void RequireActive() const;

  Session& m_session;
  std::string m_databaseName;
  std::string m_sql;
  std::vector<Value> m_params;
  Database* m_db = nullptr;
  std::unique_ptr<Statement> m_statement;
  bool m_exhausted = false;
  std::vector<FieldDef> m_fields;
  std::vector<std::vector<Value>> m_rows;
  int m_pos = -1;
  DataNotices m_notices;
  bool m_bof = true;
  bool m_eof = true;
};

}  // namespace db
