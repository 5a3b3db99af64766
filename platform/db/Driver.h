// Internal: the interface every driver implements, and the design of the engine above it.
// Only platform/db includes this; callers use Session.h, TableCursor.h, QueryCursor.h,
// StoredProc.h and Fields.h.
//
// Layers
//   Session    aliases from the engine configuration, databases by name, private directory
//   Database   one Connection of a driver; login parameters; transactions; SQL statements
//   TableCursor / QueryCursor   positions, field buffers and states, driver-neutral
//   StoredProc  the server's procedures by name;  FieldList / DataSource  fields, notices
//   SqlDdl / SqlTranslator / FilterSql   the modules' SQL and filter texts
//   Connection / TableAccess / Statement   per driver (sqlite/, firebird/)
//
// Keyset cursors. A table cursor never loads a table: it holds a window of rows fetched in
// the order of its current index, at most kFetchBatch at a time. Every fetch continues from
// the current row's (index fields, row id) with a keyset query, so the next rows are found
// by an index seek wherever the cursor stands, and rows that other connections inserted,
// changed or deleted show at the next fetch. A driver expands the keyset into one query per
// key level ("k1 = ? AND k2 = ? AND rowid > ?", then "k1 = ? AND k2 > ?", then "k1 > ?"),
// each a pure index seek on every engine, with NULL (a blank field, sorting first) handled
// per level; no row values are needed. The window is dropped when the connection's window
// stamp moves (a write or a transaction end through this connection), so a cursor always
// sees its own program's writes, and rows of other programs are as fresh as the batch they
// came in (Connection::WindowStamp); Refresh, First, Last and every key search fetch anew.
//
// Cursor states and the functions that move between them (TableCursor):
//   Inactive --Open--> Browse (on the first row; Bof, and Eof too when there is none)
//   Browse   --Edit--> Edit            (locks the row for everyone else, then re-reads it)
//   Browse   --EditAsFetched--> Edit   (no lock: PostIfUnchanged locks and writes at once)
//   Browse   --Append/Insert--> Insert (an empty buffer; Append places the new row last)
//   Edit, Insert --Post--> Browse      (written, then positioned on the written row)
//   Edit, Insert --Cancel--> Browse    (buffer dropped, back on the row it left)
//   (leaving Edit by Post, Cancel or Close releases the row's lock)
//   Browse   --SetKey/EditKey/SetRangeStart/SetRangeEnd--> SetKey (the key buffer)
//   SetKey   --GotoKey/GotoNearest/ApplyRange/Cancel--> Browse
//   any      --Close--> Inactive       (an unposted buffer is dropped)
// Moving (First/Last/Next/Prior/GotoKey/bookmarks/Refresh) from Edit or Insert posts first,
// as the class library's data sets do; from SetKey it leaves the key state.
// Bof and Eof: Next on the last row sets Eof and stays there, Prior on the first sets Bof;
// First sets Bof, Last sets Eof; any other move clears both.
//
// Row identity: every row has a 64-bit RowId (SQLite's rowid; on the server an identity
// column the driver adds to the tables it creates). Bookmarks hold it.
#pragma once

#include "db/FilterSql.h"
#include "db/SqlDdl.h"
#include "db/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

constexpr int kFetchBatch = 64;

struct ConnectTarget {
  std::string directory;       // sqlite: the alias directory (Windows-1252 bytes)
  std::string serverDatabase;  // firebird: "host:path"
  std::string user;
  std::string password;        // never logged, never part of an error text
};

class TableAccess {
public:
  virtual ~TableAccess() = default;
  virtual const TableDef& Def() const = 0;

  // Up to limit rows in the order of index (null: row order) in direction dir, strictly
  // after `after` (null: from that direction's start), inside range. The rows out holds
  // are replaced; a driver may read the new ones into their room.
  virtual void Fetch(const IndexDef* index, Direction dir, const Row* after,
                     const KeyRange& range, int limit, std::vector<Row>& out) = 0;
  // Fetch with each row's id, the fields of index and the fields named alone, the others
  // null, where the driver can read them so (a walk that asks a field or two of each row);
  // false where it reads whole rows only, nothing fetched.
  virtual bool FetchKeys(const IndexDef* index, Direction dir, const Row* after, const KeyRange& range, int limit,
                         const std::vector<int>& fields, std::vector<Row>& out) {
    (void)index;
    (void)dir;
    (void)after;
    (void)range;
    (void)limit;
    (void)fields;
    (void)out;
    return false;
  }
  // One field of row id as it is stored; none when the row is gone.
  virtual std::optional<Value> ReadField(RowId id, int fieldNo) {
    std::optional<Row> row = Read(id);
    if (!row) return std::nullopt;
    return std::move(row->values[static_cast<std::size_t>(fieldNo)]);
  }
  // The first row in index order whose leading key.size() index fields equal key (exact)
  // or, nearest, the first row at or after it.
  virtual std::optional<Row> Seek(const IndexDef* index, const std::vector<Value>& key,
                                  bool nearest, const KeyRange& range) = 0;
  virtual std::optional<Row> Read(RowId id) = 0;
  // The row as Read gives it right after Insert or Update wrote values to row id; a driver
  // that knows its storage answers without reading and may take the values for it.
  virtual std::optional<Row> Written(RowId id, std::vector<Value>& values) {
    (void)values;
    return Read(id);
  }
  virtual RowId Insert(std::vector<Value>& values) = 0;  // fills autoinc fields
  // stored: the row's values as they are stored now, where the caller knows them; a driver
  // may then write only the fields that differ.
  virtual void Update(RowId id, const std::vector<Value>& values, const std::vector<Value>* stored = nullptr) = 0;
  // Writes the given fields of values (ascending field numbers) to row id and leaves every
  // other field as stored: an edit of a row read in part writes what it set, never fields it
  // did not read. No fields: nothing is written, as an Update that changes nothing.
  virtual void UpdateFields(RowId id, const std::vector<Value>& values, const std::vector<std::size_t>& fields) {
    std::optional<Row> stored = Read(id);
    if (!stored) return;
    std::vector<Value> merged = stored->values;
    for (const std::size_t i : fields) merged[i] = values[i];
    Update(id, merged, &stored->values);
  }
  // Update of row id only while it is still the version it was read as (Row::version),
  // with the record lock taken by the same statement: Written (Written() then gives the
  // row), Changed when it was changed or deleted since (nothing written), Locked when
  // another holds it. Only rows with a version come here. read: the row's values as read at
  // that version, where the caller knows them; a driver may then write only the fields that
  // differ, since the row is written only while it is stored as read.
  enum class GuardedWrite { Written, Changed, Locked };
  virtual GuardedWrite UpdateIfUnchanged(RowId id, std::int64_t version, const std::vector<Value>& values,
                                         const std::vector<Value>* read = nullptr) {
    (void)id;
    (void)version;
    (void)values;
    (void)read;
    return GuardedWrite::Changed;
  }
  virtual void Delete(RowId id) = 0;
  virtual std::int64_t Count(const IndexDef* index, const KeyRange& range) = 0;
  // The row offset rows from the start in the order of index, inside range (and the
  // filter text), read by one query; none past the end.
  virtual std::optional<Row> RowAtOffset(const IndexDef* index, const KeyRange& range, std::int64_t offset) = 0;
  virtual void Empty() = 0;  // needs the exclusive open
  // The record lock of Edit, seen by every other cursor and program; false when another
  // holds it. Released by UnlockRow or when the table closes.
  [[nodiscard]] virtual bool LockRow(RowId id) = 0;
  virtual void UnlockRow(RowId id) = 0;
  // LockRow, then the row as it is under the lock into row (none when it is gone; the lock
  // stays until UnlockRow). A driver that can does both with one statement.
  [[nodiscard]] virtual bool LockAndRead(RowId id, std::optional<Row>& row) {
    if (!LockRow(id)) return false;
    row = Read(id);
    return true;
  }
  // Builds every index of the table anew from its rows; needs the exclusive open.
  virtual void RegenerateIndexes() = 0;
  // The cursor's filter text (FilterSql.h), kept to by every fetch, seek and count until
  // it is set anew; null for none.
  virtual void SetFilter(const FilterNode* filter) = 0;
};

// A fetched row's cell as a driver keeps it for a decode on first access (Statement::
// KeepCells): a cursor keeps its rows for moving back, and a walk reads a few columns of
// wide rows. `how` is the driver's own code below 0xFF (the keeper's mark), 0 for none; `data`
// a number's bits or the offset of the cell's bytes in the keeper's byte store.
struct KeptCell {
  std::uint64_t data = 0;
  std::uint32_t size = 0;
  std::uint8_t how = 0;
};

class Statement {
public:
  virtual ~Statement() = default;
  virtual int ParamCount() const = 0;
  virtual void Bind(int index, const Value& value) = 0;  // 1-based
  // Binds a value lifted out of the text (LiteralLift.h), `written` its spelling there; false,
  // nothing bound, where the driver would read the bound value otherwise than the written one.
  virtual bool BindLifted(int index, const Value& value, std::string_view /*written*/) {
    Bind(index, value);
    return true;
  }
  virtual bool Step() = 0;                               // true while a row is there
  virtual void Reset() = 0;
  virtual int ColumnCount() const = 0;
  virtual std::string ColumnName(int col) const = 0;
  virtual FieldDef ColumnDef(int col) const = 0;  // declared type where the driver knows it
  virtual Value Column(int col) const = 0;
  // The same into a value of the caller's: a driver may read it where it lies, without a copy.
  virtual void ReadColumn(int col, Value& into) const { into = Column(col); }
  // Whether KeepCells keeps them.
  virtual bool KeepsCells() const { return false; }
  // A query bound and not stepped yet that may wait for its first Step, where the driver runs
  // it before the connection writes or begins a transaction, so that it reads what it would
  // have read at once; false (every driver by default): the caller steps it at once.
  virtual bool WaitsForFirstStep() { return false; }
  // Appends the current row's cells of the given columns to `cells`, their bytes to `bytes`,
  // for DecodeKept after the statement has stepped on; false, nothing appended, where the
  // driver keeps no cells (the row is then read at once).
  virtual bool KeepCells(const std::vector<int>& /*columns*/, std::vector<KeptCell>& /*cells*/,
                         std::string& /*bytes*/) const {
    return false;
  }
  // What ReadColumn gave for the column when its cell was kept.
  virtual void DecodeKept(int /*col*/, const KeptCell& /*cell*/, const std::string& /*bytes*/, Value& into) const {
    into.SetNull();
  }
  virtual std::int64_t Changes() const = 0;
};

// "Tabelle \"<name>\"", as the engine's messages name a table.
std::string TableText(std::string_view table);
// "KU_DATEI.DB", "daten/KU_DATEI", "C:\TOV\KU_DATEI.db" -> "KU_DATEI".
std::string BareTableName(std::string_view name);

class Connection {
public:
  virtual ~Connection() = default;

  virtual std::vector<std::string> TableNames() = 0;
  // The stored name of a table given case-insensitively, with or without ".db" or a path.
  virtual std::optional<std::string> ResolveTableName(std::string_view name);
  virtual TableDef Describe(std::string_view table) = 0;
  virtual void CreateTable(const TableDef& def) = 0;
  virtual void DropTable(std::string_view table) = 0;
  virtual void RenameTable(std::string_view from, std::string_view to) = 0;
  virtual void AddIndex(std::string_view table, const IndexDef& index) = 0;
  virtual void DropIndex(std::string_view table, std::string_view index) = 0;
  virtual void EmptyTable(std::string_view table) = 0;
  // Adds and drops fields in the order given, all or none where the driver can; the
  // clauses are checked against the table by the Database before. Needs nobody else to
  // have the table open. A dropped field takes the secondary indexes over it along.
  virtual void AlterTable(std::string_view table, const std::vector<AlterClause>& clauses) = 0;
  virtual std::unique_ptr<TableAccess> OpenTable(std::string_view table, bool exclusive) = 0;

  virtual void StartTransaction(Isolation isolation) = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool InTransaction() const = 0;

  // SQL in the driver's own dialect.
  virtual std::unique_ptr<Statement> Prepare(std::string_view sql) = 0;
  // The column that holds a row's RowId, as written in SQL after a table's name and ".".
  virtual std::string_view RowIdColumn() const = 0;
  // Moves whenever data may have changed: a commit by any connection, a write through
  // this one.
  virtual std::uint64_t ChangeStamp() = 0;
  // What a table cursor checks its fetched window against at each move: this connection's
  // own writes and transaction ends only. Asking for ChangeStamp costs a round trip on the
  // server and file locks on SQLite's shared memory at every row; so a scan reads batch
  // after batch, and another program's changes show at the cursor's next fetch.
  virtual std::uint64_t WindowStamp() = 0;
  // Whether a row read while WindowStamp() was stamp is still as stored, so that reading it
  // again would give the same: inside a transaction where nobody else can have written since
  // (SQLite's), with nothing written through this connection since. False by default.
  virtual bool RowsStayAsRead(std::uint64_t stamp) {
    (void)stamp;
    return false;
  }
  // A number that moves whenever a table's definition may have changed as this connection
  // sees it (its own definitions, undone ones and other connections' committed ones), so that
  // what was derived from definitions can be kept while it stays; none where the driver cannot
  // tell without a round trip, and nothing is kept.
  virtual std::optional<std::uint64_t> SchemaStamp() { return std::nullopt; }

  // Stored procedures and generators, where the database has them (the server); the
  // others throw DbError SqlError naming the procedure or generator. Parameters come in
  // their declared order; EXECUTE runs in the engine's transaction or commits on its own.
  virtual ProcedureDef DescribeProcedure(std::string_view name) = 0;
  // The names of the stored procedures, sorted; none where the database has none.
  virtual std::vector<std::string> ProcedureNames() = 0;
  virtual std::vector<Value> ExecuteProcedure(std::string_view name, const std::vector<Value>& inputs) = 0;
  // The generator's value after adding step (0 reads it); outside every transaction.
  virtual std::int64_t GeneratorValue(std::string_view name, std::int64_t step) = 0;

protected:
  // ResolveTableName, or DbError TableNotFound "Tabelle \"<name>\" existiert nicht".
  std::string RequireTable(std::string_view name);
};

class Driver {
public:
  virtual ~Driver() = default;
  virtual std::unique_ptr<Connection> Connect(const ConnectTarget& target) = 0;
};

// By the name of the engine configuration ("sqlite"); null when there is none.
Driver* FindDriver(std::string_view name);

}  // namespace db
