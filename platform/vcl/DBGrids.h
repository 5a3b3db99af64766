// The data grid: a grid whose rows come from a row source (a data set seen as pages of
// texts around its current record) and whose columns are the source's fields. The current
// row is the source's record: clicks and keys move the record, and the grid shows a page
// around it again, keeping the record on the same screen row where it can. Titles may be
// buttons (OnTitleButtonClick with the field name); an indicator column marks the record.
// With goEditing a cell editor over the record's cell posts its text through the source;
// check boxes turn over by a click or the space bar. A vertical bar shows where the record
// stands in the source (by its count, else start, middle or end); a thumb let go moves the
// record there by the source's MoveToPosition.
// The row source lives above the class library (over the data layer's cursors).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Grids.h"

namespace vcl {

// How a column's cells show: their text; a memo's first line (edited whole); a check box,
// checked where the text is the first of the two values of its settings ("Wahr;Falsch");
// a picture decoded from the cell's bytes, "Stretch To Fit" into the cell or else in its own
// size (bytes that are no picture: an empty cell).
enum class GridCellKind { Text, Memo, CheckBox, Picture };

struct GridColumnInfo {
  std::string fieldName;
  std::string title;
  int width = 64;  // pixels
  TAlignment alignment = taLeftJustify;
  GridCellKind kind = GridCellKind::Text;
  std::string controlSettings = {};  // CheckBox: "checked;unchecked"; Picture: "Stretch To Fit;Source Copy"
  bool readOnly = false;        // a calculated field: no editor
};

// Where the record stands for the scroll bar. count -1: not known without reading every
// row (a row-by-row filter, a query not read to its end), or not read yet (countLater: the
// source's ReadCount reads it); position -1: not known (a table's record away from both
// ends), at then tells start, middle or end.
struct GridScrollState {
  enum Where { Start, Middle, End };
  std::int64_t count = 0;
  std::int64_t position = -1;
  Where at = Start;
  bool countLater = false;
};

// Up to `before` rows before the record and `after` rows after it, each row the texts of
// the columns; current is the record's index in rows (-1: the source has no record).
struct GridPage {
  std::vector<std::vector<std::string>> rows;
  int current = -1;
};

class GridRowSource {
public:
  virtual ~GridRowSource() = default;
  virtual std::vector<GridColumnInfo> Columns() = 0;
  // Where rows before the record are fewer than asked (the table's start), a source gives
  // more rows after it, so that the page is full where the data allows.
  virtual GridPage Page(int before, int after) = 0;
  // Moves the record by delta rows (as far as it goes); returns how far it moved.
  virtual int MoveBy(int delta) = 0;
  // To the first or the last record.
  virtual void MoveToEdge(bool last) = 0;
  // The scroll bar's state; a source without one (count 0) shows no range. It reads no
  // count that costs a walk over the records: that waits for ReadCount. The grid asks it
  // after reading its page, so that the page may tell the edges.
  virtual GridScrollState Scroll() { return {}; }
  // Reads the count that Scroll left for later (countLater). The grid asks once its page
  // is painted, so that the first page never waits for it.
  virtual void ReadCount() {}
  // A thumb let go at position of count.
  virtual void MoveToPosition(std::int64_t position, std::int64_t count) {
    (void)position;
    (void)count;
  }
  // Writes the text into the column (Columns' order) of the record; raises when refused.
  // A source that only shows refuses every edit.
  virtual bool CanEdit() const { return false; }
  virtual void SetCellText(int column, const std::string& text) {
    (void)column;
    (void)text;
  }
};

class TInplaceEdit;
class TInplaceMemo;

class TCustomDBGrid : public TCustomGrid {
public:
  KV_CLASS(TCustomDBGrid)
  explicit TCustomDBGrid(TComponent* owner);
  ~TCustomDBGrid() override;

  // Not owned; null shows titles only. The source calls DataChanged after every move or
  // change of its data.
  GridRowSource* RowSource() const { return m_source; }
  void SetRowSource(GridRowSource* source);
  void DataChanged();
  // Columns from the source again (its fields or their display settings changed).
  void LayoutChanged();

  bool TitleButtons() const { return m_titleButtons; }
  void SetTitleButtons(bool v) { m_titleButtons = v; }
  bool Indicator() const { return m_indicator; }
  void SetIndicator(bool v);
  const std::vector<GridColumnInfo>& ColumnInfos() const { return m_columns; }
  // The column of a grid column number (the indicator has none).
  const GridColumnInfo* ColumnAt(int col) const;
  // The screen row (0 = first data row) that holds the record.
  int RecordScreenRow() const { return m_screenRow; }

  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  std::string CellText(int col, int row) const override;
  int ShownRows() const override {
    LoadPage();
    return static_cast<int>(m_page.rows.size());
  }
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(std::uint16_t& key, TShiftState shift) override;
  void KeyPress(char& key) override;

  TTitleButtonClickEvent& OnTitleButtonClick() { return m_onTitleButtonClick; }
  TCalcCellColorsEvent& OnCalcCellColors() { return m_onCalcCellColors; }

  // How a field's column shows (any case), over what the source gives, until cleared.
  void SetControlType(const std::string& fieldName, GridCellKind kind, const std::string& settings);
  void ClearControlTypes();

  // The cell editor (goEditing) over the record's current cell: F2, Enter or a typed
  // character opens it, with goAlwaysShowEditor a click too. Enter, Tab and the row keys
  // post its text through the source, Escape drops it; a move of the records from
  // elsewhere drops it too. HideEditor(true) raises, and stays open, when the post fails.
  bool EditorShown() const { return m_editing; }
  bool ShowEditor();
  void HideEditor(bool commit);
  // The editor's control while it is shown (an edit, for memo cells a memo), else null.
  TWinControl* InplaceEditor() const;

  // The vertical bar (the widget calls these): range, page and place of the record, and the
  // bar's moves: a step or page by its arrows or track, the thumb let go at a value.
  void VerticalBar(int& min, int& max, int& page, int& value) const override;
  void VerticalBarStep(int delta) override;
  void VerticalBarReleased(int value) override;
  bool VerticalBarTracks() const override { return false; }

protected:
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  // Data rows that fit below the titles.
  int DataRowsShown() const;
  void Moved(int delta, int screenRow);

  TTitleButtonClickEvent m_onTitleButtonClick;
  TCalcCellColorsEvent m_onCalcCellColors;

private:
  friend class TInplaceEdit;
  friend class TInplaceMemo;
  void LoadPage() const;
  void FitCounts();
  void ApplyControlTypes();
  bool CanEditCol(int col) const;
  // The cell's text as the page holds it (a memo whole, a picture's bytes).
  const std::string* PageCell(int col, int row) const;
  void DrawCheckBox(const TRect& rect, const GridColumnInfo& info, const std::string& text);
  void DrawPicture(const TRect& rect, const GridColumnInfo& info, const std::string& bytes);
  bool ToggleCheck(int col);
  // Keys typed into the editor: true when the grid took them.
  bool EditorKeyDown(std::uint16_t& key, TShiftState shift);
  void PlaceEditor();
  void DropEditor();

  GridRowSource* m_source = nullptr;
  std::vector<GridColumnInfo> m_columns;
  bool m_titleButtons = false;
  bool m_indicator = true;
  int m_screenRow = 0;
  mutable GridPage m_page;
  mutable bool m_pageStale = true;
  TGridColumn m_drawnColumn;  // handed to OnCalcCellColors for the cell being drawn
  struct ControlType {
    GridCellKind kind;
    std::string settings;
  };
  std::map<std::string, ControlType> m_controlTypes;  // by lower-case field name
  std::unique_ptr<TInplaceEdit> m_edit;
  std::unique_ptr<TInplaceMemo> m_memo;
  bool m_editing = false;
  bool m_posting = false;  // our own post's change must not drop the editor
  int m_editCol = -1;
  mutable std::int64_t m_barGuess = 0;  // the record's place where the source knows none
  bool m_painted = false;                // a page painted since the source or its layout came
};

}  // namespace vcl
