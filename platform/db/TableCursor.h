// A cursor on one table: the engine's table data set. Positions in the order of the current
// index, field buffers, key search, ranges, filters, editing and bookmarks; the states and
// their transitions are laid out in Driver.h. Fields are addressed by their number in the
// table's definition (FieldIndex gives it by name).
#pragma once

#include "db/CursorState.h"
#include "db/DataNotices.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/FilterSql.h"
#include "db/Types.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace db {

class Session;
class TableAccess;

struct Bookmark {
  Row row;  // the row when the bookmark was taken: its identity and its key in any index
  bool Valid() const { return row.id != 0; }
};

class TableCursor : private DataSetLink, public NoticeSource {
public:
  // databaseName: an alias or a directory; tableName with or without ".db", or a path
  // (its directory then names the database).
  TableCursor(Session& session, std::string databaseName, std::string tableName);
  TableCursor(const TableCursor&) = delete;
  TableCursor& operator=(const TableCursor&) = delete;
  ~TableCursor();

  const std::string& DatabaseName() const { return m_databaseName; }
  const std::string& TableName() const { return m_tableName; }
  void SetTableName(std::string name);  // only while closed

  // Empty for the primary index (the table's natural order when it has none).
  const std::string& IndexName() const { return m_indexName; }
  void SetIndexName(std::string name);
  // "FIELD1;FIELD2": the first index whose leading fields these are; clears IndexName.
  const std::string& IndexFieldNames() const { return m_indexFieldNames; }
  void SetIndexFieldNames(std::string names);
  const IndexDef* CurrentIndex() const { return m_index; }

  bool Exclusive() const { return m_exclusive; }
  void SetExclusive(bool exclusive);  // only while closed

  // readFirst false: opens on no row for a caller that narrows the rows before it reads;
  // range and filter changes then read nothing until a move (First) reads the first row.
  void Open(bool readFirst = true);
  void Close();
  // Opened without reading, and not moved since (a key or range set is no move).
  bool Unread() const { return m_unread; }
  // Range and filter changes made by narrow read nothing; then First reads the first row
  // once and tells of it once.
  void NarrowThenFirst(const std::function<void()>& narrow);
  bool Active() const { return m_state != CursorState::Inactive; }
  // A number of this open alone, never given to another open of any cursor; 0 while closed.
  // The table's structure stays while it is the same.
  std::uint64_t OpenSerial() const { return m_openSerial; }
  // Changes, to a number no other change of any cursor had, whenever the rows this cursor
  // sees may have changed by its own doing: an open, another index, range or filter, a post,
  // a delete, a refresh or the table emptied. What is counted of them stays while it is
  // the same; changes by other cursors and programs it cannot see.
  std::uint64_t ChangeSerial() const { return m_changeSerial; }
  CursorState State() const { return m_state; }
  Database& GetDatabase();  // the database the table lives in (open)
  const TableDef& Def() const {
    if (!Active()) RequireActive();
    return *m_def;
  }
  int FieldIndex(std::string_view name) const;  // -1 when absent
  int FieldNo(std::string_view name) const;     // throws "Feld 'X' nicht gefunden"

  void First();
  // First, reading only the row it lands on: what follows an open is mostly a key search,
  // and the next move fetches the batch after the row.
  void FirstAlone();
  void Last();
  void Next();
  void Prior();
  // The row that Next would reach, read from the table; the position, Bof and Eof stay,
  // nothing is told, and the next move reads anew. None at the end.
  std::optional<Row> PeekNext();
  // Up to limit rows of the range and filter next to the current one in dir (nearest first),
  // or from the table's start (Forward) or end (Backward) with fromEdge; the position, its
  // window and the field buffers stay as they are. For grids that show a page around the
  // record.
  std::vector<Row> PageRows(Direction dir, int limit, bool fromEdge = false);
  bool Bof() const { return m_bof; }
  bool Eof() const { return m_eof; }
  bool IsEmpty() const { return !HasCurrent(); }
  std::int64_t RecordCount();  // inside the range and the filter
  // The row at that place (0: the first) of the range and filter, read by one query (a
  // row-by-row filter walks there); the position stays. None past the end.
  std::optional<Row> RowAtPosition(std::int64_t position);
  // The current row's place (0: the first) in the range and filter, by one count of the
  // rows up to its key; rows of the same key in a non-unique index all count before it.
  // None without a current row or index, and under a row-by-row filter.
  std::optional<std::int64_t> RecordPosition();

  // The buffer of the state: the current row (Browse), the edit buffer (Edit, Insert), the
  // key buffer (SetKey), or during the filter callback the row being decided.
  const Value& Field(int no) const;
  const Value& FieldByName(std::string_view name) const { return Field(FieldNo(name)); }
  // Every field of the buffer Field reads, in definition order; null where Field would
  // give blanks or raise (no current row, closed).
  const std::vector<Value>* FieldValues() const;
  void SetField(int no, const Value& value);  // Edit, Insert or SetKey; converted to the field's type
  // The same, taking the value: one the field holds as it is is moved in without a copy.
  void SetField(int no, Value&& value);
  void SetFieldByName(std::string_view name, const Value& value) { SetField(FieldNo(name), value); }
  // SetField without the field notice, for a writer that sets the record's fields and posts
  // it at once: the post (or the cancel of a failed one) tells of the record as a whole.
  // TellFieldsUnheard tells of it where the record is still being edited after such writes
  // (a post refused before it began).
  void SetFieldUnheard(int no, const Value& value);
  void TellFieldsUnheard();
  RowId CurrentRowId() const;

  // Key search on the current index. KeyFieldCount 0 means all its fields.
  void SetKey();
  void EditKey();
  int KeyFieldCount() const { return m_keyFieldCount; }
  void SetKeyFieldCount(int count) { m_keyFieldCount = count; }
  bool GotoKey();      // exact; false leaves the position
  void GotoNearest();  // at or after the key; the last row (Eof) when every key is smaller
  bool FindKey(const std::vector<Value>& key);  // values of the leading index fields
  void FindNearest(const std::vector<Value>& key);

  // Ranges on the current index, kept over Close and Open, dropped by a change of index.
  void SetRangeStart();
  void SetRangeEnd();
  void ApplyRange();
  void SetRange(const std::vector<Value>& low, const std::vector<Value>& high);
  void CancelRange();
  bool HasRange() const { return m_range.Active(); }

  // Filter: while Filtered is on, the filter text (FilterSql.h) narrows every fetch in SQL
  // with bound values, and the callback decides per row of what remains (Field() shows
  // that row). A text that cannot be read raises when set on an open cursor or at Open,
  // and leaves the cursor as it was.
  void SetFilter(std::string text);
  const std::string& Filter() const { return m_filterText; }
  // Criteria built in code (a filter dialog's), kept to beside the filter text while
  // Filtered is on; none: the text alone.
  void SetFilterCriteria(std::optional<FilterNode> criteria);
  const std::optional<FilterNode>& FilterCriteria() const { return m_criteria; }
  using FilterFn = std::function<bool(const TableCursor&)>;
  void SetOnFilterRecord(FilterFn filter);
  void SetFiltered(bool filtered);
  bool Filtered() const { return m_filtered; }
  // A callback decides row by row: counts and positions need a walk over every row.
  bool FiltersRowByRow() const { return m_filtered && m_filter != nullptr; }

  // Edit locks the current row for every other cursor and program until Post or Cancel;
  // a row locked elsewhere raises DbError RecordLocked.
  void Edit();
  // Edit for a write that follows at once: where the driver keeps row versions, the buffer
  // is the current row as fetched and nothing is locked, since PostIfUnchanged takes the
  // lock with the write; elsewhere Edit. True when it went without the lock.
  bool EditAsFetched();
  // Post; after an EditAsFetched without the lock, false when the row was changed or
  // deleted since it was fetched: nothing is written and the cursor is back in Browse on
  // the row as fetched. A row locked elsewhere raises DbError RecordLocked, the buffer
  // and the state kept.
  [[nodiscard]] bool PostIfUnchanged();
  void Append();
  void Insert();
  void Post();
  void Cancel();
  void Delete();

  Bookmark GetBookmark() const;
  void GotoBookmark(const Bookmark& bookmark);
  int CompareBookmarks(const Bookmark& a, const Bookmark& b) const;  // in the current index's order

  void Refresh();  // re-reads the current row and drops what was fetched ahead
  void EmptyTable();  // open: needs Exclusive; closed: needs nobody else to have it open
  void RenameTable(std::string newName);  // only while closed

  // Notices to data sources and the fields (DataNotices.h): every move, open, refresh,
  // post, cancel, delete and new record tells of the record; SetField in Edit or Insert of
  // the field; every change of State() of the state.
  DataNotices& Notices() override { return m_notices; }
  void DisableControls() { m_notices.DisableControls(); }
  void EnableControls() { m_notices.EnableControls(); }
  bool ControlsDisabled() const { return m_notices.ControlsDisabled(); }

  // Called by Post (Edit or Insert) before anything is written; raising keeps the buffer
  // and the state, and writes nothing.
  using RecordFn = std::function<void(TableCursor&)>;
  void SetBeforePost(RecordFn handler) { m_beforePost = std::move(handler); }
  // Called by Append and Insert on the empty buffer, to set a new record's defaults;
  // raising cancels the new record.
  void SetOnNewRecord(RecordFn handler) { m_onNewRecord = std::move(handler); }
  // Builds every index of the table anew from its rows; needs the exclusive open.
  void RegenerateIndexes();

private:
  enum class KeyKind { Search, RangeStart, RangeEnd };

  void CloseForDatabase() override { Close(); }
  void CloseForExit() override {
    m_notices.Silence();
    Close();
  }
  void SetState(CursorState state);
  void RowsChanged();
  void RecordChanged();
  void Reread();
  void PlaceAfterLoss();
  void RequireActive() const;
  void RequireInactive(const char* what) const;
  void CheckBrowseMode();
  void SelectIndex();
  void ChangeIndex(std::string indexName, std::string fieldNames);
  bool HasCurrent() const { return m_pos >= 0; }
  // The current row whole: one fetched with its keys alone is read whole first.
  const Row& Current() const {
    const Row& row = m_window[static_cast<std::size_t>(m_pos)];
    return KeysAlone(row) ? ReadWhole(m_window[static_cast<std::size_t>(m_pos)]) : row;
  }
  const Row& ReadWhole(Row& row, bool forNewFields = false) const;
  const Value& CurrentField(std::size_t no) const;
  // The window's current row as it is, with its keys alone where it came so: for its id and
  // index fields, which Current would read the whole row for.
  const Row& WindowRow() const { return m_window[static_cast<std::size_t>(m_pos)]; }
  std::vector<char> KnownFields(const Row& row) const;
  void WholeBuffer() const;
  const Value& BufferField(std::size_t no) const;
  void CompleteBuffer() const;
  void NoteSet(std::size_t no);
  std::optional<Row> WrittenInPart(RowId id, const std::vector<std::size_t>& set);
  bool FetchesKeysAlone() const;
  bool Accept(const Row& row) const;
  void DropStaleWindow();
  void PlaceOn(Row row);
  bool KeepsPlace(const Row& before, const Row& after) const;
  void ReplaceCurrent(Row row);
  void ClearPosition();
  void FirstBy(int batch);
  void LastBy(int batch);
  void PutField(int no, const Value& value, Value* taken, bool heard = true);
  bool FillFrom(Direction dir, int batch);
  bool Move(Direction dir, int batch);
  void Fetch(Direction dir, const Row* after, std::vector<Row>& rows);
  void EnterKeyState(KeyKind kind, bool clear);
  std::vector<Value> KeyValues(const std::vector<Value>& buffer, const std::vector<bool>& assigned, bool search) const;
  bool KeyMatches(const Row& row, const std::vector<Value>& key) const;
  bool ScanAcceptedFrom(Row row, const std::vector<Value>* key);
  DbError RecordLockedError() const;

  Session& m_session;
  std::string m_databaseName;
  std::string m_tableName;
  std::string m_indexName;
  std::string m_indexFieldNames;
  bool m_exclusive = false;

  Database* m_db = nullptr;
  std::unique_ptr<TableAccess> m_access;
  const TableDef* m_def = nullptr;  // the access's, asked at every field
  const IndexDef* m_index = nullptr;
  CursorState m_state = CursorState::Inactive;
  bool m_unread = false;
  std::uint64_t m_openSerial = 0;
  std::uint64_t m_changeSerial = 0;

  // Rows in index order around the current one. In a walk inside a transaction the rows
  // after the first batch may come with their keys alone and the fields the walk asked so
  // far (version kKeysOnly + how many of m_askedFields): another field asked is read by
  // itself, and the row whole where more is asked of it (Current).
  static constexpr std::int64_t kKeysOnly = std::numeric_limits<std::int64_t>::min();
  static constexpr std::size_t kMostAskedFields = 48;
  static bool KeysAlone(const Row& row) {
    return row.version <= kKeysOnly + static_cast<std::int64_t>(kMostAskedFields);
  }
  void NoteAsked(std::size_t no) const;
  void ForgetAsked() const;
  mutable std::vector<int> m_askedFields;  // fields of this walk asked, in order
  mutable std::vector<char> m_askedMark;   // per field: in m_askedFields, or an index field
  mutable bool m_askedEnough = false;      // the walk asked as many fields as a fetch brings along
  mutable std::vector<Row> m_window;
  mutable RowId m_fieldsReadOf = 0;         // the keys-alone row whose fields m_fieldsRead tells
  mutable std::vector<char> m_fieldsRead;   // per field: read by itself
  mutable int m_fieldReads = 0;             // fields of that row read one by one
  mutable int m_wholeReads = 0;             // keys-alone rows read whole since the last fetch
  int m_keysFetched = 0;                    // the rows of the last fetch, when with keys alone
  mutable bool m_wholeRows = false;                // the walk reads its rows whole: fetch them so
  std::vector<Row> m_fetched;  // the window before the last fetch: the next one's room
  int m_pos = -1;             // the current row in m_window, -1 for none
  bool m_bof = true;
  bool m_eof = true;
  std::uint64_t m_stamp = 0;
  // The window holds the current row alone, placed there by a post, a key search or a write
  // that made the rest stale: a loop that writes each row it moves to reads few ahead.
  bool m_placedAlone = false;
  RowId m_foundId = 0;          // the row a key search placed the cursor on, while it is placed there
  std::uint64_t m_foundAt = 0;  // and the window stamp it was read at
  // The one row of the window that may have been read before m_stamp: a row placed there
  // from elsewhere, or the current one kept when the stamp moved. Every other row of the
  // window was fetched at m_stamp (or written by this cursor since).
  RowId m_olderId = 0;

  // Field numbers by the names asked during one open: a data file asks the same few names of
  // every row it reads, and each lookup in the definition compares the names one by one.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  mutable std::unordered_map<std::string, int, NameHash, std::equal_to<>> m_fieldNos;
  mutable std::uint64_t m_fieldNosOf = 0;  // the open serial they were asked under
  mutable const TableDef* m_fieldNosDef = nullptr;  // and the definition with its field count
  mutable std::size_t m_fieldNosCount = 0;

  mutable Row m_buffer;  // Edit and Insert
  // The values of the row the last post placed the cursor on, as room for the next Append's
  // buffer: a loop of inserts allocates no row of its own.
  std::vector<Value> m_spareValues;
  // An edit of a row fetched with its keys alone keeps it so: per field whether the buffer
  // holds it (read or set) and whether it was set. A field asked of it is read by itself,
  // the rest of the row once several are; Post writes the fields set alone, so a field it
  // never read is never written back. Empty for a buffer of the whole row.
  mutable std::vector<char> m_bufferKnown;
  std::vector<char> m_bufferSet;
  mutable int m_bufferReads = 0;
  bool m_fieldsUnheard = false;  // m_buffer has fields set by SetFieldUnheard
  bool m_editAsFetched = false;  // Edit without the lock (EditAsFetched)
  CursorState m_stateBeforeKey = CursorState::Browse;
  KeyKind m_keyKind = KeyKind::Search;
  std::vector<Value> m_keyBuffer[3];
  std::vector<bool> m_keyAssigned[3];
  int m_keyFieldCount = 0;
  KeyRange m_range;

  DataNotices m_notices;
  RecordFn m_beforePost;
  RecordFn m_onNewRecord;
  void ApplyFilterText();
  std::string m_filterText;
  std::optional<FilterNode> m_criteria;
  FilterFn m_filter;
  bool m_filtered = false;
  mutable const Row* m_deciding = nullptr;
};

}  // namespace db
