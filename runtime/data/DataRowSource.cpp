// DataRowSource: pages, moves, marks, scroll range and edits of a data file's or a query
// component's rows for the data grid.
#include "data/DataRowSource.h"

#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "data/DataFile.h"
#include "data/FieldHelpers.h"
#include "data/MemDataSet.h"
#include "data/Query.h"

#include <algorithm>

namespace kv {

namespace {

// The grid's pixels for a display width in characters, as the default font's digit width.
constexpr int kRowSourceCharWidth = 7;
// Added once per column, after the digit widths: 10 characters give 10 * 7 + 4 = 74 pixels.
constexpr int kRowSourceCellPadding = 4;

// Decides the alignment alone: Columns sets these types flush right and everything else flush
// left.
bool IsNumericFieldType(db::TFieldType type) {
  switch (type) {
    case db::ftSmallint:
    case db::ftInteger:
    case db::ftWord:
    case db::ftFloat:
    case db::ftCurrency:
    case db::ftBCD:
    case db::ftAutoInc: return true;
    default: return false;
  }
}

// A field's display width when its visible-field line gives none.
int DefaultDisplayWidth(const db::FieldDef& def) {
  switch (def.type) {
    // A string field defined with size 0 still gets one character, so its column keeps a width.
    case db::ftString: return std::max(1, def.size);
    case db::ftSmallint: return 6;
    case db::ftInteger:
    case db::ftAutoInc: return 11;
    case db::ftWord: return 5;
    case db::ftFloat:
    case db::ftCurrency:
    case db::ftBCD: return 10;
    case db::ftBoolean: return 5;
    case db::ftDate:
    case db::ftTime: return 10;
    case db::ftDateTime: return 18;
    default: return 10;
  }
}

// The grid's moves: what they tell is no move from elsewhere, and the place the grid keeps
// stays right when it had one.
class OwnRowMove {
public:
  // Remembers the flag's earlier value rather than assuming false, because the guards nest:
  // MoveToPosition holds one while it calls MoveToEdge, and the inner guard's end must leave the
  // flag true for the outer one.
  explicit OwnRowMove(bool& flag) : m_flag(flag), m_was(flag) { flag = true; }
  ~OwnRowMove() { m_flag = m_was; }
  OwnRowMove(const OwnRowMove&) = delete;
  OwnRowMove& operator=(const OwnRowMove&) = delete;

private:
  bool& m_flag;
  bool m_was;
};

}  // namespace

// Exactly one of m_file and m_query is set for the object's whole life. The methods tell the two
// sources apart by testing m_file, and use m_query without a test when it is null.
DataRowSource::DataRowSource(TDataFile& file) : m_file(&file) { Listen(); }

DataRowSource::DataRowSource(TKVQuery& query) : m_query(&query) { Listen(); }

DataRowSource::~DataRowSource() = default;

// The handlers and the first m_stateSeen are in place before the link gets its data set, so a
// notice that comes while attaching already has something to compare with.
void DataRowSource::Listen() {
  m_link.OnDataChange = [this](int field) {
    m_edgesKnown = false;
    // A notice that names a field (0 or higher) leaves the record where it was; a negative number
    // without a grid move under way makes the place Unknown, so that Scroll reads it again.
    if (field < 0 && !m_ownMove) m_place = Place::Unknown;
    Changed();
  };
  m_link.OnStateChange = [this] {
    m_place = Place::Unknown;
    m_edgesKnown = false;
    // An edit of the open table's record and its post or cancel keep the rows and their
    // columns: the record's change comes as a data notice.
    const StateSeen now = SeenState();
    // Holds for Browse to Edit and back on the same records. Two notices in a row with the same
    // state do not pass, so Browse followed by Browse rebuilds the layout. SQL rows never pass, as
    // SeenState gives them null records.
    const bool editOnly = now.records != nullptr && now.records == m_stateSeen.records &&
                          EditOrBrowse(now.state) && EditOrBrowse(m_stateSeen.state) && now.state != m_stateSeen.state;
    m_stateSeen = now;
    if (editOnly) return Changed();
    m_columns.clear();  // the count goes by the cursor's change serial: a key search keeps it
    if (m_onLayoutChanged) m_onLayoutChanged();
    else Changed();
  };
  m_stateSeen = SeenState();
  m_link.SetDataSet(m_file ? &m_file->DataSourceOf() : &m_query->DataSourceOf());
}

bool DataRowSource::EditOrBrowse(db::CursorState state) {
  return state == db::CursorState::Browse || state == db::CursorState::Edit;
}

// Without an active table the result is the default one with null records, which Listen's edit
// test rejects. The pointer serves for comparison only and is not followed through m_stateSeen.
DataRowSource::StateSeen DataRowSource::SeenState() const {
  db::TableCursor* table = Table();
  if (!table) return {};
  return {Records(), table->State()};
}

void DataRowSource::Changed() {
  if (m_onChanged) m_onChanged();
}

RecordDataSet* DataRowSource::Records() const {
  return m_file ? m_file->DataSourceOf().Records() : m_query->DataSourceOf().Records();
}

// An inactive table counts as none. The methods that work on rows try Table first, then Query, and
// treat null from both as a closed source.
db::TableCursor* DataRowSource::Table() const {
  if (!m_file) return nullptr;
  db::TableCursor* t = m_file->Table();
  return t && t->Active() ? t : nullptr;
}

db::QueryCursor* DataRowSource::Query() const {
  // An active table takes precedence, so Table and Query are never both non-null.
  if (Table()) return nullptr;
  db::QueryCursor* q = m_file ? m_file->Query() : m_query->Query();
  return q && q->Active() ? q : nullptr;
}

// The names are lowered once here because Columns compares them with Lower(c.name). The built key
// must go: the read-only flags are part of m_builtInfos, but the key does not cover these names.
void DataRowSource::SetReadOnlyFields(std::vector<std::string> names) {
  for (std::string& name : names) name = Lower(name);
  m_readOnlyFields = std::move(names);
  m_builtKey.reset();
}

void DataRowSource::SetFieldNames(std::vector<std::string> names) {
  std::vector<std::string> before = std::move(m_fieldNames);
  m_fieldNames = std::move(names);
  m_columns.clear();
  m_builtKey.reset();
  try {
    // The result is dropped; the call is there to raise on an unknown name while the old list can
    // still be put back. With closed records it returns before looking at the names, so a wrong
    // one is raised at a later build.
    BuildColumns();
  } catch (...) {
    m_fieldNames = std::move(before);
    throw;
  }
}

// Collects the candidate columns first, from the display fields of a non-system file or else from
// the records' own fields, and then picks and orders them by m_fieldNames when names are set.
// Closed records give an empty list.
std::vector<DataRowSource::Column> DataRowSource::BuildColumns() const {
  std::vector<Column> out;
  RecordDataSet* records = Records();
  if (!records) return out;
  const int own = records->FieldCount();
  std::vector<Column> all;
  if (m_file && !m_file->IsSystemFile() && !m_file->DisplayFields().empty()) {
    for (const DisplayField& f : m_file->DisplayFields()) {
      Column c;
      c.name = f.name;
      c.type = f.type;
      c.calculated = f.calculated;
      c.value = f.definition;
      c.label = f.label.empty() ? f.name : f.label;
      c.displayFormat = f.displayFormat;
      c.displayWidth = f.displayWidth;
      // Invisible fields are left out only while no names are set: a field asked for by name is
      // found even when its display line hides it.
      if (!f.visible && m_fieldNames.empty()) continue;
      if (c.displayWidth <= 0) {
        db::FieldDef def{f.name, f.type, f.size};
        c.displayWidth = DefaultDisplayWidth(def);
      }
      all.push_back(std::move(c));
    }
  } else {
    for (int i = 0; i < own; ++i) {
      const db::FieldDef& def = records->FieldDefAt(i);
      Column c;
      c.name = def.name;
      c.type = def.type;
      c.value = i;
      c.label = def.name;
      c.displayFormat = records->DisplayFormatAt(i);
      c.displayWidth = DefaultDisplayWidth(def);
      all.push_back(std::move(c));
    }
  }
  if (m_fieldNames.empty()) return all;
  for (const std::string& name : m_fieldNames) {
    // Matching ignores case, and the output follows the order of the names, so a name listed twice
    // gives two columns.
    auto it = std::find_if(all.begin(), all.end(), [&](const Column& c) { return Lower(c.name) == Lower(name); });
    if (it == all.end()) throw RuntimeError("Feld '" + name + "' nicht gefunden");
    out.push_back(*it);
  }
  return out;
}

// The records' own fields carry display formats that change without a notice: their columns
// are kept while the formats are the same, and only where the records tell their structure.
std::optional<DataRowSource::ColumnsKey> DataRowSource::DisplayColumnsKey() const {
  RecordDataSet* records = Records();
  if (!records) return std::nullopt;
  ColumnsKey key;
  // Must stay the same test as in BuildColumns, since the key has to describe the source the
  // columns are really built from. For display fields the serial stands for all their settings, so
  // no formats are collected.
  if (m_file && !m_file->IsSystemFile() && !m_file->DisplayFields().empty()) {
    key.file = m_file;
    key.displaySerial = m_file->DisplaySerial();
    return key;
  }
  key.structure = records->StructureStamp();
  // A zero stamp means the structure cannot be recognised again; without a key Columns builds anew
  // on each call.
  if (key.structure == 0) return std::nullopt;
  key.records = records->Identity();
  const int count = records->FieldCount();
  key.formats.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) key.formats.push_back(records->DisplayFormatAt(i));
  return key;
}

std::vector<vcl::GridColumnInfo> DataRowSource::Columns() {
  std::optional<ColumnsKey> key = DisplayColumnsKey();
  // m_columns is set again on a hit too, because a state notice may have cleared it and Texts and
  // SetCellText go by its order.
  if (key && m_builtKey == key) {
    m_columns = m_builtColumns;
    return m_builtInfos;
  }
  // Dropped before the build, so that if BuildColumns raises, no key is left that vouches for
  // older columns.
  m_builtKey.reset();
  m_columns = BuildColumns();
  std::vector<vcl::GridColumnInfo> out;
  for (const Column& c : m_columns) {
    // The heading must fit as well as the values: display width 6 under a 12-character label gives
    // 12 characters, that is 12 * 7 + 4 = 88 pixels.
    const int chars = std::max<int>(c.displayWidth, static_cast<int>(c.label.size()));
    const bool readOnly = c.calculated || std::find(m_readOnlyFields.begin(), m_readOnlyFields.end(), Lower(c.name)) !=
                                              m_readOnlyFields.end();
    // Built whole rather than assigned member by member: GCC 12 at -O3 takes the assignment
    // into a default-made column's title for a read of uninitialised bytes.
    out.push_back(vcl::GridColumnInfo{c.name, c.label, chars * kRowSourceCharWidth + kRowSourceCellPadding,
                                      IsNumericFieldType(c.type) ? vcl::taRightJustify : vcl::taLeftJustify,
                                      c.type == db::ftMemo ? vcl::GridCellKind::Memo : vcl::GridCellKind::Text, {},
                                      readOnly});
  }
  if (key) {
    m_builtKey = std::move(key);
    m_builtColumns = m_columns;
    m_builtInfos = out;
  }
  return out;
}

bool DataRowSource::HasCalculated() const {
  return std::any_of(m_columns.begin(), m_columns.end(), [](const Column& c) { return c.calculated; });
}

// Gives exactly one text per entry of m_columns, in that order; a value that is out of range or
// not supplied becomes an empty text, so later columns do not shift.
std::vector<std::string> DataRowSource::Texts(const std::vector<db::Value>& row, const std::vector<db::Value>* calculated) const {
  std::vector<std::string> out;
  out.reserve(m_columns.size());
  const int own = static_cast<int>(row.size());
  for (const Column& c : m_columns) {
    const db::Value* v = nullptr;
    if (!c.calculated) {
      if (c.value >= 0 && c.value < own) v = &row[static_cast<std::size_t>(c.value)];
    } else if (calculated) {
      // Calculated values are numbered on behind the row's own: with 5 own fields, value 7 is
      // calculated[2].
      const int at = c.value - own;
      if (at >= 0 && at < static_cast<int>(calculated->size())) v = &(*calculated)[static_cast<std::size_t>(at)];
    }
    out.push_back(v ? DisplayTextOf(c.type, *v, c.displayFormat) : std::string());
  }
  return out;
}

// For rows beside the current one the file works out the calculated fields from the row's values.
// This is done only when a column shows one, as it would otherwise cost a calculation per row for
// nothing.
std::vector<std::string> DataRowSource::RowTexts(const std::vector<db::Value>& row) const {
  if (m_file && HasCalculated()) {
    const std::vector<db::Value> calculated = m_file->CalculateRow(row);
    return Texts(row, &calculated);
  }
  return Texts(row, nullptr);
}

std::vector<std::string> DataRowSource::CurrentTexts() const {
  RecordDataSet* records = Records();
  std::vector<db::Value> row;
  const int own = records ? records->FieldCount() : 0;
  row.reserve(static_cast<std::size_t>(own));
  for (int i = 0; i < own; ++i) row.push_back(records->Get(i));
  if (m_file && HasCalculated()) {
    std::vector<db::Value> calculated;
    // The current record's calculated values are taken as the file holds them, without another
    // CalculateRow.
    TMemDataSet& calc = m_file->CalculatedFields();
    for (int i = 0; i < calc.FieldCount(); ++i) calculated.push_back(calc.Field(i).Value());
    return Texts(row, &calculated);
  }
  return Texts(row, nullptr);
}

bool DataRowSource::HasRecord() const {
  if (db::TableCursor* t = Table()) return !t->IsEmpty();
  if (db::QueryCursor* q = Query()) return !q->IsEmpty();
  return false;
}

// Gives up to before + after rows around the current record plus the record itself, and fills
// m_pageMarks in step, so that PageMarks()[i] belongs to page.rows[i]. Without a record both stay
// empty.
vcl::GridPage DataRowSource::Page(int before, int after) {
  vcl::GridPage page;
  m_pageMarks.clear();
  if (m_columns.empty()) m_columns = BuildColumns();
  before = std::max(0, before);
  after = std::max(0, after);
  const int total = before + after;
  if (db::TableCursor* t = Table()) {
    if (t->IsEmpty()) return page;
    // Either side may give what the other lacks, so that the page is full where it can be:
    // the rows before, then those after and what lacked before, and more before only when
    // the end came first. At least one each way tells the edges.
    std::vector<db::Row> back = t->PageRows(db::Direction::Backward, std::max(1, before));
    // With before and after both 5 and only 2 rows ahead of the record, backShort is 3 and the
    // forward read asks for 8.
    const int backShort = before - std::min<int>(before, static_cast<int>(back.size()));
    std::vector<db::Row> fwd = t->PageRows(db::Direction::Forward, std::max(1, after + backShort));
    const int fwdShort = after - std::min<int>(after, static_cast<int>(fwd.size()));
    // Reading again pays only if the first backward read was filled; a short one has already
    // reached the start. With 5 rows back and 2 of 5 forward, it asks for 5 + 3 = 8.
    if (fwdShort > 0 && static_cast<int>(back.size()) >= std::max(1, before))
      back = t->PageRows(db::Direction::Backward, before + fwdShort);
    // A page asked for without neighbours leaves the edges unknown, and Scroll then reads them
    // itself.
    m_edgesKnown = total > 0;
    m_pageAtStart = back.empty();
    m_pageAtEnd = fwd.empty();
    int nb = std::min<int>(before, static_cast<int>(back.size()));
    int na = std::min<int>(after, static_cast<int>(fwd.size()));
    // Hands the unused places to the side that has rows left, forward first. With 5 and 5 wanted,
    // 2 back and 8 forward: nb = 2, na = 5, spare = 3, so na becomes 8 and the page holds 11 rows
    // with the record.
    const int spare = total - nb - na;
    na += std::min<int>(spare, static_cast<int>(fwd.size()) - na);
    nb += std::min<int>(total - nb - na, static_cast<int>(back.size()) - nb);
    // The backward rows start next to the record and run away from it, so they are added in
    // reverse. Each row's texts are made before the row is moved into its bookmark.
    for (int i = nb - 1; i >= 0; --i) {
      db::Row& row = back[static_cast<std::size_t>(i)];
      page.rows.push_back(RowTexts(row.values));
      m_pageMarks.push_back(RowMark{db::Bookmark{std::move(row)}, -1});
    }
    page.current = nb;
    page.rows.push_back(CurrentTexts());
    m_pageMarks.push_back(CurrentMark());
    for (int i = 0; i < na; ++i) {
      db::Row& row = fwd[static_cast<std::size_t>(i)];
      page.rows.push_back(RowTexts(row.values));
      m_pageMarks.push_back(RowMark{db::Bookmark{std::move(row)}, -1});
    }
    return page;
  }
  if (db::QueryCursor* q = Query()) {
    const int at = q->RecNo();
    if (at < 0) return page;
    int first = std::max(0, at - before);
    int last = at + after;
    // Short at the start: more after; short at the end: more before.
    if (at - before < 0) last += before - at;
    while (last > at && !q->RowAt(last)) --last;
    // last has been drawn in to the last existing row. For record 8 of rows 0 to 9 with 3 and 3
    // wanted, first is 5 and last 9; 4 is less than 6, so first becomes 3 and the page has its 7
    // rows.
    if (last - first < total) first = std::max(0, last - total);
    for (int i = first; i <= last; ++i) {
      if (i == at) {
        page.current = static_cast<int>(page.rows.size());
        page.rows.push_back(CurrentTexts());
      } else if (const std::vector<db::Value>* row = q->RowAt(i)) {
        page.rows.push_back(RowTexts(*row));
      } else {
        continue;
      }
      m_pageMarks.push_back(RowMark{{}, i});
    }
  }
  return page;
}

// Tells the file that its record changed, once per completed move or edit. A query component has
// no such step.
void DataRowSource::AfterMove() {
  if (m_file) m_file->RecordChanged();
}

// Returns the signed number of rows really moved, which is smaller than delta at an end: -3 from
// the second row gives -1.
int DataRowSource::MoveBy(int delta) {
  const OwnRowMove own(m_ownMove);
  // The grid can count on from a place Scroll has given it. An Unknown place stays Unknown, so
  // Scroll still reads it after this move.
  if (m_place == Place::Reported) m_place = Place::Known;
  int moved = 0;
  if (db::TableCursor* t = Table()) {
    if (t->IsEmpty() || delta == 0) return 0;
    t->DisableControls();
    try {
      // A step that runs into the end breaks off before it is counted: with delta 5 and 2 rows
      // left, the third Next sets Eof and moved stays 2.
      for (; moved != delta; moved += delta > 0 ? 1 : -1) {
        if (delta > 0) {
          t->Next();
          if (t->Eof()) break;
        } else {
          t->Prior();
          if (t->Bof()) break;
        }
      }
    } catch (...) {
      // DisableControls must be matched on this way out too, or the table's controls would stay
      // disabled after a failed step.
      t->EnableControls();
      throw;
    }
    t->EnableControls();
  } else if (db::QueryCursor* q = Query()) {
    const int at = q->RecNo();
    if (at < 0 || delta == 0) return 0;
    int target = std::max(0, at + delta);
    if (delta > 0)
      while (target > at && !q->RowAt(target)) --target;
    if (target == at) return 0;
    q->MoveTo(target);
    // Taken from the cursor rather than from target, so the grid is told where the record really
    // is.
    moved = q->RecNo() - at;
  } else {
    return 0;
  }
  if (moved != 0) AfterMove();
  return moved;
}

void DataRowSource::MoveToEdge(bool last) {
  const OwnRowMove own(m_ownMove);
  if (m_place == Place::Reported) m_place = Place::Known;
  if (db::TableCursor* t = Table()) {
    last ? t->Last() : t->First();
  } else if (db::QueryCursor* q = Query()) {
    last ? q->Last() : q->First();
  } else {
    return;
  }
  AfterMove();
}

RowMark DataRowSource::CurrentMark() const {
  RowMark mark;
  if (db::TableCursor* t = Table()) {
    if (!t->IsEmpty()) mark.table = t->GetBookmark();
  } else if (db::QueryCursor* q = Query()) {
    mark.queryRow = q->RecNo();
  }
  return mark;
}

// Sets no OwnRowMove, so a notice of this move counts as one from elsewhere and Scroll reads the
// place again.
bool DataRowSource::GotoMark(const RowMark& mark) {
  if (db::TableCursor* t = Table()) {
    if (!mark.table.Valid()) return false;
    try {
      t->GotoBookmark(mark.table);
    } catch (const db::DbError&) {
      return false;  // deleted meanwhile
    }
    if (t->IsEmpty() || t->CurrentRowId() != mark.table.row.id) return false;
  } else if (db::QueryCursor* q = Query()) {
    if (mark.queryRow < 0 || !q->RowAt(mark.queryRow)) return false;
    q->MoveTo(mark.queryRow);
  } else {
    return false;
  }
  AfterMove();
  return true;
}

int DataRowSource::CompareMarks(const RowMark& a, const RowMark& b) const {
  if (db::TableCursor* t = Table()) return t->CompareBookmarks(a.table, b.table);
  return a.queryRow < b.queryRow ? -1 : a.queryRow > b.queryRow ? 1 : 0;
}

bool DataRowSource::SameMark(const RowMark& a, const RowMark& b) const {
  // As soon as either mark has a table bookmark, the row ids decide; the values kept in the
  // bookmarks are not compared.
  if (a.table.Valid() || b.table.Valid()) return a.table.row.id == b.table.row.id;
  return a.queryRow == b.queryRow;
}

// Does nothing while the kept count still matches the cursor's change serial. Tables filtered row
// by row are not counted at all, and Scroll reports -1 for them.
void DataRowSource::ReadCount() {
  db::TableCursor* t = Table();
  if (!t || t->IsEmpty() || t->FiltersRowByRow()) return;
  if (m_count && m_countSerial == t->ChangeSerial()) return;
  m_count = t->RecordCount();
  m_countSerial = t->ChangeSerial();
}

// One count up to the record, kept while neither the rows nor the record change; off the
// ends, as the record is at neither.
std::int64_t DataRowSource::MiddlePlace(db::TableCursor& t, std::int64_t count) {
  const std::int64_t id = t.CurrentRowId();
  if (m_readPlace.serial != t.ChangeSerial() || m_readPlace.rowId != id) {
    const std::optional<std::int64_t> at = t.RecordPosition();
    m_readPlace = ReadPlace{t.ChangeSerial(), id, at ? *at : -1};
  }
  // Below 3 rows there is no middle, and the clamp's upper bound would fall under its lower one.
  // With 100 rows the result stays within 1 to 98. An unreadable place is kept as -1 and is not
  // tried again for the same record and serial.
  if (m_readPlace.position < 0 || count < 3) return -1;
  return std::clamp<std::int64_t>(m_readPlace.position, 1, count - 2);
}

ScrollState DataRowSource::Scroll() {
  ScrollState s;
  if (db::TableCursor* t = Table()) {
    if (t->IsEmpty()) return s;
    if (t->FiltersRowByRow()) {
      s.count = -1;
    } else if (m_count && m_countSerial == t->ChangeSerial()) {
      s.count = *m_count;
    } else {
      s.count = -1;
      // Distinguishes a count that ReadCount can still supply from the -1 of a row-by-row filter,
      // which stays.
      s.countLater = true;
    }
    // Without a fresh page, one row is read each way; an empty answer means the record is at that
    // edge.
    const bool first = m_edgesKnown ? m_pageAtStart : t->PageRows(db::Direction::Backward, 1).empty();
    const bool last = m_edgesKnown ? m_pageAtEnd : t->PageRows(db::Direction::Forward, 1).empty();
    s.at = first ? ScrollState::Start : last ? ScrollState::End : ScrollState::Middle;
    if (s.count <= 0) return s;
    if (first) s.position = 0;
    else if (last) s.position = s.count - 1;
    else if (m_place != Place::Known) s.position = MiddlePlace(*t, s.count);
    // Reported is set only when a position was really given. Until the grid moves on, further
    // calls still go through MiddlePlace, as only Known skips it.
    if (s.position >= 0 && m_place == Place::Unknown) m_place = Place::Reported;
    return s;
  }
  if (db::QueryCursor* q = Query()) {
    if (q->IsEmpty()) return s;
    s.position = q->RecNo();
    s.count = q->AllRead() ? q->RecordCount() : -1;
    const bool last = !q->RowAt(q->RecNo() + 1);
    // Asked a second time because looking for the next row may have read the last of the rows,
    // which makes the count available only now.
    if (s.count < 0 && q->AllRead()) s.count = q->RecordCount();
    s.at = s.position == 0 ? ScrollState::Start : last ? ScrollState::End : ScrollState::Middle;
  }
  return s;
}

void DataRowSource::MoveToPosition(std::int64_t position, std::int64_t count) {
  if (count <= 0) return;
  const OwnRowMove own(m_ownMove);
  m_place = Place::Known;  // the grid puts its thumb where it let it go
  position = std::clamp<std::int64_t>(position, 0, count - 1);
  if (db::TableCursor* t = Table()) {
    // Both ends go through First and Last rather than an offset: with count 200, position 0 and
    // position 199 never reach RowAtPosition.
    if (position == 0) return MoveToEdge(false);
    if (position >= count - 1) return MoveToEdge(true);
    std::optional<db::Row> row = t->RowAtPosition(position);
    if (!row) return MoveToEdge(true);  // fewer rows than counted: deleted meanwhile
    t->GotoBookmark(db::Bookmark{std::move(*row)});
    AfterMove();
  } else if (db::QueryCursor* q = Query()) {
    q->MoveTo(static_cast<int>(position));
    AfterMove();
  }
}

// Looks among the columns first, so calculated fields and display-line formats apply; a field
// without a column is then read from the records with their own format.
std::string DataRowSource::FieldText(const std::string& fieldName) const {
  if (fieldName.empty() || !HasRecord()) return {};
  if (m_columns.empty()) m_columns = BuildColumns();
  const std::vector<std::string> texts = CurrentTexts();
  for (std::size_t i = 0; i < m_columns.size(); ++i)
    if (Lower(m_columns[i].name) == Lower(fieldName)) return texts[i];
  RecordDataSet* records = Records();
  const int no = records ? records->FindField(fieldName) : -1;
  if (no < 0) return {};
  return DisplayTextOf(records->FieldDefAt(no).type, records->Get(no), records->DisplayFormatAt(no));
}

void DataRowSource::SetCellText(int column, const std::string& text) {
  if (m_columns.empty()) m_columns = BuildColumns();
  if (column < 0 || column >= static_cast<int>(m_columns.size())) return;
  // A copy: Edit and Post change the state, which builds the columns anew.
  const Column c = m_columns[static_cast<std::size_t>(column)];
  if (c.calculated) return;
  RecordDataSet* records = Records();
  if (!records || !HasRecord()) return;
  const db::FieldDef def = records->FieldDefAt(c.value);
  // Converted before Edit, so a text that raises here leaves the record out of edit state.
  const db::Value value = ValueFromText(def, text);
  // An edit that was already open belongs to the caller: the value is set in it, but it is neither
  // posted nor, on failure, cancelled here.
  const bool wasEditing = records->Modifying();
  if (!wasEditing) records->Edit();
  try {
    records->Set(c.value, value);
    if (!wasEditing) records->Post();
  } catch (...) {
    // Modifying is asked again because the failure may have come after the edit had ended.
    if (!wasEditing && records->Modifying()) records->Cancel();
    throw;
  }
  AfterMove();
}

}  // namespace kv
