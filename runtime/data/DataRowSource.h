// The rows a data grid shows of a data file (its table or its SQL rows) or of a query
// component: pages of display texts read beside the record without moving it, the record
// as the grid's current row (moves go through the file, which tells its details, calculated
// fields and OnChangeRecord), bookmarks for a selection, the scroll range, and edits posted
// through the file. Columns are the file's visible display fields (label, width, format)
// or the fields named by SetFieldNames; calculated fields and those named by
// SetReadOnlyFields are shown but never edited.
#pragma once

#include "db/DataNotices.h"
#include "db/QueryCursor.h"
#include "db/TableCursor.h"
#include "db/Types.h"
#include "vcl/DBGrids.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kv {

class TDataFile;
class TKVQuery;
class RecordDataSet;

// A record of the source: the table's bookmark, or the row number of SQL rows.
struct RowMark {
  db::Bookmark table;
  int queryRow = -1;
  bool Valid() const { return table.Valid() || queryRow >= 0; }
};

using ScrollState = vcl::GridScrollState;

class DataRowSource : public vcl::GridRowSource {
public:
  explicit DataRowSource(TDataFile& file);
  explicit DataRowSource(TKVQuery& query);
  DataRowSource(const DataRowSource&) = delete;
  DataRowSource& operator=(const DataRowSource&) = delete;
  ~DataRowSource() override;

  // Called after every move, change or re-open of the records (the grid's DataChanged).
  void SetOnChanged(std::function<void()> changed) { m_onChanged = std::move(changed); }
  // Called when the records open or close, change state or their fields (the grid's
  // LayoutChanged); without one the change counts as a change of the records.
  void SetOnLayoutChanged(std::function<void()> changed) { m_onLayoutChanged = std::move(changed); }
  // Only these fields, in this order (names as the data set spells them, any case); empty:
  // the visible display fields. Unknown names raise "Feld '<name>' nicht gefunden".
  void SetFieldNames(std::vector<std::string> names);
  const std::vector<std::string>& FieldNames() const { return m_fieldNames; }
  // Columns of these fields (any case) take no editor, as calculated ones never do.
  void SetReadOnlyFields(std::vector<std::string> names);

  std::vector<vcl::GridColumnInfo> Columns() override;
  vcl::GridPage Page(int before, int after) override;
  // The records of the rows of the last page, in its order.
  const std::vector<RowMark>& PageMarks() const { return m_pageMarks; }
  int MoveBy(int delta) override;
  void MoveToEdge(bool last) override;

  // Null while the file or query is closed.
  RecordDataSet* Records() const;
  bool HasRecord() const;
  RowMark CurrentMark() const;
  // False when the record is gone (deleted meanwhile); the position then stays.
  bool GotoMark(const RowMark& mark);
  // In the order of the rows (the current index; SQL rows by number).
  int CompareMarks(const RowMark& a, const RowMark& b) const;
  bool SameMark(const RowMark& a, const RowMark& b) const;

  // The count is read by ReadCount, once after the records open, change state (a post),
  // lose a record or are read under another index, range or filter; until then it is left
  // for later. Whether the record is at an edge comes from the last page while no move came
  // since. After a move from elsewhere (not the grid's own) the record's place in the middle
  // is read by one count, as the grid cannot follow it.
  ScrollState Scroll() override;
  void ReadCount() override;
  // A thumb released at position of count: one read at that offset moves the record there.
  void MoveToPosition(std::int64_t position, std::int64_t count) override;

  // The display text of a field of the current record (empty when it has none or the
  // field is unknown).
  std::string FieldText(const std::string& fieldName) const;
  bool CanEdit() const override { return HasRecord(); }
  // Writes text into the field of the column (Columns' order) of the current record and
  // posts it through the file; a failure cancels the edit and raises.
  void SetCellText(int column, const std::string& text) override;

private:
  struct Column {
    std::string name;
    db::TFieldType type = db::ftUnknown;
    int value = 0;           // index in the row's values; calculated fields behind the rest
    bool calculated = false;
    std::string label, displayFormat;
    int displayWidth = 0;
  };
  void Listen();
  void Changed();
  std::vector<Column> BuildColumns() const;
  // What the columns were built from: a data file's display fields, or the records' own
  // fields in one open with their display formats. While it stays, every state change (an
  // edit and post of each record) finds them as they were.
  struct ColumnsKey {
    const TDataFile* file = nullptr;
    std::uint64_t displaySerial = 0;
    const void* records = nullptr;
    std::uint64_t structure = 0;
    std::vector<std::string> formats;
    bool operator==(const ColumnsKey&) const = default;
  };
  std::optional<ColumnsKey> DisplayColumnsKey() const;
  std::vector<std::string> Texts(const std::vector<db::Value>& row, const std::vector<db::Value>* calculated) const;
  std::vector<std::string> RowTexts(const std::vector<db::Value>& row) const;
  std::vector<std::string> CurrentTexts() const;
  db::TableCursor* Table() const;
  db::QueryCursor* Query() const;
  void AfterMove();
  bool HasCalculated() const;
  std::int64_t MiddlePlace(db::TableCursor& t, std::int64_t count);

  TDataFile* m_file = nullptr;
  TKVQuery* m_query = nullptr;
  std::vector<std::string> m_fieldNames;
  std::vector<std::string> m_readOnlyFields;  // lower case
  mutable std::vector<Column> m_columns;
  std::optional<ColumnsKey> m_builtKey;  // what the two below were built from
  std::vector<Column> m_builtColumns;
  std::vector<vcl::GridColumnInfo> m_builtInfos;
  std::vector<RowMark> m_pageMarks;
  std::optional<std::int64_t> m_count;  // the table's, until it may have changed
  std::uint64_t m_countSerial = 0;      // the cursor's change serial it was read under
  // Where the grid's own moves leave the record's place: Unknown after a move from
  // elsewhere, Reported once Scroll gave it, Known when the grid moved on from there.
  enum class Place { Unknown, Reported, Known };
  Place m_place = Place::Unknown;
  bool m_ownMove = false;               // the grid's move: its notices are no move from elsewhere
  struct ReadPlace {
    std::uint64_t serial = 0;
    std::int64_t rowId = 0, position = -1;
  } m_readPlace;                        // the last place read, while the rows and record stay
  bool m_edgesKnown = false;            // the last page told the two below, no move since
  bool m_pageAtStart = false, m_pageAtEnd = false;
  // The open table's records and state at the last state notice: an edit and its end need
  // no new layout.
  struct StateSeen {
    const RecordDataSet* records = nullptr;
    db::CursorState state = db::CursorState::Inactive;
  };
  static bool EditOrBrowse(db::CursorState state);
  StateSeen SeenState() const;
  StateSeen m_stateSeen;
  db::DataSource m_link;
  std::function<void()> m_onChanged;
  std::function<void()> m_onLayoutChanged;
};

}  // namespace kv
