// Query cursors: a statement stepped on demand, its rows kept for moving back; a live
// result writes through the table access of its one table.
#include "db/QueryCursor.h"

#include "db/Collation.h"
#include "db/DbError.h"
#include "db/Driver.h"
#include "db/FilterRows.h"
#include "db/LiveSelect.h"
#include "db/Session.h"
#include "db/SqlDdl.h"
#include "db/SqlQuote.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace db {
namespace {

// Shared by RequireLive, where the whole result is read-only, and by SetField, where only the
// column is, because it names no field of the table.
const char* const kReadOnly = "Die Abfrage liefert eine nur lesbare Ergebnismenge";

}  // namespace

// Opens nothing. The database is kept by name, and Prepared, Open and ExecSql ask the session for
// it each time.
QueryCursor::QueryCursor(Session& session, std::string databaseName)
    : m_session(session), m_databaseName(std::move(databaseName)) {}

// Close gives the statement back to the database, unlinks the cursor and releases the row lock of
// an Edit that was not posted.
QueryCursor::~QueryCursor() { Close(); }

// A row filter belongs to the text it was set for: setting the same text again keeps it, any other
// text drops it. The comparison has to come before the move into m_sql.
void QueryCursor::SetSql(std::string sql) {
  Close();
  if (sql != m_sql) m_rowFilter.reset();
  m_sql = std::move(sql);
}

// Does not close an open result. The values are used by the next Open, through BindParams, or by
// the next ExecSql.
void QueryCursor::SetParams(std::vector<Value> params) { m_params = std::move(params); }

// Only a wish: where PlanLiveSelect gives no plan, Open still succeeds and the result is
// read-only.
void QueryCursor::SetRequestLive(bool live) {
  Close();
  m_requestLive = live;
}

// With driverSql, the text of a live plan, the statement is prepared as it stands, and m_keptKey
// and m_lifted stay empty. Without it, PrepareQuery gets both to fill, along with whether the
// caller has parameters of its own. Both are reset first so that nothing of an earlier Open is
// taken for this one.
std::unique_ptr<Statement> QueryCursor::Prepared(const std::string* driverSql) {
  Database& db = m_session.OpenDatabase(m_databaseName);
  m_keptKey = Database::QueryKey();
  m_lifted.clear();
  auto stmt = driverSql ? db.PrepareStatement(*driverSql) : db.PrepareQuery(m_sql, !m_params.empty(), m_keptKey, m_lifted);
  BindParams(*stmt, m_lifted);
  m_db = &db;
  return stmt;
}

// Values lifted out of the text come bound.
void QueryCursor::BindParams(Statement& stmt, const std::vector<Value>& lifted) const {
  if (!lifted.empty()) return;
  // The counts must agree before anything is bound: two marks and one value give "2 Parameter
  // erwartet, 1 gegeben". Statement parameters count from 1, m_params from 0.
  if (stmt.ParamCount() != static_cast<int>(m_params.size()))
    throw DbError(DbErrorCode::InvalidValue, "SQL: " + std::to_string(stmt.ParamCount()) + " Parameter erwartet, " +
                                                 std::to_string(m_params.size()) + " gegeben");
  for (std::size_t i = 0; i < m_params.size(); ++i) stmt.Bind(static_cast<int>(i + 1), m_params[i]);
}

// Does nothing on an open cursor. The order matters: the plan decides which text is prepared, the
// statement's columns give m_fields, and MapLiveColumns needs both m_fields and m_access.
// Narrowing comes before m_keepCells is worked out, as that asks the statement then in use.
void QueryCursor::Open() {
  if (Active()) return;
  std::optional<LiveSelect> plan;
  // A DDL text is never planned as live. The planner reads the driver's dialect, hence the
  // translation first; its table lookup resolves the name as written to the stored one before
  // describing it.
  if (m_requestLive && !ParseDdl(m_sql)) {
    Database& db = m_session.OpenDatabase(m_databaseName);
    Connection& conn = db.Conn();
    plan = PlanLiveSelect(db.TranslateSql(m_sql), conn.RowIdColumn(), [&conn](std::string_view name) -> std::optional<TableDef> {
      const auto stored = conn.ResolveTableName(name);
      if (!stored) return std::nullopt;
      return conn.Describe(*stored);
    });
  }
  auto stmt = Prepared(plan ? &plan->sql : nullptr);
  // A plan's statement has the row identity as an extra last column. For "SELECT A, B" it has 3
  // columns, so columns is 2, and index 2 becomes m_idColumn below.
  const int columns = stmt->ColumnCount() - (plan ? 1 : 0);
  // The row identity a driver keeps as a column of its own is no field of the result, even
  // where "*" selects it.
  const std::string_view rowId = m_db->Conn().RowIdColumn();
  m_fields.clear();
  m_fieldByName.clear();
  m_asked.fill(AskedName());
  m_askedNext = m_askedProbe = 0;
  m_columnOf.clear();
  for (int i = 0; i < columns; ++i) {
    FieldDef def = stmt->ColumnDef(i);
    // Skipping a column makes field numbers differ from statement columns, which is why m_columnOf
    // exists. With the row identity first, then A and B, fields 0 and 1 get statement columns 1
    // and 2.
    if (SameText(def.name, rowId)) continue;
    m_fields.push_back(std::move(def));
    m_columnOf.push_back(i);
  }
  if (plan) {
    m_access = m_db->Conn().OpenTable(plan->table, false);  // refused while it is open exclusively
    m_idColumn = columns;
    MapLiveColumns(*plan);
  }
  m_statement = std::move(stmt);
  m_fieldRead.assign(m_fields.size(), 0);
  m_widenings = 0;
  if (!plan && !m_rowFilter) NarrowToFieldsRead();
  m_narrowLate = !plan && !m_rowFilter && !m_whole && m_db->FieldsReadBefore(m_sql) == nullptr;
  m_db->Link(this);
  m_exhausted = false;
  // A live result needs whole rows of values because Edit and Post change them in place, and a row
  // filter needs every value for its test. Only the other results may keep cells and decode them
  // when asked.
  m_keepCells = !m_access && !m_rowFilter && m_statement->KeepsCells();
  // Each opening gets a number of its own across all cursors, and Close sets it back to 0, so a
  // holder of the number can tell a reopened result from the one it knew.
  static std::uint64_t lastSerial = 0;
  m_openSerial = ++lastSerial;
  m_state = CursorState::Browse;
  m_notices.StateChanged();
  // A live result reads at once, as its writes read the rest before they change anything.
  m_firstUnread = !plan && m_statement->WaitsForFirstStep();
  First();
}

// Fetches only when no row is kept yet, so going back to the first row does not run the statement
// again. An empty result stands at -1 with both m_bof and m_eof set.
void QueryCursor::ReadFirst() {
  m_firstUnread = false;
  if (m_rows.empty()) FetchOne();
  m_pos = m_rows.empty() ? -1 : 0;
  m_bof = true;
  m_eof = m_rows.empty();
}

// The select list's columns on the table's fields: a "*" stands for every column that the
// plain items leave, each named as its field.
void QueryCursor::MapLiveColumns(const LiveSelect& plan) {
  const TableDef& def = m_access->Def();
  int plain = 0;
  for (const auto& item : plan.items) plain += item.star ? 0 : 1;
  // The fields that no plain item accounts for belong to the star. "SELECT T.*, A + 1" over three
  // fields gives 4 columns and 1 plain item, so the star is 3 wide and m_fieldOf becomes 0, 1, 2,
  // -1, the -1 marking a read-only column.
  const int starColumns = FieldCount() - plain;
  m_fieldOf.assign(m_fields.size(), -1);
  std::size_t col = 0;
  for (const auto& item : plan.items) {
    const int width = item.star ? starColumns : 1;
    for (int j = 0; j < width && col < m_fields.size(); ++j, ++col)
      m_fieldOf[col] = item.star ? def.FieldIndex(m_fields[col].name) : item.field.empty() ? -1 : def.FieldIndex(item.field);
  }
}

// Unsaved changes are dropped, not posted; a caller who wants them written calls PostIfEditing
// first, as SetRowFilter does. m_access and m_db are still needed for the unlock and for handing
// the statements back, so they are cleared only after that.
void QueryCursor::Close() {
  if (!Active()) return;
  if (m_state == CursorState::Edit) m_access->UnlockRow(m_tableRow.id);
  NoteFieldsRead();
  m_narrowLate = false;
  // A narrowed result holds two statements: m_whole, which belongs to m_sql, and m_statement,
  // which reads the subset and belongs to m_subsetSql. Each goes back under its own text and key.
  if (m_whole) {
    m_db->KeepIdleQuery(m_sql, std::exchange(m_wholeKey, Database::QueryKey()), std::move(m_whole));
    m_db->KeepIdleQuery(m_subsetSql, std::exchange(m_keptKey, Database::QueryKey()), std::move(m_statement));
    m_subsetSql.clear();
    m_subsetFields.clear();
    m_wholeColumnOf.clear();
  }
  m_db->KeepIdleQuery(m_sql, std::exchange(m_keptKey, Database::QueryKey()), std::move(m_statement));
  m_statement.reset();
  m_access.reset();
  m_db->Unlink(this);
  m_db = nullptr;
  m_openSerial = 0;
  m_rows.clear();
  m_pending = -1;
  m_pendingAt.clear();
  m_pendingRead.clear();
  m_pendingReads = 0;
  m_cells.clear();
  m_bytes.clear();
  m_decoded.Clear();
  m_ids.clear();
  m_fieldOf.clear();
  m_idColumn = -1;
  m_buffer.clear();
  m_tableRow = Row();
  m_pos = -1;
  m_firstUnread = false;
  m_bof = m_eof = true;
  m_state = CursorState::Inactive;
  m_notices.StateChanged();
}

// A statement with rows (a SELECT run as a statement) is executed, its rows are not read.
std::int64_t QueryCursor::ExecSql() {
  // An open result is closed first, and the cursor stays Inactive afterwards, as m_state is not
  // touched here.
  Close();
  Database& db = m_session.OpenDatabase(m_databaseName);
  m_db = &db;
  return db.ExecSql(m_sql, m_params, true);
}

void QueryCursor::RequireActive() const {
  if (!Active()) throw DbError(DbErrorCode::InvalidState, "Abfrage ist nicht geöffnet");
}

// m_access is set only when Open had a plan, so its presence is what makes a result live.
void QueryCursor::RequireLive() const {
  RequireActive();
  if (!m_access) throw DbError(DbErrorCode::InvalidState, kReadOnly);
}

// Needs m_access, so it is called only after RequireLive or in a state that only a live result
// reaches.
std::string QueryCursor::TableText() const { return "Tabelle \"" + m_access->Def().name + "\""; }

// Before the statement steps on: the last row's cells kept where it is not whole (a row whole
// holds its place in m_cells with cells of none), the columns read already marked as such and
// not copied again: a walk that reads its columns as it goes keeps nothing more of them.
void QueryCursor::KeepPending() {
  // The columns can be read from the statement only while it stands on this row. m_pending is
  // cleared at once, so a second call does nothing.
  if (m_pending < 0) return;
  const auto row = static_cast<std::size_t>(std::exchange(m_pending, -1));
  const std::size_t count = m_fields.size();
  const std::size_t cells = CellsPerRow();
  const std::size_t at = m_cells.size();
  if (m_rows[row].size() == count) {
    // The empty cells keep the reckoning in Cell right: a row's cells begin at its number times
    // CellsPerRow, which holds only if every earlier row took its full share.
    m_cells.resize(at + cells);
  } else if (m_pendingReads != 0 || m_whole) {
    // Some columns were read already, or the statement is narrowed: only the unread columns it has
    // are collected. m_keepFields remembers which field each collected cell belongs to, as the
    // cells come back closely packed.
    m_keepColumns.clear();
    m_keepFields.clear();
    const auto keep = [&](std::size_t col) {
      if (m_pendingAt[col] != 0) return;
      m_keepColumns.push_back(m_columnOf[col]);
      m_keepFields.push_back(col);
    };
    if (m_whole)
      for (const int col : m_subsetFields) keep(static_cast<std::size_t>(col));
    else
      for (std::size_t col = 0; col < count; ++col) keep(col);
    m_cells.resize(at + cells);
    m_someCells.clear();
    if (!m_keepColumns.empty()) m_statement->KeepCells(m_keepColumns, m_someCells, m_bytes);
    for (std::size_t i = 0; i < m_someCells.size(); ++i) m_cells[at + CellSlot(m_keepFields[i])] = m_someCells[i];
  } else if (!m_statement->KeepCells(m_columnOf, m_cells, m_bytes)) {
    m_cells.resize(at + count);
  }
  // m_pendingAt holds the place in m_decoded plus one, so that 0 can mean unread: the first value
  // decoded is noted as 1 and its cell gets data 0. Setting the entries back to 0 leaves the array
  // ready for the next row.
  for (std::size_t i = 0; i < m_pendingReads; ++i) {
    const std::size_t col = m_pendingRead[i];
    KeptCell& cell = m_cells[at + CellSlot(col)];
    cell.how = kDecodedCell;
    cell.data = std::exchange(m_pendingAt[col], 0) - 1;
  }
  m_pendingReads = 0;
}

// Adds one row to m_rows, or returns false at the end. In one of three forms: pending, with its
// values still in the statement; a subset row; or a whole row of values. Rows that the filter
// refuses are passed over in the loop.
bool QueryCursor::FetchOne() {
  while (!m_exhausted) {
    if (m_narrowLate) NarrowAfterFirstRows();
    KeepPending();
    if (!m_statement->Step()) {
      // Remembered so that the statement is not stepped again past its end, however often Next or
      // RecordCount asks.
      m_exhausted = true;
      return false;
    }
    if (m_keepCells) {
      m_pending = static_cast<std::ptrdiff_t>(m_rows.size());
      // Left all 0 by the row kept before; a column is read once a row, so a place for each.
      if (m_pendingAt.size() != m_fields.size()) {
        m_pendingAt.assign(m_fields.size(), 0);
        m_pendingRead.assign(m_fields.size(), 0);
      }
      // The row stays empty until RowValues fills it. Its columns are read on demand through
      // ReadPending, or kept by KeepPending before the next step.
      m_rows.emplace_back();
      return true;
    }
    if (m_whole && !m_keepCells) {
      KeepSubsetRow();
      return true;
    }
    std::vector<Value> row(m_fields.size());
    for (std::size_t i = 0; i < row.size(); ++i)
      if (m_columnOf[i] >= 0) m_statement->ReadColumn(m_columnOf[i], row[i]);
    // Tested before either vector grows, so that m_ids[i] remains the identity of m_rows[i].
    if (m_rowFilter && !FilterRowMatches(*m_rowFilter, m_fields, row)) continue;
    m_rows.push_back(std::move(row));
    if (m_idColumn >= 0) m_ids.push_back(m_statement->Column(m_idColumn).AsInt());
    return true;
  }
  return false;
}

// A narrowed row from a driver that keeps no cells: the subset's values where values stay, its
// cells marking them decoded, and no empty values for the fields outside it.
void QueryCursor::KeepSubsetRow() {
  // The empty row tells Cell to look in m_cells. The narrowed statement's column i is the field
  // m_subsetFields[i], so the cells are added in subset order.
  m_rows.emplace_back();
  for (std::size_t i = 0; i < m_subsetFields.size(); ++i) {
    m_statement->ReadColumn(static_cast<int>(i), m_decoded.EmplaceBack());
    KeptCell& cell = m_cells.emplace_back();
    cell.how = kDecodedCell;
    cell.data = m_decoded.Size() - 1;
  }
}

// The first read of a column of the row the statement stands on, which is not whole: a walk
// reads each of its columns once, so this is the read of a walk.
const Value& QueryCursor::ReadPending(std::size_t col) const {
  Value& value = m_decoded.EmplaceBack();
  m_statement->ReadColumn(m_columnOf[col], value);
  // Size after the append is the value's place plus one. Callers come here only while this entry
  // is 0, so m_pendingRead gets each column at most once and cannot run over its size.
  m_pendingAt[col] = m_decoded.Size();
  m_pendingRead[m_pendingReads++] = col;
  return value;
}

// A column read before stays the value it was read into, also once its row was read whole.
const Value& QueryCursor::Cell(std::size_t row, std::size_t col) const {
  // Notes that the column was asked for; Close calls NoteFieldsRead before the result is dropped.
  m_fieldRead[col] = 1;
  const bool pending = static_cast<std::ptrdiff_t>(row) == m_pending;
  // The short way for a walk over the current row: a value already read, or its first read. A
  // column that the narrowed statement lacks has a negative m_columnOf and goes on to be widened.
  if (pending && m_columnOf[col] >= 0) {
    if (const std::size_t at = m_pendingAt[col]; at != 0) return m_decoded[at - 1];
    if (m_rows[row].empty()) return ReadPending(col);
  }
  // Reading is no change of the result: its rows give the same values widened.
  if (m_columnOf[col] < 0) const_cast<QueryCursor*>(this)->WidenFor(col);
  // Looked up only after a possible widening, and the pending test is made anew for the same
  // reason.
  const std::vector<Value>& whole = m_rows[row];
  const bool isWhole = whole.size() == m_fields.size();
  if (static_cast<std::ptrdiff_t>(row) == m_pending) {
    const std::size_t at = m_pendingAt[col];
    if (at != 0) return m_decoded[at - 1];
    if (isWhole) return whole[col];
    return ReadPending(col);
  }
  // Row 2, slot 1 with 3 cells a row is place 7. Where no cells are kept m_cells is empty, so
  // every place lies beyond it and the value comes from the whole row.
  const std::size_t place = row * CellsPerRow() + CellSlot(col);
  if (place >= m_cells.size()) return whole[col];  // read whole at its fetch
  KeptCell& cell = m_cells[place];
  // Asked before isWhole, so that a caller keeps getting the same Value object after RowValues has
  // filled the row.
  if (cell.how == kDecodedCell) return m_decoded[cell.data];
  if (isWhole) return whole[col];
  // Decoded at the first read only; marking the cell afterwards makes later reads take the value
  // from m_decoded.
  Value& value = m_decoded.EmplaceBack();
  m_statement->DecodeKept(m_columnOf[col], cell, m_bytes, value);
  cell.how = kDecodedCell;
  cell.data = m_decoded.Size() - 1;
  return value;
}

// Fills a row completely and keeps it in m_rows, where it is then either empty or has one value
// per field. All columns count as read, and a narrowed result is widened first, so that every
// field has a cell and row * count + col finds it.
const std::vector<Value>& QueryCursor::RowValues(std::size_t row) const {
  m_fieldRead.assign(m_fields.size(), 1);
  if (m_whole) const_cast<QueryCursor*>(this)->Widen();
  std::vector<Value>& whole = m_rows[row];
  const std::size_t count = m_fields.size();
  if (whole.size() == count) return whole;
  whole.resize(count);
  if (static_cast<std::ptrdiff_t>(row) == m_pending) {
    for (std::size_t col = 0; col < count; ++col) {
      // Columns already read from the current row are copied from m_decoded, not read from the
      // statement a second time.
      if (m_pendingAt[col] != 0) whole[col] = m_decoded[m_pendingAt[col] - 1];
      else m_statement->ReadColumn(m_columnOf[col], whole[col]);
    }
    return whole;
  }
  for (std::size_t col = 0; col < count; ++col) {
    const KeptCell& cell = m_cells[row * count + col];
    if (cell.how == kDecodedCell) whole[col] = m_decoded[cell.data];
    else m_statement->DecodeKept(m_columnOf[col], cell, m_bytes, whole[col]);
  }
  return whole;
}

// An open result is closed and run again, because the filter is applied as rows are fetched and
// rows already refused are not kept. The cursor then stands on the first matching row, and a
// pending edit is posted beforehand.
void QueryCursor::SetRowFilter(std::optional<FilterNode> filter) {
  const bool reopen = Active();
  if (reopen) {
    PostIfEditing();
    Close();
  }
  m_rowFilter = std::move(filter);
  if (reopen) Open();
}

const FieldDef& QueryCursor::FieldDefAt(int col) const {
  RequireActive();
  if (col < 0 || col >= FieldCount())
    throw DbError(DbErrorCode::FieldNotFound, "Feld Nr. " + std::to_string(col) + " nicht gefunden");
  return m_fields[static_cast<std::size_t>(col)];
}

// Returns -1 for an unknown name. Up to four fields are compared directly. Beyond that, recently
// asked names are tried by exact spelling, and only then the map of lower-cased names, which is
// built at its first use.
int QueryCursor::FieldIndex(std::string_view name) const {
  constexpr int kFewFields = 4;
  if (FieldCount() <= kFewFields) {
    for (int i = 0; i < FieldCount(); ++i)
      if (SameText(m_fields[static_cast<std::size_t>(i)].name, name)) return i;
    return -1;
  }
  // Code that reads a row by name tends to ask in the same order each time. After a hit in entry
  // 0, entry 1 is tried first for the next name, so a repeated sequence costs one comparison per
  // field.
  const AskedName& expected = m_asked[m_askedProbe];
  if (expected.field >= 0 && expected.name == name) {
    m_askedProbe = (m_askedProbe + 1) % kAskedNames;
    return expected.field;
  }
  for (std::size_t i = 0; i < kAskedNames; ++i)
    if (m_asked[i].field >= 0 && m_asked[i].name == name) {
      m_askedProbe = (i + 1) % kAskedNames;
      return m_asked[i].field;
    }
  // Two names are the same text exactly when they are equal lower-cased.
  if (m_fieldByName.empty())
    for (int i = 0; i < FieldCount(); ++i)
      m_fieldByName.emplace(LowerText(m_fields[static_cast<std::size_t>(i)].name), i);
  // Kept between calls so that lower-casing a name reuses the buffer.
  thread_local std::string lower;
  lower.assign(name);
  for (char& c : lower) c = LowerChar(c);
  const auto found = m_fieldByName.find(std::string_view(lower));
  if (found == m_fieldByName.end()) return -1;
  // The entries are replaced in turn, the oldest first. An unknown name has returned above and is
  // never remembered, so field >= 0 marks an entry in use.
  AskedName& kept = m_asked[m_askedNext];
  m_askedNext = (m_askedNext + 1) % kAskedNames;
  m_askedProbe = m_askedNext;
  kept.name.assign(name);
  kept.field = found->second;
  return found->second;
}

const Value& QueryCursor::Field(int col) const {
  static const Value kNoRow;
  // The checks of FieldDefAt, its errors only out of the line: a walk reads every cell here.
  if (!Active() || col < 0 || col >= FieldCount()) FieldDefAt(col);
  const auto c = static_cast<std::size_t>(col);
  // While editing, the unsaved values are shown. Otherwise a result without a current row gives
  // the empty kNoRow, not an error.
  if (Editing()) return m_buffer[c];
  ReadFirstAsked();
  return m_pos < 0 ? kNoRow : Cell(static_cast<std::size_t>(m_pos), c);
}

const Value& QueryCursor::FieldByName(std::string_view name) const {
  const int col = FieldIndex(name);
  if (col < 0) throw DbError(DbErrorCode::FieldNotFound, "Feld '" + std::string(name) + "' nicht gefunden");
  return Field(col);
}

void QueryCursor::SetFieldByName(std::string_view name, const Value& value) {
  const int col = FieldIndex(name);
  if (col < 0) throw DbError(DbErrorCode::FieldNotFound, "Feld '" + std::string(name) + "' nicht gefunden");
  SetField(col, value);
}

// Changes only the buffers; the table is written by Post. The value is coerced to the table
// field's type before anything is stored, so an error there leaves the row as it was.
void QueryCursor::SetField(int col, const Value& value) {
  const FieldDef& column = FieldDefAt(col);
  RequireLive();
  if (!Editing()) throw DbError(DbErrorCode::InvalidState, TableText() + ": nicht im Bearbeitungs- oder Einfügemodus");
  const int no = m_fieldOf[static_cast<std::size_t>(col)];
  if (no < 0) throw DbError(DbErrorCode::InvalidState, "Feld '" + column.name + "': " + kReadOnly);
  const Value v = CoerceToField(m_access->Def().fields[static_cast<std::size_t>(no)], value);
  m_tableRow.values[static_cast<std::size_t>(no)] = v;
  // One field can appear in several columns: in "SELECT A, A AS B" both map to the same field and
  // both must show the new value.
  for (std::size_t c = 0; c < m_fieldOf.size(); ++c)
    if (m_fieldOf[c] == no) m_buffer[c] = v;
  m_notices.DataChanged(col);
}

CursorState QueryCursor::State() const { return m_state; }

// Listeners hear only of real changes. Open and Close set m_state themselves and notify on their
// own.
void QueryCursor::SetState(CursorState state) {
  if (state == m_state) return;
  m_state = state;
  m_notices.StateChanged();
}

// The columns that name a field show the table's row as written or read anew.
void QueryCursor::ShowRow(std::vector<Value>& shown, const Row& row) const {
  // Columns without a field keep what they showed: an expression is not worked out again after a
  // write.
  for (std::size_t c = 0; c < m_fieldOf.size(); ++c)
    if (m_fieldOf[c] >= 0) shown[c] = row.values[static_cast<std::size_t>(m_fieldOf[c])];
}

void QueryCursor::PostIfEditing() {
  if (Editing()) Post();
}

// On an empty result this starts a new row instead. The lock taken here is held until Post, Cancel
// or Close.
void QueryCursor::Edit() {
  RequireLive();
  if (Editing()) return;
  if (m_pos < 0) return Append();
  // The rest is read before any write, as a statement still under way could otherwise meet rows
  // that the write has changed.
  while (FetchOne()) {
  }
  const auto pos = static_cast<std::size_t>(m_pos);
  const RowId id = m_ids[pos];
  // Locked before it is read, so that the values shown are those the lock protects. If the row is
  // gone, the lock is released before the error.
  if (!m_access->LockRow(id))
    throw DbError(DbErrorCode::RecordLocked, TableText() + ": Datensatz ist von einem anderen Benutzer gesperrt");
  auto row = m_access->Read(id);
  if (!row) {
    m_access->UnlockRow(id);
    throw DbError(DbErrorCode::RecordDeleted, TableText() + ": Datensatz wurde von einem anderen Benutzer gelöscht");
  }
  ShowRow(m_rows[pos], *row);  // read anew: another program may have changed it
  m_tableRow = std::move(*row);
  m_buffer = m_rows[pos];
  SetState(CursorState::Edit);
  m_notices.DataChanged(-1);
}

// An inserted row takes the current row's place, an appended one goes to the end. m_pos stays
// where it is until Post, so Cancel returns to the row left.
void QueryCursor::StartNew(bool atEnd) {
  RequireLive();
  PostIfEditing();
  while (FetchOne()) {
  }
  m_tableRow = Row();
  m_tableRow.values.assign(m_access->Def().fields.size(), Value());
  m_buffer.assign(m_fields.size(), Value());
  m_insertAt = atEnd || m_pos < 0 ? m_rows.size() : static_cast<std::size_t>(m_pos);
  SetState(CursorState::Insert);
  m_notices.DataChanged(-1);
}

void QueryCursor::Append() { StartNew(true); }
void QueryCursor::Insert() { StartNew(false); }

void QueryCursor::Post() {
  RequireActive();
  if (!Editing()) return;
  RowId id = m_tableRow.id;
  if (m_state == CursorState::Edit) {
    m_access->Update(id, m_tableRow.values);  // a refused write keeps the buffer, the state and the lock
    m_access->UnlockRow(id);
  } else {
    id = m_access->Insert(m_tableRow.values);
  }
  // Read back so that the result shows what the table stored. If the row cannot be found again,
  // the values written stand in for it.
  auto row = m_access->Read(id);
  if (!row) {
    m_tableRow.id = id;
    row = std::move(m_tableRow);
  }
  std::vector<Value> shown = std::move(m_buffer);
  ShowRow(shown, *row);
  if (m_state == CursorState::Edit) {
    m_rows[static_cast<std::size_t>(m_pos)] = std::move(shown);
  } else {
    // Both vectors grow at the same place, otherwise every later row would get another row's
    // identity.
    const auto at = static_cast<std::ptrdiff_t>(m_insertAt);
    m_rows.insert(m_rows.begin() + at, std::move(shown));
    m_ids.insert(m_ids.begin() + at, id);
    m_pos = static_cast<int>(m_insertAt);
  }
  m_buffer.clear();
  m_tableRow = Row();
  m_bof = m_eof = false;
  SetState(CursorState::Browse);
  m_notices.DataChanged(-1);
}

// Nothing was written yet, so dropping the buffers is enough. After an Edit the row keeps the
// values that Edit read anew from the table.
void QueryCursor::Cancel() {
  RequireActive();
  if (!Editing()) return;
  if (m_state == CursorState::Edit) m_access->UnlockRow(m_tableRow.id);
  m_buffer.clear();
  m_tableRow = Row();
  SetState(CursorState::Browse);
  m_notices.DataChanged(-1);
}

void QueryCursor::Delete() {
  RequireLive();
  // A row not yet posted exists only in the buffer, so deleting it means cancelling it.
  if (m_state == CursorState::Insert) return Cancel();
  // Ends a running Edit and releases its lock before the row is locked again below; in Browse it
  // has no effect.
  Cancel();
  if (m_pos < 0) throw DbError(DbErrorCode::InvalidState, TableText() + ": kein Datensatz zum Löschen");
  while (FetchOne()) {
  }
  const auto pos = static_cast<std::size_t>(m_pos);
  const RowId id = m_ids[pos];
  if (!m_access->LockRow(id))
    throw DbError(DbErrorCode::RecordLocked, TableText() + ": Datensatz ist von einem anderen Benutzer gesperrt");
  try {
    m_access->Delete(id);
  } catch (...) {
    m_access->UnlockRow(id);
    throw;
  }
  m_access->UnlockRow(id);
  m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(pos));
  m_ids.erase(m_ids.begin() + static_cast<std::ptrdiff_t>(pos));
  // On to the row that followed, else the one before it.
  const int count = static_cast<int>(m_rows.size());
  // Deleting row 2 of rows 0 to 2 leaves a count of 2: m_eof is set and m_pos goes back to 1.
  // Deleting row 1 leaves m_pos at 1, now the row that followed. Deleting the only row gives -1
  // with both ends set.
  m_bof = count == 0;
  m_eof = m_pos >= count;
  if (m_pos >= count) m_pos = count - 1;
  m_notices.DataChanged(-1);
}

// Null for a result that is not live or has no current row. While inserting, it is still the row
// the cursor stood on before.
std::optional<RowId> QueryCursor::CurrentRowId() const {
  if (m_idColumn < 0 || m_pos < 0 || static_cast<std::size_t>(m_pos) >= m_ids.size()) return std::nullopt;
  return m_ids[static_cast<std::size_t>(m_pos)];
}

void QueryCursor::First() {
  RequireActive();
  PostIfEditing();
  // Not read yet, it stands on the first row already.
  if (!m_firstUnread) ReadFirst();
  m_notices.DataChanged(-1);
}

// Reads the whole result. The cursor stands on the last row with m_eof already set, or at -1 if
// there are no rows.
void QueryCursor::Last() {
  RequireActive();
  ReadFirstAsked();
  PostIfEditing();
  while (FetchOne()) {
  }
  m_pos = static_cast<int>(m_rows.size()) - 1;
  m_eof = true;
  m_bof = m_rows.empty();
  m_notices.DataChanged(-1);
}

// Looks at a row without moving the cursor, fetching as far as needed; null for a negative number
// or one past the end. An edit in progress is not posted, and its unsaved values are not in the
// row returned.
const std::vector<Value>* QueryCursor::RowAt(int recNo) {
  RequireActive();
  ReadFirstAsked();
  if (recNo < 0) return nullptr;
  while (static_cast<int>(m_rows.size()) <= recNo)
    if (!FetchOne()) return nullptr;
  return &RowValues(static_cast<std::size_t>(recNo));
}

void QueryCursor::MoveTo(int recNo) {
  RequireActive();
  ReadFirstAsked();
  PostIfEditing();
  while (static_cast<int>(m_rows.size()) <= recNo && FetchOne()) {
  }
  if (m_rows.empty()) return;
  // Out of range numbers go to the nearest row: with 10 rows, 25 leads to row 9 and -3 to row 0,
  // and neither sets m_bof or m_eof.
  m_pos = std::clamp(recNo, 0, static_cast<int>(m_rows.size()) - 1);
  m_bof = m_eof = false;
  m_notices.DataChanged(-1);
}

void QueryCursor::Next() {
  RequireActive();
  ReadFirstAsked();
  PostIfEditing();
  if (m_pos < 0) return;
  // Fetches only when standing on the last row kept. At the end the position stays on that row,
  // and only m_eof changes, without a notice.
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
  ReadFirstAsked();
  PostIfEditing();
  // Earlier rows are all kept, so going back needs no fetch. On the first row only m_bof is set.
  if (m_pos <= 0) {
    m_bof = true;
    return;
  }
  --m_pos;
  m_bof = m_eof = false;
  m_notices.DataChanged(-1);
}

// Counts by reading all rows, so it can be costly on a large result. With a row filter only
// matching rows count, and a row being inserted counts only once posted.
std::int64_t QueryCursor::RecordCount() {
  RequireActive();
  ReadFirstAsked();
  while (FetchOne()) {
  }
  return static_cast<std::int64_t>(m_rows.size());
}

}  // namespace db
