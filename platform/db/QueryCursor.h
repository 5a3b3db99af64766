// A cursor on the rows of an SQL statement with positional "?" parameters. Rows are
// fetched from the statement as the cursor moves forward and kept, so Prior and Last work
// on any statement; a query's result is a snapshot taken as it is read (on a driver that lets
// a statement wait, from the first question of a row or of the cursor's place on).
//
// Live results: with RequestLive set, a SELECT over one table (LiveSelect.h for the rule)
// reads each row's identity beside its columns, and Edit, Append, Insert, Post, Cancel and
// Delete change the table through it as a table cursor does, with its record lock while a
// row is in Edit. Before its first change the rest of the result is read, so no row shows
// twice. Any other query refuses every write with "Die Abfrage liefert eine nur lesbare
// Ergebnismenge" (DbError InvalidState); so do the columns of a live result that name no
// field of the table. Moving from Edit or Insert posts first, Close drops the buffer.
//
// A text whose rows were walked reading a few of many fields (the database notes which at the
// close) is read the next time through a select of those fields alone; every field stays a
// field of the result, and the first read of another one reads the rows anew with all their
// columns (the values read before stay), or, while the subset stays small, with that field
// added alone. A text never walked before is narrowed so once its first rows were read.
#pragma once

#include "db/CursorState.h"
#include "db/DataNotices.h"
#include "db/Database.h"
#include "db/Driver.h"
#include "db/FilterSql.h"
#include "db/StableValues.h"
#include "db/Types.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace db {

class Session;
class Statement;
class TableAccess;
struct LiveSelect;

class QueryCursor : private DataSetLink, public NoticeSource {
public:
  QueryCursor(Session& session, std::string databaseName);
  QueryCursor(const QueryCursor&) = delete;
  QueryCursor& operator=(const QueryCursor&) = delete;
  ~QueryCursor();

  const std::string& Sql() const { return m_sql; }
  void SetSql(std::string sql);                // closes the cursor
  void SetParams(std::vector<Value> params);   // for the "?" in order
  bool RequestLive() const { return m_requestLive; }
  void SetRequestLive(bool live);              // closes the cursor

  // Rows the filter refuses are passed over as they are fetched (FilterRows.h), its values
  // never written into the statement; field numbers count the result's fields. An open
  // cursor is run anew; a new statement drops the filter, whose fields were the old one's.
  void SetRowFilter(std::optional<FilterNode> filter);
  const std::optional<FilterNode>& RowFilter() const { return m_rowFilter; }

  void Open();
  void Close();
  bool Active() const { return m_statement != nullptr; }
  // A number of this open alone, never given to another open of a query; 0 while closed.
  // The result's fields stay while it is the same.
  std::uint64_t OpenSerial() const { return m_openSerial; }
  // A statement without rows: the rows it changed. A SELECT is executed without reading its
  // rows and gives 0.
  std::int64_t ExecSql();
  // Whether the open reads the fields its text's last walk read alone (not widened yet).
  bool ReadsFieldSubset() const { return m_whole != nullptr && m_widenings == 0; }

  int FieldCount() const { return static_cast<int>(m_fields.size()); }
  const FieldDef& FieldDefAt(int col) const;
  int FieldIndex(std::string_view name) const;  // -1 when absent
  // The current row, or the edit buffer in Edit and Insert.
  const Value& Field(int col) const;
  // The current row's values in field order; null while editing, closed or empty.
  const std::vector<Value>* FieldValues() const {
    ReadFirstAsked();
    if (Editing() || m_pos < 0 || static_cast<std::size_t>(m_pos) >= m_rows.size()) return nullptr;
    return &RowValues(static_cast<std::size_t>(m_pos));
  }
  const Value& FieldByName(std::string_view name) const;
  // Edit or Insert of a live result; converted to the table field's type.
  void SetField(int col, const Value& value);
  void SetFieldByName(std::string_view name, const Value& value);

  CursorState State() const;
  bool CanModify() const { return m_access != nullptr; }  // open with a live result
  void Edit();    // locks and re-reads the current row; on an empty result Append
  void Append();  // a new row after the last one of the result
  void Insert();  // a new row before the current one
  void Post();
  void Cancel();
  void Delete();

  void First();
  void Last();
  void Next();
  void Prior();
  bool Bof() const {
    ReadFirstAsked();
    return m_bof;
  }
  bool Eof() const {
    ReadFirstAsked();
    return m_eof;
  }
  bool IsEmpty() const {
    ReadFirstAsked();
    return m_rows.empty();
  }
  // The current row's number from 0 (-1 while closed or empty) and, in a live result, its
  // identity in the table.
  int RecNo() const {
    ReadFirstAsked();
    return m_rows.empty() ? -1 : m_pos;
  }
  std::optional<RowId> CurrentRowId() const;
  std::int64_t RecordCount();  // reads the rest of the result
  // Whether the whole result has been read (RecordCount is then known without reading).
  bool AllRead() const { return m_exhausted; }
  // The row of that number (from 0), reading the result on to it; null past its end. The
  // position stays and nothing is told: for grids that show a page around the record.
  const std::vector<Value>* RowAt(int recNo);
  // To the row of that number (the last one when the result is shorter); tells of the record.
  void MoveTo(int recNo);

  // Every move and open tells of the record, open and close of the state (DataNotices.h).
  DataNotices& Notices() override { return m_notices; }
  void DisableControls() { m_notices.DisableControls(); }
  void EnableControls() { m_notices.EnableControls(); }

private:
  void CloseForDatabase() override { Close(); }
  void CloseForExit() override {
    m_notices.Silence();
    Close();
  }
  std::unique_ptr<Statement> Prepared(const std::string* driverSql);
  void BindParams(Statement& stmt, const std::vector<Value>& lifted) const;
  // QueryCursorSubset.cpp
  void NarrowToFieldsRead();
  std::unique_ptr<Statement> SubsetStatement(const std::vector<int>& fields, std::string& sql, Database::QueryKey& key);
  void UseSubset(std::unique_ptr<Statement> subset, std::string sql, const Database::QueryKey& key,
                 std::vector<int> fields);
  void NarrowAfterFirstRows();
  void WidenFor(std::size_t col);
  bool AddToSubset(std::size_t col);
  void Widen();
  void Realign(const Statement& subset, std::size_t from, const std::vector<int>& subsetOf, bool stepped);
  const Value& KeptSubsetValue(const Statement& subset, std::size_t row, std::size_t i, Value& scratch) const;
  void TakeOthers(std::size_t row, const std::vector<int>& subsetOf, const std::vector<Value>& whole);
  void NoteFieldsRead();
  void MapLiveColumns(const LiveSelect& plan);
  bool FetchOne();
  // An open stands on the first row, which is read (and the statement run) when the row or
  // the position is first asked for, where the driver lets the statement wait for that
  // (Statement::WaitsForFirstStep): a query opened and closed again unread, as a program sets
  // the query of a browser it shows only later, costs its server no run and no rows.
  void ReadFirstAsked() const {
    if (m_firstUnread) const_cast<QueryCursor*>(this)->ReadFirst();
  }
  void ReadFirst();
  void KeepPending();
  void KeepSubsetRow();
  const Value& Cell(std::size_t row, std::size_t col) const;
  const Value& ReadPending(std::size_t col) const;
  // While the statement selects some fields alone a kept row has cells for those only, in the
  // subset's order: a walk over wide rows keeps no empty cells for the fields it never reads.
  std::size_t CellsPerRow() const { return m_whole ? m_subsetFields.size() : m_fields.size(); }
  std::size_t CellSlot(std::size_t col) const {
    return m_whole ? static_cast<std::size_t>(m_columnOf[col]) : col;
  }
  void SpreadCells();
  const std::vector<Value>& RowValues(std::size_t row) const;
  void RequireActive() const;
  void RequireLive() const;
  bool Editing() const { return m_state == CursorState::Edit || m_state == CursorState::Insert; }
  void PostIfEditing();
  void SetState(CursorState state);
  void StartNew(bool atEnd);
  void ShowRow(std::vector<Value>& shown, const Row& row) const;
  std::string TableText() const;

  Session& m_session;
  std::string m_databaseName;
  std::string m_sql;
  std::vector<Value> m_params;
  std::optional<FilterNode> m_rowFilter;
  Database* m_db = nullptr;
  std::unique_ptr<Statement> m_statement;
  // What the database kept m_statement under (stamp 0: the statement is not kept): at the
  // close it goes back to the database for the next open of the same text or shape, whose
  // values lifted out of the text are m_lifted, bound by the database in place of the
  // parameters.
  Database::QueryKey m_keptKey;
  std::vector<Value> m_lifted;
  std::uint64_t m_openSerial = 0;
  bool m_exhausted = false;
  std::vector<FieldDef> m_fields;
  std::vector<int> m_columnOf;  // per field: its column in the statement
  // The fields by their lower-cased names (the first of each), made at the first lookup
  // after an open: a module's walk asks for fields by name row after row.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  mutable std::unordered_map<std::string, int, NameHash, std::equal_to<>> m_fieldByName;
  // The names asked last, as written, with their fields: a walk asks the same names in the
  // same spelling and order at every row, and an exact match needs no folding or hashing.
  // The entry after the last one found is tried first, so a walk over a row's sixteen prices
  // compares one name per read instead of every kept one.
  struct AskedName {
    std::string name;
    int field = -1;
  };
  static constexpr std::size_t kAskedNames = 32;
  mutable std::array<AskedName, kAskedNames> m_asked;
  mutable std::size_t m_askedNext = 0;   // the entry a new name goes into
  mutable std::size_t m_askedProbe = 0;  // the entry tried first
  // Rows in m_rows are whole, or empty while their cells are kept in m_cells (CellsPerRow()
  // a row, from a driver that keeps them, in a result without live table or row filter, and
  // the narrowed rows of any driver, their values decoded at the fetch):
  // a column is decoded at its first access into m_decoded, whose values stay where they are
  // until the close as a whole row's do, and a row asked for as a whole is decoded into m_rows.
  mutable std::vector<std::vector<Value>> m_rows;
  // The last row fetched is read from the statement while it stands there (its cells are kept
  // only before the next step, and not where the row was asked for whole meanwhile): a read of
  // whole rows costs no more than before. m_pendingAt: per column its value's place in
  // m_decoded plus 1, 0 while not read.
  // A kept cell already decoded: its data is the value's place in m_decoded. No driver code.
  static constexpr std::uint8_t kDecodedCell = 0xFF;
  bool m_keepCells = false;
  std::ptrdiff_t m_pending = -1;
  mutable std::vector<std::size_t> m_pendingAt;
  mutable std::vector<std::size_t> m_pendingRead;  // the columns of m_pendingAt not 0, the first
  mutable std::size_t m_pendingReads = 0;          // m_pendingReads of its places
  std::vector<int> m_keepColumns;                  // KeepPending's columns to keep, and fields
  std::vector<std::size_t> m_keepFields;
  std::vector<KeptCell> m_someCells;
  mutable std::vector<KeptCell> m_cells;
  std::string m_bytes;
  mutable StableValues m_decoded;
  int m_pos = -1;
  bool m_firstUnread = false;
  DataNotices m_notices;
  bool m_bof = true;
  bool m_eof = true;

  // The fields read by the open's readers, and while the statement selects some of them
  // alone (m_columnOf -1 for the others) the whole one, not run yet, with its column of
  // each field and what the database kept it under; m_subsetSql the narrow text.
  mutable std::vector<char> m_fieldRead;
  std::unique_ptr<Statement> m_whole;
  std::vector<int> m_wholeColumnOf;
  Database::QueryKey m_wholeKey;
  std::string m_subsetSql;
  std::vector<int> m_subsetFields;
  // A first open of a text: narrowed once its first rows show what the walk reads.
  bool m_narrowLate = false;
  int m_widenings = 0;  // fields added to the subset one at a time

  bool m_requestLive = false;
  std::unique_ptr<TableAccess> m_access;  // the live result's table
  int m_idColumn = -1;                    // the row identity's column in the statement
  std::vector<int> m_fieldOf;             // per column: its field in the table, -1 for none
  std::vector<RowId> m_ids;               // per kept row
  CursorState m_state = CursorState::Inactive;
  std::vector<Value> m_buffer;  // Edit and Insert, by column
  Row m_tableRow;               // the table's row being edited or inserted
  std::size_t m_insertAt = 0;
};

}  // namespace db
