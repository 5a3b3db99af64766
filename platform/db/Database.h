// A database of the engine: an alias (or a directory) reached through its driver, with its
// login parameters, transactions, table definitions and SQL statements. Made and owned by
// the Session; cursors on it are closed when it closes.
#pragma once

#include "db/SqlDdl.h"
#include "db/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace db {

class Connection;
class Driver;
class Statement;
struct LiftedLiterals;
class LiftedShapes;
enum class LiftedStatements;

// What a database closes when it disconnects: the cursors open on it.
class DataSetLink {
public:
  virtual void CloseForDatabase() = 0;
  // The same at the process's end, telling no listener.
  virtual void CloseForExit() = 0;

protected:
  ~DataSetLink() = default;
};

class Database {
public:
  Database(std::string name, std::string driverName, std::string directory, std::string serverDatabase);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  const std::string& Name() const { return m_name; }
  const std::string& DriverName() const { return m_driverName; }
  const std::string& Directory() const { return m_directory; }  // sqlite: the alias's PATH

  // "USER NAME" and "PASSWORD", as a login sets them. The password is kept only for the
  // driver's connect: Param("PASSWORD") gives the empty text, and no error text holds it.
  void SetParam(std::string_view key, std::string value);
  std::string Param(std::string_view key) const;

  void Open();   // connects; throws DbError (LoginFailed, IoError ...)
  void Close();  // closes every cursor on it first; rolls back an open transaction
  bool Connected() const { return m_connection != nullptr; }
  // Close at the process's end: the cursors let go of their statements without a notice,
  // then the connection goes; a cursor that fails to close keeps no other from closing.
  void CloseForExit() noexcept;

  void StartTransaction(Isolation isolation);
  void Commit();
  void Rollback();
  bool InTransaction() const;

  // Every SQL text of the engine passes through PrepareStatement to the driver, in the
  // driver's own dialect. The translator of the modules' local SQL sits in front of it.
  std::unique_ptr<Statement> PrepareStatement(std::string_view sql);
  // The modules' SQL (local SQL and the InterBase dialect) translated into the driver's
  // dialect by TranslateSql, then prepared. Query cursors and ExecSql go through it.
  std::unique_ptr<Statement> PrepareSql(std::string_view sql);
  // The same, handing out the idle statement kept for the text where there is one; *stamp
  // is what KeepIdle takes back with the statement (0: nothing to give back).
  std::unique_ptr<Statement> PrepareSql(std::string_view sql, std::uint64_t* stamp);
  // A statement of PrepareSql(sql, &stamp) that its user is done with: reset and kept for
  // the next use of the same text, while the text stays kept under that stamp.
  void KeepIdle(std::string_view sql, std::uint64_t stamp, std::unique_ptr<Statement> stmt);
  // A query cursor's statement, as PrepareSql(sql, &key.stamp) gives it; a text without
  // parameters of its own (withParams false) is kept by its shape, its values lifted into
  // `lifted` and bound (LiteralLift.h), so that a select with its values written in is
  // translated and prepared once. A value is lifted only where it compares with a column,
  // whose affinity then applies to the bound value as it did to the written one on sqlite;
  // firebird binds a value only where the server reads it as written (Statement::BindLifted),
  // else the text runs as written.
  struct QueryKey {
    std::uint64_t stamp = 0;
    std::string shape;  // empty: kept by its text
  };
  std::unique_ptr<Statement> PrepareQuery(std::string_view sql, bool withParams, QueryKey& key,
                                          std::vector<Value>& lifted);
  // KeepIdle for a statement of PrepareQuery.
  void KeepIdleQuery(std::string_view sql, const QueryKey& key, std::unique_ptr<Statement> stmt);
  std::string TranslateSql(std::string_view sql);
  // The fields a query cursor's readers asked of the rows of a text when it last closed over
  // many rows (QueryCursor): its next open of the text reads those alone. Null: none known.
  const std::vector<std::string>* FieldsReadBefore(std::string_view sql) const;
  void NoteFieldsRead(std::string_view sql, std::vector<std::string> fields);  // empty: forgotten
  // Runs a statement with positional "?" parameters; returns the rows it changed.
  // Definition statements (SqlDdl.h) become the calls below, on every driver. firstRowOnly:
  // a statement with rows (a SELECT run as a statement) is stepped to its first row, and 0
  // returned. Where the driver tells when definitions change (Connection::SchemaStamp), the
  // translated text and the prepared statement are kept for the next run of the same text
  // while no definition changed; a text without parameters is kept by its shape, its values
  // lifted out and bound as for PrepareQuery (on firebird selects too), so that a module's
  // per-row statement with its values written in is translated and prepared once.
  std::int64_t ExecSql(std::string_view sql, const std::vector<Value>& params = {}, bool firstRowOnly = false);
  void ExecDdl(const DdlCommand& command);

  std::vector<std::string> TableNames();
  bool TableExists(std::string_view table);
  TableDef DescribeTable(std::string_view table);
  void CreateTable(const TableDef& def);
  void DropTable(std::string_view table);
  void RenameTable(std::string_view from, std::string_view to);
  void EmptyTable(std::string_view table);  // fails while another has the table open
  void AddIndex(std::string_view table, const IndexDef& index);
  void DropIndex(std::string_view table, std::string_view index);
  // Adds and drops fields in the order given. Every clause is checked first (a new field
  // that exists or has no valid type, a dropped one that is missing or belongs to the
  // primary index), so a refused statement changes nothing. Needs the table closed
  // everywhere (TableLocked otherwise).
  void AlterTable(std::string_view table, const std::vector<AlterClause>& clauses);
  void AddField(std::string_view table, const FieldDef& field);
  void DropField(std::string_view table, std::string_view field);

  // Stored procedures and generators of the server (StoredProc.h); the sqlite driver has
  // none and says so in a DbError SqlError.
  ProcedureDef DescribeProcedure(std::string_view name);
  std::vector<std::string> ProcedureNames();  // sorted; empty on local tables
  std::vector<Value> ExecuteProcedure(std::string_view name, const std::vector<Value>& inputs);
  std::int64_t GeneratorValue(std::string_view name, std::int64_t step = 1);

  // For the engine's cursors.
  Connection& Conn();
  void Link(DataSetLink* link);
  void Unlink(DataSetLink* link);

private:
  // The modules' SQL text as last translated for the driver, under the schema stamp it was
  // translated under, and a prepared statement of it that nobody uses.
  struct KeptSql {
    std::uint64_t stamp = 0;
    std::string driverSql;
    std::unique_ptr<Statement> idle;
  };
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  // The kept translation of sql under the current stamp, made now when there was none; null
  // where the driver keeps nothing (or sql is a definition statement: then *ddl holds it).
  KeptSql* KeptTranslation(std::string_view sql, std::optional<DdlCommand>* ddl);
  // The kept translation of a lifted statement's shape (an empty driverSql: the shape keeps
  // its values in the text); null where the driver keeps nothing.
  KeptSql* KeptShape(std::string_view sql, const LiftedLiterals& lifted);
  // The values of a text lifted by TakeByShape, and the shape it has: the vectors' buffers
  // serve the next text, shape holds until the next lift.
  struct LiftedValues {
    std::vector<Value> values;
    std::vector<std::pair<std::size_t, std::size_t>> written;
    const std::string* shape = nullptr;
  };
  // The statement kept under sql's shape with its values bound, they lifted into `lifted` and
  // `kept` its entry, where the shape translates with parameters and the driver binds each
  // value as written; null otherwise. `shapes` is made with `kinds` at its first use.
  std::unique_ptr<Statement> TakeByShape(std::string_view sql, std::unique_ptr<LiftedShapes>& shapes,
                                         LiftedStatements kinds, LiftedValues& lifted, KeptSql*& kept);
  // Both stores emptied: their entries go, so a pointer to one is good while the count stays.
  void ForgetKept();

  std::string m_name;
  std::string m_driverName;
  std::string m_directory;
  std::string m_serverDatabase;
  std::string m_user;
  std::string m_password;
  std::unique_ptr<Connection> m_connection;
  std::vector<DataSetLink*> m_links;
  std::unordered_map<std::string, KeptSql, TextHash, std::equal_to<>> m_kept;
  std::unordered_map<std::string, KeptSql, TextHash, std::equal_to<>> m_keptShapes;
  // The shape found or kept last, compared before the shape is hashed: a module runs one
  // shape thousands of times in a row, and hashing its whole text costs more than comparing
  // it. Null whenever the shapes are emptied.
  using KeptShapeEntry = std::pair<const std::string, KeptSql>;
  KeptShapeEntry* m_lastShape = nullptr;
  KeptShapeEntry* FoundShape(std::string_view shape);
  std::uint64_t m_keptClears = 0;  // counts every emptying of m_kept or m_keptShapes
  std::unique_ptr<LiftedShapes> m_liftedShapes;  // made at the first lifted text
  std::unique_ptr<LiftedShapes> m_liftedQueries;  // the same for query cursors' texts
  // The entry of m_keptShapes of each kept shape's serial (LiftedLiterals::serial), so that a
  // per-row statement finds its entry without hashing its shape; good while m_keptClears is
  // m_shapeEntriesClears.
  std::unordered_map<std::uint64_t, KeptSql*> m_shapeEntries;
  std::uint64_t m_shapeEntriesClears = 0;
  LiftedValues m_liftedValues;  // ExecSql's, lent to one call at a time
  std::unordered_map<std::string, std::vector<std::string>, TextHash, std::equal_to<>> m_fieldsRead;
};

}  // namespace db
