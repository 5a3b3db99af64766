// Internal to the sqlite driver: the connection to one directory's database, its prepared
// statements and its open tables.
#pragma once

#include "db/sqlite/SqliteDriver.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace db::sqlite {

// One prepared statement, finalized with its owner.
class Stmt {
public:
  Stmt(sqlite3* db, std::string_view sql, std::string table = {});
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt();

  sqlite3_stmt* get() const { return m_stmt; }
  bool Step();  // true on a row; throws DbError
  void Reset();

private:
  sqlite3* m_db;
  sqlite3_stmt* m_stmt = nullptr;
  std::string m_table;
};

// A table's definition as read, with what every open of it derives from the definition
// alone: kept by the connection while no definition changes, shared by the opens.
struct DescribedTable {
  TableDef def;
  std::string select;  // "SELECT rowid, <every field> FROM <table>"
  // Whether a written row reads back as converted (see SqliteTable), found at the first write.
  std::optional<bool> storageKnown;
};

class SqliteConnection : public Connection {
public:
  explicit SqliteConnection(const ConnectTarget& target);
  ~SqliteConnection() override;

  std::vector<std::string> TableNames() override;
  std::optional<std::string> ResolveTableName(std::string_view name) override;
  TableDef Describe(std::string_view table) override;
  // The kept definition, read when the stamp moved since.
  std::shared_ptr<DescribedTable> DescribeShared(std::string_view table);
  void CreateTable(const TableDef& def) override;
  void DropTable(std::string_view table) override;
  void RenameTable(std::string_view from, std::string_view to) override;
  void AddIndex(std::string_view table, const IndexDef& index) override;
  void DropIndex(std::string_view table, std::string_view index) override;
  void EmptyTable(std::string_view table) override;
  void AlterTable(std::string_view table, const std::vector<AlterClause>& clauses) override;
  std::unique_ptr<TableAccess> OpenTable(std::string_view table, bool exclusive) override;

  void StartTransaction(Isolation isolation) override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() const override { return m_inTransaction; }

  std::unique_ptr<Statement> Prepare(std::string_view sql) override;
  std::string_view RowIdColumn() const override { return "rowid"; }
  std::uint64_t ChangeStamp() override;
  std::uint64_t WindowStamp() override { return m_localWrites; }
  // A transaction holds the directory's write lock or reads its snapshot, and it began with
  // a new stamp.
  bool RowsStayAsRead(std::uint64_t stamp) override { return m_inTransaction && stamp == m_localWrites; }
  std::optional<std::uint64_t> SchemaStamp() override;
  ProcedureDef DescribeProcedure(std::string_view name) override;
  std::vector<std::string> ProcedureNames() override { return {}; }
  std::vector<Value> ExecuteProcedure(std::string_view name, const std::vector<Value>& inputs) override;
  std::int64_t GeneratorValue(std::string_view name, std::int64_t step) override;

  sqlite3* Handle() const { return m_db; }
  // A table access's statement, prepared at its first use by any open of any table and kept
  // for every later one, reset; null once so many are kept that the access keeps its own.
  // SQLite prepares a kept statement anew by itself when the schema changed, and a reset one
  // holds no lock, so other programs' changes of rows and tables show as before.
  sqlite3_stmt* KeptStatement(const std::string& sql, std::string_view table);
  void NoteWrite() { ++m_localWrites; }
  // A definition ran (or failed half-way) through this connection: whatever was derived from
  // definitions goes, even where the schema's version comes back to one seen before (a
  // definition undone and another made).
  void NoteDefinition() {
    ++m_schemaEpoch;
    m_versionHeld = false;
  }
  // A statement ran that may move the schema otherwise than by a definition (a savepoint
  // rolled back, a pragma): the version is read again.
  void NoteSchemaMayMove() { m_versionHeld = false; }
  void Exec(std::string_view sql, std::string_view table = {});
  // The stored name, or DbError TableNotFound.
  // The next value of an autoinc field; call inside a savepoint with the insert.
  std::int64_t NextSequence(const std::string& table, const std::string& field);

private:
  void LockExclusively(const std::string& table, TableLock& lock);
  void WidenTextField(const std::string& table, const FieldDef& field);
  void CreateIndexSql(const TableDef& def, const IndexDef& index);
  std::string SqliteIndexName(const std::string& table, std::string_view index);

  TableDef DescribeStored(std::string_view table);
  std::optional<std::string> FindTableName(std::string_view name, const std::string& bare);
  std::int64_t SchemaVersion();

  sqlite3* m_db = nullptr;
  std::string m_directory;
  std::string m_lockFile;
  bool m_inTransaction = false;
  bool m_haveSequences = false;
  std::uint64_t m_localWrites = 0;
  std::unique_ptr<Stmt> m_dataVersion;
  std::unique_ptr<Stmt> m_schemaVersion;
  std::unique_ptr<Stmt> m_findTable;
  std::unordered_map<std::string, sqlite3_stmt*> m_kept;
  // The schema's version as last read, and the stamp that moves with it and with every
  // definition of this connection.
  std::int64_t m_seenVersion = -1;
  std::uint64_t m_schemaEpoch = 1;
  // m_seenVersion was read in this connection's write transaction, which is still open and
  // has run only row changes since: no other connection commits meanwhile (one writer), so
  // the version stands until the transaction ends (the commit and rollback hooks) or this
  // connection defines or rolls back to a savepoint.
  bool m_versionHeld = false;
  // Definitions read, kept while the stamp stays.
  std::uint64_t m_describedEpoch = 0;
  std::unordered_map<std::string, std::shared_ptr<DescribedTable>> m_described;
  // Stored table names by the bare names asked for, kept the same way.
  std::uint64_t m_resolvedEpoch = 0;
  std::unordered_map<std::string, std::optional<std::string>> m_resolved;
};

std::unique_ptr<TableAccess> MakeTable(SqliteConnection& conn, std::shared_ptr<DescribedTable> described,
                                       std::unique_ptr<TableLock> lock);

// Counts a definition when it ends, however it ends.
class DefinitionScope {
public:
  explicit DefinitionScope(SqliteConnection& conn) : m_conn(conn) { m_conn.NoteDefinition(); }
  DefinitionScope(const DefinitionScope&) = delete;
  DefinitionScope& operator=(const DefinitionScope&) = delete;
  ~DefinitionScope() { m_conn.NoteDefinition(); }

private:
  SqliteConnection& m_conn;
};

// Runs the operations of one engine call as a unit, inside or outside a transaction.
class Savepoint {
public:
  explicit Savepoint(SqliteConnection& conn);
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;
  ~Savepoint();
  void Release();

private:
  SqliteConnection& m_conn;
  bool m_open = true;
};

}  // namespace db::sqlite
