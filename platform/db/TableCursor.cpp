// The driver-neutral table cursor: a window of keyset-fetched rows, field buffers and the
// state machine of Driver.h.
#include "db/TableCursor.h"

#include "db/Collation.h"
#include "db/DbError.h"
#include "db/Driver.h"
#include "db/FilterSql.h"
#include "db/Session.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace db {
namespace {

int CompareValue(const Value& a, const Value& b, TFieldType type, bool caseInsensitive) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull() ? 0 : a.IsNull() ? -1 : 1;
  if (IsTextType(type)) return CompareText(a.AsText(), b.AsText(), caseInsensitive);
  if (a.kind() == Value::Kind::Bytes || b.kind() == Value::Kind::Bytes || a.kind() == Value::Kind::Text) {
    const int r = a.AsText().compare(b.AsText());
    return (r > 0) - (r < 0);
  }
  if (a.kind() == Value::Kind::Int && b.kind() == Value::Kind::Int)
    return (a.AsInt() > b.AsInt()) - (a.AsInt() < b.AsInt());
  return (a.AsFloat() > b.AsFloat()) - (a.AsFloat() < b.AsFloat());
}

// Whether CoerceToField would give the value back unchanged: NULL, a text for a text field,
// a float for a field of floats, dates and times, a whole number for a field of them (a
// boolean's is made 0 or 1). Inline: a record's writer asks it of every field.
inline bool HeldAsIs(const FieldDef& field, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return true;
    case Value::Kind::Text: return IsTextType(field.type);
    case Value::Kind::Int: return IsIntegerType(field.type) && field.type != ftBoolean;
    case Value::Kind::Float:
      return !IsTextType(field.type) && !IsBlobType(field.type) && field.type != ftBoolean && !IsIntegerType(field.type);
    default: return false;
  }
}

std::vector<std::string> SplitNames(std::string_view names) {
  std::vector<std::string> out;
  while (!names.empty()) {
    const auto semi = names.find(';');
    std::string_view part = names.substr(0, semi);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (!part.empty()) out.emplace_back(part);
    if (semi == std::string_view::npos) break;
    names.remove_prefix(semi + 1);
  }
  return out;
}

}  // namespace

TableCursor::TableCursor(Session& session, std::string databaseName, std::string tableName)
    : m_session(session), m_databaseName(std::move(databaseName)), m_tableName(std::move(tableName)) {}

TableCursor::~TableCursor() { Close(); }

void TableCursor::SetState(CursorState state) {
  if (state == m_state) return;
  m_state = state;
  // Leaving the edit ends in a notice of the record: nothing set before is left untold.
  if (state != CursorState::Edit && state != CursorState::Insert) m_fieldsUnheard = false;
  m_notices.StateChanged();
}

void TableCursor::RecordChanged() {
  m_unread = false;
  m_notices.DataChanged(-1);
}

// The rows seen changed: back to the first, unless nothing was read since the open. Only
// the row it lands on is read: after another index, range or filter a key search mostly
// follows, and the next move fetches the batch after it.
void TableCursor::Reread() {
  if (!m_unread) FirstBy(1);
}

void TableCursor::NarrowThenFirst(const std::function<void()>& narrow) {
  RequireActive();
  const bool unread = std::exchange(m_unread, true);
  try {
    narrow();
  } catch (...) {
    m_unread = unread;  // what was changed before the failure is read as before
    Reread();
    throw;
  }
  First();
}

void TableCursor::RequireActive() const {
  if (!Active())
    throw DbError(DbErrorCode::InvalidState, TableText(m_tableName) + ": Operation bei geschlossener Tabelle nicht möglich");
}

void TableCursor::RequireInactive(const char* what) const {
  if (Active())
    throw DbError(DbErrorCode::InvalidState, TableText(m_tableName) + ": " + what + " nur bei geschlossener Tabelle");
}

void TableCursor::SetTableName(std::string name) {
  RequireInactive("Tabellenname");
  m_tableName = std::move(name);
}

void TableCursor::SetExclusive(bool exclusive) {
  RequireInactive("Exklusiv");
  m_exclusive = exclusive;
}

Database& TableCursor::GetDatabase() {
  if (m_db) return *m_db;
  const auto sep = m_tableName.find_last_of("/\\");
  if (sep == std::string::npos) return m_session.OpenDatabase(m_databaseName);
  return m_session.OpenDatabase(sep == 0 ? std::string("/") : m_tableName.substr(0, sep));
}

void TableCursor::Open(bool readFirst) {
  if (Active()) return;
  Database& db = GetDatabase();
  m_access = db.Conn().OpenTable(m_tableName, m_exclusive);
  m_def = &m_access->Def();
  try {
    SelectIndex();
    ApplyFilterText();
  } catch (...) {
    m_access.reset();
    m_def = nullptr;
    throw;
  }
  static std::uint64_t lastSerial = 0;
  m_openSerial = ++lastSerial;
  RowsChanged();
  m_db = &db;
  m_db->Link(this);
  SetState(CursorState::Browse);  // First() then tells of the record
  const std::size_t n = m_access->Def().fields.size();
  for (int k = 0; k < 3; ++k) {
    m_keyBuffer[k].assign(n, Value());
    m_keyAssigned[k].assign(n, false);
  }
  if (readFirst) return First();
  ClearPosition();
  m_unread = true;
}

// One sequence for every cursor, so that a serial never comes back after a close.
void TableCursor::RowsChanged() {
  static std::uint64_t lastChange = 0;
  m_changeSerial = ++lastChange;
}

void TableCursor::Close() {
  if (!Active()) return;
  RowsChanged();
  m_access.reset();
  m_def = nullptr;
  m_db->Unlink(this);
  m_db = nullptr;
  m_index = nullptr;
  m_openSerial = 0;
  m_unread = false;
  m_foundId = 0;
  m_buffer = Row();
  m_spareValues = std::vector<Value>();
  WholeBuffer();
  m_editAsFetched = false;
  m_fetched.clear();
  ForgetAsked();
  ClearPosition();
  SetState(CursorState::Inactive);
}

int TableCursor::FieldIndex(std::string_view name) const {
  const TableDef& def = Def();
  // The structure stays while the open serial does; the names are kept as asked.
  if (m_fieldNosOf != m_openSerial || m_fieldNosDef != &def || m_fieldNosCount != def.fields.size()) {
    m_fieldNos.clear();
    m_fieldNosOf = m_openSerial;
    m_fieldNosDef = &def;
    m_fieldNosCount = def.fields.size();
  }
  if (const auto known = m_fieldNos.find(name); known != m_fieldNos.end()) return known->second;
  const int no = def.FieldIndex(name);
  constexpr std::size_t kMostNames = 1024;
  if (m_fieldNos.size() < kMostNames) m_fieldNos.emplace(std::string(name), no);
  return no;
}

int TableCursor::FieldNo(std::string_view name) const {
  const int no = FieldIndex(name);
  if (no < 0) throw DbError(DbErrorCode::FieldNotFound, "Feld '" + std::string(name) + "' nicht gefunden");
  return no;
}

void TableCursor::SelectIndex() {
  const TableDef& def = m_access->Def();
  if (!m_indexFieldNames.empty()) {
    const auto names = SplitNames(m_indexFieldNames);
    for (const auto& ix : def.indexes) {
      if (ix.fields.size() < names.size()) continue;
      bool leading = true;
      for (std::size_t i = 0; i < names.size() && leading; ++i) leading = SameText(ix.fields[i], names[i]);
      if (!leading) continue;
      m_index = &ix;
      return;
    }
    throw DbError(DbErrorCode::IndexNotFound,
                  TableText(def.name) + ": kein Index für die Felder \"" + m_indexFieldNames + "\"");
  }
  m_index = def.FindIndex(m_indexName);
  if (!m_index && !m_indexName.empty())
    throw DbError(DbErrorCode::IndexNotFound, TableText(def.name) + ": Index \"" + m_indexName + "\" fehlt");
}

void TableCursor::SetIndexName(std::string name) {
  if (SameText(name, m_indexName) && m_indexFieldNames.empty()) return;
  ChangeIndex(std::move(name), std::string());
}

void TableCursor::SetIndexFieldNames(std::string names) { ChangeIndex(std::string(), std::move(names)); }

// A name that selects no index raises and leaves the cursor on its old index.
void TableCursor::ChangeIndex(std::string indexName, std::string fieldNames) {
  if (Active()) CheckBrowseMode();
  std::string oldName = std::exchange(m_indexName, std::move(indexName));
  std::string oldFields = std::exchange(m_indexFieldNames, std::move(fieldNames));
  if (Active()) {
    try {
      SelectIndex();
    } catch (...) {
      m_indexName = std::move(oldName);
      m_indexFieldNames = std::move(oldFields);
      throw;
    }
  }
  m_range = KeyRange();
  RowsChanged();
  if (Active() && HasCurrent()) {
    PlaceOn(Current());
    RecordChanged();
  }
}

void TableCursor::CheckBrowseMode() {
  RequireActive();
  if (m_state == CursorState::Edit || m_state == CursorState::Insert) Post();
  else if (m_state == CursorState::SetKey) SetState(CursorState::Browse);
}

bool TableCursor::Accept(const Row& row) const {
  if (!m_filtered || !m_filter) return true;
  if (KeysAlone(row)) ReadWhole(const_cast<Row&>(row));  // the filter sees every field
  struct Deciding {
    const Row*& slot;
    ~Deciding() { slot = nullptr; }
  } guard{m_deciding};
  m_deciding = &row;
  return m_filter(*this);
}

void TableCursor::ClearPosition() {
  m_placedAlone = false;
  m_olderId = 0;
  m_fieldsReadOf = 0;
  m_window.clear();
  m_pos = -1;
  m_bof = m_eof = true;
}

void TableCursor::PlaceOn(Row row) {
  m_foundId = 0;
  m_stamp = m_db->Conn().WindowStamp();
  m_olderId = row.id;
  // The row placed before is the room of the next new record's buffer.
  if (m_window.size() == 1 && m_spareValues.capacity() == 0) m_spareValues = std::move(m_window.front().values);
  m_window.clear();
  m_window.push_back(std::move(row));
  m_pos = 0;
  m_bof = m_eof = false;
  m_placedAlone = true;
}

void TableCursor::DropStaleWindow() {
  const std::uint64_t stamp = m_db->Conn().WindowStamp();
  if (stamp == m_stamp) return;
  Row current = Current();
  m_olderId = current.id;
  m_window.clear();
  m_window.push_back(std::move(current));
  m_pos = 0;
  m_stamp = stamp;
  m_placedAlone = true;
}

void TableCursor::Fetch(Direction dir, const Row* after, std::vector<Row>& rows) {
  m_access->Fetch(m_index, dir, after, m_range, kFetchBatch, rows);
}

// batch: the rows fetched at first, kFetchBatch after that.
bool TableCursor::FillFrom(Direction dir, int batch) {
  ClearPosition();
  // A walk starts here: whether it reads its rows whole is seen anew.
  m_wholeRows = false;
  m_wholeReads = 0;
  m_keysFetched = 0;
  ForgetAsked();
  m_stamp = m_db->Conn().WindowStamp();
  std::vector<Row> rows;
  Row edge;
  const Row* after = nullptr;
  for (;;) {
    m_access->Fetch(m_index, dir, after, m_range, batch, rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!Accept(rows[i])) continue;
      std::vector<Row> window(std::make_move_iterator(rows.begin() + static_cast<long>(i)),
                              std::make_move_iterator(rows.end()));
      if (dir == Direction::Backward) std::reverse(window.begin(), window.end());
      m_window = std::move(window);
      m_pos = dir == Direction::Forward ? 0 : static_cast<int>(m_window.size()) - 1;
      return true;
    }
    if (static_cast<int>(rows.size()) < batch) return false;
    edge = std::move(rows.back());
    after = &edge;
    batch = kFetchBatch;
  }
}

// To the next accepted row in dir; false leaves the position where it was. batch: the rows
// fetched at first when the window ends (no more than kPlacedBatch from a row placed alone),
// kFetchBatch after that.
bool TableCursor::Move(Direction dir, int batch) {
  constexpr int kPlacedBatch = 4;
  if (!HasCurrent()) return false;
  DropStaleWindow();
  if (m_placedAlone) batch = std::min(batch, kPlacedBatch);
  m_placedAlone = false;
  const int step = dir == Direction::Forward ? 1 : -1;
  int scan = m_pos;
  for (;;) {
    scan += step;
    if (scan < 0 || scan >= static_cast<int>(m_window.size())) {
      // The fetch reads the edge row of the window in place: a copy would copy its memos.
      const Row& edge = m_window[static_cast<std::size_t>(scan - step)];
      // The rows of the window before are read into where the driver can.
      std::vector<Row>& rows = m_fetched;
      // A walk that read half the rows of its last batch whole fetches them whole from then on.
      if (m_keysFetched > 0 && m_wholeReads * 2 >= m_keysFetched) m_wholeRows = true;
      m_wholeReads = 0;
      m_keysFetched = 0;
      if (FetchesKeysAlone() && m_access->FetchKeys(m_index, dir, &edge, m_range, batch, m_askedFields, rows)) {
        // Each row tells how many of the fields asked so far came with it.
        for (Row& r : rows) r.version = kKeysOnly + static_cast<std::int64_t>(m_askedFields.size());
        m_keysFetched = static_cast<int>(rows.size());
      } else {
        m_access->Fetch(m_index, dir, &edge, m_range, batch, rows);
      }
      m_fieldsReadOf = 0;
      batch = kFetchBatch;
      if (rows.empty()) return false;
      // Keep the current row; what lay between it and the edge was refused by the filter.
      Row current = std::move(m_window[static_cast<std::size_t>(m_pos)]);
      m_window.swap(rows);  // rows: the window before, room for the next fetch
      if (dir == Direction::Forward) {
        m_window.insert(m_window.begin(), std::move(current));
        m_pos = 0;
        scan = 1;
      } else {
        std::reverse(m_window.begin(), m_window.end());
        m_window.push_back(std::move(current));
        m_pos = static_cast<int>(m_window.size()) - 1;
        scan = m_pos - 1;
      }
    }
    if (Accept(m_window[static_cast<std::size_t>(scan)])) {
      m_pos = scan;
      return true;
    }
  }
}

void TableCursor::First() { FirstBy(kFetchBatch); }

void TableCursor::FirstAlone() { FirstBy(1); }

void TableCursor::FirstBy(int batch) {
  CheckBrowseMode();
  const bool found = FillFrom(Direction::Forward, batch);
  m_bof = true;
  m_eof = !found;
  RecordChanged();
}

void TableCursor::Last() { LastBy(kFetchBatch); }

void TableCursor::LastBy(int batch) {
  CheckBrowseMode();
  const bool found = FillFrom(Direction::Backward, batch);
  // A window of the last row alone: a move from it reads few rows ahead at first.
  if (found && m_window.size() == 1) m_placedAlone = true;
  m_eof = true;
  m_bof = !found;
  RecordChanged();
}

void TableCursor::Next() {
  CheckBrowseMode();
  if (!Move(Direction::Forward, kFetchBatch)) {
    m_eof = true;
    return;
  }
  m_bof = m_eof = false;
  RecordChanged();
}

std::optional<Row> TableCursor::PeekNext() {
  CheckBrowseMode();
  if (!HasCurrent()) return std::nullopt;
  const RowId id = Current().id;
  // One row is all that is looked at, and the window goes right after: a second row read
  // with it (its memos fetched from a server) would be thrown away unseen.
  if (!Move(Direction::Forward, 1)) return std::nullopt;
  (void)Current();  // read whole: it leaves the cursor
  Row next = std::move(m_window[static_cast<std::size_t>(m_pos)]);
  // Move keeps the row it started from in the window, before the one it reached. Only that
  // row stays: the next move reads anew, as after a key search.
  int at = m_pos;
  while (at > 0 && m_window[static_cast<std::size_t>(at)].id != id) --at;
  Row current = std::move(m_window[static_cast<std::size_t>(at)]);
  m_window.clear();
  m_window.push_back(std::move(current));
  m_pos = 0;
  m_placedAlone = true;
  return next;
}

std::vector<Row> TableCursor::PageRows(Direction dir, int limit, bool fromEdge) {
  RequireActive();
  std::vector<Row> out;
  if (limit <= 0 || (!fromEdge && !HasCurrent())) return out;
  Row edge;
  if (!fromEdge) edge = Current();
  const Row* after = fromEdge ? nullptr : &edge;
  const int batch = std::min(kFetchBatch, limit + 1);
  std::vector<Row> rows;
  for (;;) {
    rows.clear();
    m_access->Fetch(m_index, dir, after, m_range, batch, rows);
    if (rows.empty()) return out;
    Row last = rows.back();
    for (Row& r : rows) {
      if (!Accept(r)) continue;
      out.push_back(std::move(r));
      if (static_cast<int>(out.size()) == limit) return out;
    }
    if (static_cast<int>(rows.size()) < batch) return out;
    edge = std::move(last);
    after = &edge;
  }
}

void TableCursor::Prior() {
  CheckBrowseMode();
  if (!Move(Direction::Backward, kFetchBatch)) {
    m_bof = true;
    return;
  }
  m_bof = m_eof = false;
  RecordChanged();
}

std::optional<Row> TableCursor::RowAtPosition(std::int64_t position) {
  RequireActive();
  if (position < 0) return std::nullopt;
  if (!FiltersRowByRow()) return m_access->RowAtOffset(m_index, m_range, position);
  if (position >= std::numeric_limits<int>::max()) return std::nullopt;
  std::vector<Row> rows = PageRows(Direction::Forward, static_cast<int>(position + 1), true);
  if (static_cast<std::int64_t>(rows.size()) != position + 1) return std::nullopt;
  return std::move(rows.back());
}

std::optional<std::int64_t> TableCursor::RecordPosition() {
  RequireActive();
  if (!HasCurrent() || !m_index || FiltersRowByRow()) return std::nullopt;
  // The record is inside the range, so its key as the upper end keeps to the range's too.
  KeyRange upTo;
  upTo.low = m_range.low;
  for (const int no : m_index->fieldNos) upTo.high.push_back(Current().values[static_cast<std::size_t>(no)]);
  return std::max<std::int64_t>(0, m_access->Count(m_index, upTo) - 1);
}

std::int64_t TableCursor::RecordCount() {
  RequireActive();
  if (!m_filtered || !m_filter) return m_access->Count(m_index, m_range);
  std::int64_t n = 0;
  std::vector<Row> rows;
  Row edge;
  const Row* after = nullptr;
  for (;;) {
    Fetch(Direction::Forward, after, rows);
    for (const auto& r : rows) n += Accept(r) ? 1 : 0;
    if (static_cast<int>(rows.size()) < kFetchBatch) return n;
    edge = std::move(rows.back());
    after = &edge;
  }
}

const Value& TableCursor::Field(int no) const {
  static const Value kNull;
  const TableDef& def = Def();
  if (no < 0 || no >= static_cast<int>(def.fields.size()))
    throw DbError(DbErrorCode::FieldNotFound, TableText(def.name) + ": Feld Nr. " + std::to_string(no) + " nicht gefunden");
  const auto i = static_cast<std::size_t>(no);
  if (m_deciding) return m_deciding->values[i];
  switch (m_state) {
    case CursorState::SetKey: return m_keyBuffer[static_cast<int>(m_keyKind)][i];
    case CursorState::Edit:
      if (!m_bufferKnown.empty() && !m_bufferKnown[i]) return BufferField(i);
      return m_buffer.values[i];
    case CursorState::Insert: return m_buffer.values[i];
    default: return HasCurrent() ? CurrentField(i) : kNull;
  }
}

// Rows with their keys alone where nothing but this cursor's own writes can change what a
// field reads later (inside a transaction) and nothing needs every field of each row.
bool TableCursor::FetchesKeysAlone() const {
  if (m_wholeRows || m_filter) return false;
  Connection& conn = m_db->Conn();
  return conn.RowsStayAsRead(conn.WindowStamp());
}

// forNewFields: read for fields the walk asks for the first time, which the next fetch brings
// along; that says nothing of whether the walk needs its rows whole.
const Row& TableCursor::ReadWhole(Row& row, bool forNewFields) const {
  if (std::optional<Row> whole = m_access->Read(row.id)) row = std::move(*whole);
  else row.version = 0;  // gone since: its keys alone
  if (row.id == m_fieldsReadOf) m_fieldsReadOf = 0;
  if (forNewFields) return row;
  ++m_wholeReads;
  // A forward walk that read each of the first rows of a keys-alone batch whole reads the
  // rest whole too: the rows ahead go, and the next move fetches them whole in one batch
  // instead of one read each. The current row stays where it is.
  constexpr int kWholeReadsToSwitch = 4;
  if (m_keysFetched > 0 && !m_wholeRows && m_wholeReads >= kWholeReadsToSwitch && m_wholeReads >= m_pos &&
      HasCurrent() && &row == &m_window[static_cast<std::size_t>(m_pos)]) {
    m_wholeRows = true;
    m_window.erase(m_window.begin() + m_pos + 1, m_window.end());
  }
  return row;
}

// A field of the current row; of a row with its keys alone it is read by itself, and the
// row whole once several are asked.
const Value& TableCursor::CurrentField(std::size_t no) const {
  Row& row = m_window[static_cast<std::size_t>(m_pos)];
  // Also of a whole row: the next batch brings what the walk asks along.
  const bool known = m_askedEnough || (no < m_askedMark.size() && m_askedMark[no]);
  if (!known) NoteAsked(no);
  if (!KeysAlone(row)) return row.values[no];
  if (m_fieldsReadOf != row.id) {
    m_fieldsReadOf = row.id;
    m_fieldReads = 0;
    m_fieldsRead = KnownFields(row);
  }
  if (m_fieldsRead[no]) return row.values[no];
  constexpr int kFieldReadsPerRow = 4;
  // A field asked after this row came: the rows fetched from now on bring it.
  const bool askedSince = no < m_askedMark.size() && m_askedMark[no];
  if (++m_fieldReads > kFieldReadsPerRow) return ReadWhole(row, askedSince).values[no];
  std::optional<Value> value = m_access->ReadField(row.id, static_cast<int>(no));
  row.values[no] = value ? std::move(*value) : Value();
  m_fieldsRead[no] = 1;
  return row.values[no];
}

// A field the walk asks, for the fetches after, up to as many as a fetch brings along. Marked:
// asked, or an index field.
void TableCursor::NoteAsked(std::size_t no) const {
  const std::size_t fields = m_access->Def().fields.size();
  if (m_askedMark.size() != fields) m_askedMark.assign(fields, 0);
  if (no >= fields || m_askedMark[no]) return;
  // An index field comes with the keys.
  const bool key = m_index && std::find(m_index->fieldNos.begin(), m_index->fieldNos.end(), static_cast<int>(no)) !=
                                  m_index->fieldNos.end();
  if (key) {
    m_askedMark[no] = 1;
    return;
  }
  if (m_askedFields.size() >= kMostAskedFields) {
    m_askedEnough = true;
    return;
  }
  m_askedMark[no] = 1;
  m_askedFields.push_back(static_cast<int>(no));
}

void TableCursor::ForgetAsked() const {
  m_askedFields.clear();
  m_askedMark.clear();
  m_askedEnough = false;
}

// The fields a row fetched with its keys alone came with: the index's and those asked so far.
std::vector<char> TableCursor::KnownFields(const Row& row) const {
  std::vector<char> known(row.values.size(), 0);
  if (m_index)
    for (const int key : m_index->fieldNos) known[static_cast<std::size_t>(key)] = 1;
  const auto came = static_cast<std::size_t>(row.version - kKeysOnly);
  for (std::size_t a = 0; a < came && a < m_askedFields.size(); ++a) known[static_cast<std::size_t>(m_askedFields[a])] = 1;
  return known;
}

void TableCursor::WholeBuffer() const {
  m_bufferKnown.clear();
  m_bufferReads = 0;
}

// A field of a buffer read in part: read by itself, and the rest of the row with it once
// several are asked (a record compared or copied whole).
const Value& TableCursor::BufferField(std::size_t no) const {
  constexpr int kFieldReadsPerBuffer = 4;
  if (++m_bufferReads > kFieldReadsPerBuffer) {
    CompleteBuffer();
    return m_buffer.values[no];
  }
  std::optional<Value> value = m_access->ReadField(m_buffer.id, static_cast<int>(no));
  m_buffer.values[no] = value ? std::move(*value) : Value();
  m_bufferKnown[no] = 1;
  return m_buffer.values[no];
}

// The row read whole under the edit's lock: the buffer holds it but for the fields set, and
// the current row is it as stored, so that Post writes what differs from it, as after an edit
// that read the row whole at once. A row gone meanwhile leaves the fields not read blank.
void TableCursor::CompleteBuffer() const {
  if (m_bufferKnown.empty()) return;
  std::optional<Row> whole = m_access->Read(m_buffer.id);
  if (whole && HasCurrent() && WindowRow().id == m_buffer.id) {
    for (std::size_t i = 0; i < m_bufferSet.size(); ++i)
      if (!m_bufferSet[i]) m_buffer.values[i] = whole->values[i];
    if (m_fieldsReadOf == m_buffer.id) m_fieldsReadOf = 0;
    m_window[static_cast<std::size_t>(m_pos)] = std::move(*whole);
    WholeBuffer();
    return;
  }
  for (std::size_t i = 0; i < m_bufferKnown.size(); ++i) {
    if (m_bufferKnown[i]) continue;
    m_buffer.values[i] = whole ? std::move(whole->values[i]) : Value();
    m_bufferKnown[i] = 1;
  }
}

void TableCursor::NoteSet(std::size_t no) {
  if (m_bufferKnown.empty() || m_state != CursorState::Edit) return;
  m_bufferKnown[no] = 1;
  m_bufferSet[no] = 1;
}

const std::vector<Value>* TableCursor::FieldValues() const {
  if (!Active()) return nullptr;
  const std::vector<Value>* values = nullptr;
  if (m_deciding) values = &m_deciding->values;
  else if (m_state == CursorState::SetKey) values = &m_keyBuffer[static_cast<int>(m_keyKind)];
  else if (m_state == CursorState::Edit || m_state == CursorState::Insert) {
    CompleteBuffer();
    values = &m_buffer.values;
  } else if (HasCurrent()) {
    values = &Current().values;
  }
  return values && values->size() == m_access->Def().fields.size() ? values : nullptr;
}

void TableCursor::SetField(int no, const Value& value) { PutField(no, value, nullptr); }

void TableCursor::SetField(int no, Value&& value) { PutField(no, value, &value); }

// taken: the value itself where it may be moved from. A value the field holds as it is goes
// straight into its buffer; any other is converted first, so that a refused one leaves the
// buffer as it was.
// PutField's checks and put, for the edit buffer alone: a record's writer sets every field.
void TableCursor::SetFieldUnheard(int no, const Value& value) {
  m_fieldsUnheard = true;
  if ((m_state != CursorState::Edit && m_state != CursorState::Insert) || no < 0 ||
      no >= static_cast<int>(m_def->fields.size()))
    return PutField(no, value, nullptr, false);
  const FieldDef& field = m_def->fields[static_cast<std::size_t>(no)];
  Value& slot = m_buffer.values[static_cast<std::size_t>(no)];
  if (HeldAsIs(field, value)) slot = value;
  else slot = CoerceToField(field, value);
  NoteSet(static_cast<std::size_t>(no));
}

void TableCursor::TellFieldsUnheard() {
  if (!std::exchange(m_fieldsUnheard, false)) return;
  if (m_state == CursorState::Edit || m_state == CursorState::Insert) RecordChanged();
}

void TableCursor::PutField(int no, const Value& value, Value* taken, bool heard) {
  const TableDef& def = Def();
  if (no < 0 || no >= static_cast<int>(def.fields.size()))
    throw DbError(DbErrorCode::FieldNotFound, TableText(def.name) + ": Feld Nr. " + std::to_string(no) + " nicht gefunden");
  const auto i = static_cast<std::size_t>(no);
  std::optional<Value> converted;
  if (!HeldAsIs(def.fields[i], value)) converted = CoerceToField(def.fields[i], value);
  const auto put = [&](Value& slot) {
    if (converted) slot = std::move(*converted);
    else if (taken) slot = std::move(*taken);
    else slot = value;
  };
  if (m_state == CursorState::SetKey) {
    const int k = static_cast<int>(m_keyKind);
    put(m_keyBuffer[k][i]);
    m_keyAssigned[k][i] = true;
    return;
  }
  if (m_state != CursorState::Edit && m_state != CursorState::Insert)
    throw DbError(DbErrorCode::InvalidState, TableText(def.name) + ": nicht im Bearbeitungs- oder Einfügemodus");
  put(m_buffer.values[i]);
  NoteSet(i);
  if (heard) m_notices.DataChanged(no);
}

RowId TableCursor::CurrentRowId() const { return HasCurrent() ? Current().id : 0; }

void TableCursor::EnterKeyState(KeyKind kind, bool clear) {
  CheckBrowseMode();
  if (!m_index)
    throw DbError(DbErrorCode::IndexNotFound, TableText(m_access->Def().name) + ": kein Index für die Schlüsselsuche");
  const int k = static_cast<int>(kind);
  if (clear) {
    // Only a field set since the last clear holds a value (PutField marks it): a search by key
    // on a wide record clears the one or two fields it set, not every field.
    std::vector<Value>& buffer = m_keyBuffer[k];
    std::vector<bool>& assigned = m_keyAssigned[k];
    for (std::size_t i = 0; i < assigned.size(); ++i)
      if (assigned[i]) {
        buffer[i].SetNull();
        assigned[i] = false;
      }
  }
  m_keyKind = kind;
  SetState(CursorState::SetKey);
}

void TableCursor::SetKey() { EnterKeyState(KeyKind::Search, true); }
void TableCursor::EditKey() { EnterKeyState(KeyKind::Search, false); }
void TableCursor::SetRangeStart() { EnterKeyState(KeyKind::RangeStart, true); }
void TableCursor::SetRangeEnd() { EnterKeyState(KeyKind::RangeEnd, true); }

// The leading index fields of a key buffer: KeyFieldCount of them, or else all (a search)
// or those assigned from the first on (a range end). A text is cut to its field's length,
// as the field itself would hold it: so every driver seeks the same key (a server refuses a
// parameter longer than the column it is compared with).
std::vector<Value> TableCursor::KeyValues(const std::vector<Value>& buffer, const std::vector<bool>& assigned,
                                          bool search) const {
  const std::size_t fields = m_index->fieldNos.size();
  std::size_t n = fields;
  if (m_keyFieldCount > 0) {
    n = std::min(fields, static_cast<std::size_t>(m_keyFieldCount));
  } else if (!search) {
    n = 0;
    while (n < fields && assigned[static_cast<std::size_t>(m_index->fieldNos[n])]) ++n;
  }
  const TableDef& def = m_access->Def();
  std::vector<Value> key;
  for (std::size_t i = 0; i < n; ++i) {
    const auto no = static_cast<std::size_t>(m_index->fieldNos[i]);
    const Value& v = buffer[no];
    const FieldDef& f = def.fields[no];
    const bool tooLong = f.type == ftString && f.size > 0 && v.kind() == Value::Kind::Text &&
                         v.AsText().size() > static_cast<std::size_t>(f.size);
    key.push_back(tooLong ? Value::Text(v.AsText().substr(0, static_cast<std::size_t>(f.size))) : v);
  }
  return key;
}

bool TableCursor::KeyMatches(const Row& row, const std::vector<Value>& key) const {
  const TableDef& def = m_access->Def();
  for (std::size_t i = 0; i < key.size(); ++i) {
    const auto no = static_cast<std::size_t>(m_index->fieldNos[i]);
    if (CompareValue(row.values[no], key[i], def.fields[no].type, m_index->caseInsensitive) != 0) return false;
  }
  return true;
}

// From a row found by a seek to the first row the filter accepts, while the key (if any)
// still matches.
bool TableCursor::ScanAcceptedFrom(Row row, const std::vector<Value>* key) {
  if (Accept(row)) {
    PlaceOn(std::move(row));
    m_foundId = Current().id;
    m_foundAt = m_stamp;
    return true;
  }
  std::vector<Row> rows;
  Row edge = std::move(row);
  for (;;) {
    Fetch(Direction::Forward, &edge, rows);
    for (auto& r : rows) {
      if (key && !KeyMatches(r, *key)) return false;
      if (!Accept(r)) continue;
      PlaceOn(std::move(r));
      return true;
    }
    if (static_cast<int>(rows.size()) < kFetchBatch) return false;
    edge = std::move(rows.back());
  }
}

bool TableCursor::GotoKey() {
  if (m_state != CursorState::SetKey || m_keyKind != KeyKind::Search) EditKey();
  const auto key = KeyValues(m_keyBuffer[0], m_keyAssigned[0], true);
  SetState(CursorState::Browse);
  auto row = m_access->Seek(m_index, key, false, m_range);
  if (!row || !ScanAcceptedFrom(std::move(*row), &key)) return false;
  RecordChanged();
  return true;
}

void TableCursor::GotoNearest() {
  if (m_state != CursorState::SetKey || m_keyKind != KeyKind::Search) EditKey();
  const auto key = KeyValues(m_keyBuffer[0], m_keyAssigned[0], true);
  SetState(CursorState::Browse);
  auto row = m_access->Seek(m_index, key, true, m_range);
  if (row && ScanAcceptedFrom(std::move(*row), nullptr)) return RecordChanged();
  // Every key is smaller: on the last row, read alone as a found row is; a batch read back
  // from the end would mostly go unused, as a search is mostly followed by a write or
  // another search.
  LastBy(1);
}

bool TableCursor::FindKey(const std::vector<Value>& key) {
  SetKey();
  for (std::size_t i = 0; i < key.size() && i < m_index->fieldNos.size(); ++i) SetField(m_index->fieldNos[i], key[i]);
  const int saved = m_keyFieldCount;
  m_keyFieldCount = static_cast<int>(key.size());
  const bool found = GotoKey();
  m_keyFieldCount = saved;
  return found;
}

void TableCursor::FindNearest(const std::vector<Value>& key) {
  SetKey();
  for (std::size_t i = 0; i < key.size() && i < m_index->fieldNos.size(); ++i) SetField(m_index->fieldNos[i], key[i]);
  const int saved = m_keyFieldCount;
  m_keyFieldCount = static_cast<int>(key.size());
  GotoNearest();
  m_keyFieldCount = saved;
}

void TableCursor::ApplyRange() {
  if (m_state == CursorState::SetKey) SetState(CursorState::Browse);
  RequireActive();
  if (!m_index)
    throw DbError(DbErrorCode::IndexNotFound, TableText(m_access->Def().name) + ": kein Index für den Bereich");
  m_range.low = KeyValues(m_keyBuffer[1], m_keyAssigned[1], false);
  m_range.high = KeyValues(m_keyBuffer[2], m_keyAssigned[2], false);
  RowsChanged();
  Reread();
}

void TableCursor::SetRange(const std::vector<Value>& low, const std::vector<Value>& high) {
  SetRangeStart();
  for (std::size_t i = 0; i < low.size() && i < m_index->fieldNos.size(); ++i) SetField(m_index->fieldNos[i], low[i]);
  SetRangeEnd();
  for (std::size_t i = 0; i < high.size() && i < m_index->fieldNos.size(); ++i) SetField(m_index->fieldNos[i], high[i]);
  ApplyRange();
}

void TableCursor::CancelRange() {
  m_range = KeyRange();
  RowsChanged();
  if (Active()) Reread();
}

void TableCursor::SetOnFilterRecord(FilterFn filter) {
  m_filter = std::move(filter);
  RowsChanged();
  if (Active() && m_filtered) Reread();
}

void TableCursor::SetFiltered(bool filtered) {
  if (filtered == m_filtered) return;
  m_filtered = filtered;
  RowsChanged();
  if (!Active()) return;
  try {
    ApplyFilterText();
  } catch (...) {
    m_filtered = !filtered;
    throw;
  }
  Reread();
}

void TableCursor::SetFilter(std::string text) {
  std::string old = std::exchange(m_filterText, std::move(text));
  if (!Active()) return;
  try {
    ApplyFilterText();
  } catch (...) {
    m_filterText = std::move(old);
    throw;
  }
  RowsChanged();
  if (m_filtered) Reread();
}

void TableCursor::SetFilterCriteria(std::optional<FilterNode> criteria) {
  std::optional<FilterNode> old = std::exchange(m_criteria, std::move(criteria));
  if (!Active()) return;
  try {
    ApplyFilterText();
  } catch (...) {
    m_criteria = std::move(old);
    throw;
  }
  RowsChanged();
  if (m_filtered) Reread();
}

void TableCursor::ApplyFilterText() {
  if (!m_filtered || (m_filterText.empty() && !m_criteria)) return m_access->SetFilter(nullptr);
  std::optional<FilterNode> text;
  if (!m_filterText.empty()) text = ParseFilter(m_filterText, m_access->Def());
  const std::optional<FilterNode> node = FilterBoth(std::move(text), m_criteria);
  m_access->SetFilter(&*node);
}

void TableCursor::Edit() {
  RequireActive();
  if (m_state == CursorState::Edit || m_state == CursorState::Insert) return;
  CheckBrowseMode();
  if (!HasCurrent()) return Append();
  const Row& fetched = m_window[static_cast<std::size_t>(m_pos)];
  const RowId id = fetched.id;
  std::optional<Row> row;
  // The row a key search just found, or a walk fetched, is read again only where it may have
  // changed since: a write by key finds its record and edits it at once, and a loop that
  // writes the rows it walks to reads each once (one fetched with its keys alone is read
  // whole under the lock).
  Connection& conn = m_db->Conn();
  const bool unchanged = (id == m_foundId && conn.RowsStayAsRead(m_foundAt)) ||
                         (id != m_olderId && conn.RowsStayAsRead(m_stamp));
  if (unchanged && KeysAlone(fetched)) {
    // Edited as fetched, in part: a walk that sets a field or two of the rows it visits
    // reads no more of each.
    if (!m_access->LockRow(id)) throw RecordLockedError();
    m_bufferKnown = m_fieldsReadOf == id ? m_fieldsRead : KnownFields(fetched);
    m_bufferSet.assign(m_bufferKnown.size(), 0);
    m_bufferReads = 0;
    m_buffer = fetched;
    SetState(CursorState::Edit);
    RecordChanged();
    return;
  }
  WholeBuffer();
  const bool asRead = !KeysAlone(fetched) && unchanged;
  if (asRead) {
    if (!m_access->LockRow(id)) throw RecordLockedError();
    row = Current();
  } else if (!m_access->LockAndRead(id, row)) {
    throw RecordLockedError();
  }
  if (!row) {
    m_access->UnlockRow(id);
    throw DbError(DbErrorCode::RecordDeleted,
                  TableText(m_access->Def().name) + ": Datensatz wurde von einem anderen Benutzer gelöscht");
  }
  m_window[static_cast<std::size_t>(m_pos)] = *row;
  m_buffer = std::move(*row);
  SetState(CursorState::Edit);
  RecordChanged();  // read anew: another program may have changed it
}

bool TableCursor::EditAsFetched() {
  RequireActive();
  if (m_state == CursorState::Edit || m_state == CursorState::Insert) return m_editAsFetched;
  CheckBrowseMode();
  if (!HasCurrent() || m_window[static_cast<std::size_t>(m_pos)].version == 0 ||
      KeysAlone(m_window[static_cast<std::size_t>(m_pos)])) {
    Edit();
    return false;
  }
  m_buffer = Current();
  WholeBuffer();
  m_editAsFetched = true;
  SetState(CursorState::Edit);
  RecordChanged();
  return true;
}

DbError TableCursor::RecordLockedError() const {
  return DbError(DbErrorCode::RecordLocked,
                 TableText(m_access->Def().name) + ": Datensatz ist von einem anderen Benutzer gesperrt");
}

void TableCursor::Append() {
  CheckBrowseMode();
  m_buffer = Row();
  WholeBuffer();
  m_buffer.values = std::move(m_spareValues);
  m_spareValues = std::vector<Value>();
  m_buffer.values.assign(m_access->Def().fields.size(), Value());
  SetState(CursorState::Insert);
  if (m_onNewRecord) {
    // Default values of a new record: set quietly, then shown as one new record.
    m_notices.DisableControls();
    try {
      m_onNewRecord(*this);
    } catch (...) {
      m_notices.EnableControls();
      Cancel();
      throw;
    }
    m_notices.EnableControls();
  }
  RecordChanged();
}

// Rows have no physical place between others: both land where their key puts them.
void TableCursor::Insert() { Append(); }

void TableCursor::Post() {
  if (!PostIfUnchanged())
    throw DbError(DbErrorCode::UpdateConflict,
                  TableText(m_access->Def().name) + ": Datensatz wurde von einem anderen Benutzer geändert");
}

bool TableCursor::PostIfUnchanged() {
  RequireActive();
  if (m_state == CursorState::SetKey) SetState(CursorState::Browse);
  if (m_state != CursorState::Edit && m_state != CursorState::Insert) return true;
  if (m_beforePost) m_beforePost(*this);  // may raise: nothing is written, the buffer stays
  RowId id = m_buffer.id;
  // The window read before this write, when it is still what the table holds but for the
  // row written now.
  const bool windowCurrent = m_state == CursorState::Edit && HasCurrent() && WindowRow().id == id &&
                             m_db->Conn().WindowStamp() == m_stamp;
  std::optional<std::vector<std::size_t>> setInPart;  // the fields written of a row read in part
  if (m_state == CursorState::Edit && m_editAsFetched) {
    // The row as fetched, which is what is stored while its version stays.
    const bool asFetched = HasCurrent() && Current().id == id && Current().version == m_buffer.version;
    switch (m_access->UpdateIfUnchanged(id, m_buffer.version, m_buffer.values, asFetched ? &Current().values : nullptr)) {
      case TableAccess::GuardedWrite::Written: break;
      case TableAccess::GuardedWrite::Locked: throw RecordLockedError();
      case TableAccess::GuardedWrite::Changed:
        Cancel();
        return false;
    }
    m_editAsFetched = false;
  } else if (m_state == CursorState::Edit && !m_bufferKnown.empty()) {
    setInPart.emplace();
    for (std::size_t i = 0; i < m_bufferSet.size(); ++i)
      if (m_bufferSet[i]) setInPart->push_back(i);
    m_access->UpdateFields(id, m_buffer.values, *setInPart);
    m_access->UnlockRow(id);
  } else if (m_state == CursorState::Edit) {
    // The row as Edit read it under its lock: what is stored now.
    const bool asRead = HasCurrent() && Current().id == id;
    m_access->Update(id, m_buffer.values, asRead ? &Current().values : nullptr);
    m_access->UnlockRow(id);
  } else {
    id = m_access->Insert(m_buffer.values);
  }
  SetState(CursorState::Browse);
  auto row = setInPart ? WrittenInPart(id, *setInPart) : m_access->Written(id, m_buffer.values);
  if (!row) {
    m_buffer.id = id;
    row = std::move(m_buffer);
  }
  m_buffer = Row();
  const bool inPart = KeysAlone(*row);
  std::vector<char> known = inPart ? std::move(m_bufferKnown) : std::vector<char>();
  WholeBuffer();
  RowsChanged();
  if (windowCurrent && KeepsPlace(WindowRow(), *row)) ReplaceCurrent(std::move(*row));
  else PlaceOn(std::move(*row));
  if (inPart) {
    // What the row holds now of the fields known before the write.
    m_fieldsReadOf = id;
    m_fieldReads = 0;
    m_fieldsRead = std::move(known);
  }
  RecordChanged();
  return true;
}

// The row after a write of some of its fields: still with its keys alone, the fields set
// left to be read as stored (the driver may store them otherwise than set), unless the
// cursor needs them now: an index field moves the row, and a filter decides by every field.
std::optional<Row> TableCursor::WrittenInPart(RowId id, const std::vector<std::size_t>& set) {
  bool whole = m_filtered;
  if (m_index)
    for (const int no : m_index->fieldNos)
      whole = whole || std::binary_search(set.begin(), set.end(), static_cast<std::size_t>(no));
  if (whole)
    if (std::optional<Row> row = m_access->Read(id)) return row;
  for (const std::size_t i : set) {
    m_buffer.values[i].SetNull();
    m_bufferKnown[i] = 0;
  }
  m_buffer.id = id;
  return std::move(m_buffer);
}

// Whether the written row stands where the current one stood in the window: its index
// fields are as they were, and no filter can refuse it now.
bool TableCursor::KeepsPlace(const Row& before, const Row& after) const {
  if (m_filtered) return false;
  if (!m_index) return true;  // the table's natural order: by row id
  for (const int no : m_index->fieldNos) {
    const auto i = static_cast<std::size_t>(no);
    if (!(before.values[i] == after.values[i])) return false;
  }
  return true;
}

// The current row written by this cursor alone: the rows read around it stay as they are
// stored, and the window goes on from the write.
void TableCursor::ReplaceCurrent(Row row) {
  m_foundId = 0;
  if (row.id == m_olderId) m_olderId = 0;  // as stored now
  m_window[static_cast<std::size_t>(m_pos)] = std::move(row);
  m_stamp = m_db->Conn().WindowStamp();
  m_bof = m_eof = false;
}

void TableCursor::Cancel() {
  RequireActive();
  if (m_state == CursorState::Edit && !m_editAsFetched) m_access->UnlockRow(m_buffer.id);
  m_editAsFetched = false;
  const bool wasEditing = m_state == CursorState::Edit || m_state == CursorState::Insert;
  SetState(CursorState::Browse);
  m_buffer = Row();
  WholeBuffer();
  if (wasEditing) RecordChanged();
}

void TableCursor::Delete() {
  RequireActive();
  if (m_state == CursorState::Insert) return Cancel();
  if (m_state != CursorState::Browse) Cancel();
  if (!HasCurrent())
    throw DbError(DbErrorCode::InvalidState, TableText(m_access->Def().name) + ": kein Datensatz zum Löschen");
  const RowId id = Current().id;
  if (!m_access->LockRow(id)) throw RecordLockedError();
  try {
    m_access->Delete(id);
  } catch (...) {
    m_access->UnlockRow(id);
    throw;
  }
  m_access->UnlockRow(id);
  RowsChanged();
  PlaceAfterLoss();
  RecordChanged();
}

// The current row is gone: on to the row that follows its key, else the one before it.
void TableCursor::PlaceAfterLoss() {
  if (Move(Direction::Forward, kFetchBatch)) {
    m_bof = m_eof = false;
    return;
  }
  if (Move(Direction::Backward, kFetchBatch)) {
    m_bof = false;
    m_eof = true;
    return;
  }
  ClearPosition();
}

Bookmark TableCursor::GetBookmark() const {
  RequireActive();
  return HasCurrent() ? Bookmark{Current()} : Bookmark{};
}

void TableCursor::GotoBookmark(const Bookmark& bookmark) {
  CheckBrowseMode();
  auto row = bookmark.Valid() ? m_access->Read(bookmark.row.id) : std::nullopt;
  if (!row)
    throw DbError(DbErrorCode::RecordDeleted, TableText(m_access->Def().name) + ": Datensatz nicht gefunden");
  PlaceOn(std::move(*row));
  RecordChanged();
}

int TableCursor::CompareBookmarks(const Bookmark& a, const Bookmark& b) const {
  if (!a.Valid() || !b.Valid()) return a.Valid() == b.Valid() ? 0 : a.Valid() ? 1 : -1;
  if (m_index) {
    const TableDef& def = Def();
    for (const int no : m_index->fieldNos) {
      const auto i = static_cast<std::size_t>(no);
      int r = CompareValue(a.row.values[i], b.row.values[i], def.fields[i].type, m_index->caseInsensitive);
      if (m_index->descending) r = -r;
      if (r) return r;
    }
  }
  return (a.row.id > b.row.id) - (a.row.id < b.row.id);
}

void TableCursor::Refresh() {
  CheckBrowseMode();
  RowsChanged();
  if (!HasCurrent()) return First();
  if (auto row = m_access->Read(Current().id)) PlaceOn(std::move(*row));
  else PlaceAfterLoss();  // gone meanwhile, as after a delete
  RecordChanged();
}

void TableCursor::EmptyTable() {
  if (!Active()) return GetDatabase().EmptyTable(m_tableName);
  if (!m_exclusive)
    throw DbError(DbErrorCode::TableLocked, TableText(m_access->Def().name) + " ist nicht exklusiv geöffnet");
  Cancel();
  m_access->Empty();
  RowsChanged();
  ClearPosition();
  RecordChanged();
}

void TableCursor::RegenerateIndexes() {
  RequireActive();
  if (!m_exclusive)
    throw DbError(DbErrorCode::TableLocked, TableText(m_access->Def().name) + " ist nicht exklusiv geöffnet");
  CheckBrowseMode();
  m_access->RegenerateIndexes();
  if (HasCurrent()) PlaceOn(Current());
}

void TableCursor::RenameTable(std::string newName) {
  RequireInactive("Umbenennen");
  GetDatabase().RenameTable(m_tableName, newName);
  m_tableName = std::move(newName);
}

}  // namespace db
