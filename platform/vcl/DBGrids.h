// The data grid: a grid whose rows come from a row source (a data set seen as pages of
// texts around its current record) and whose columns are the source's fields. The current
// row is the source's record: clicks and keys move the record, and the grid shows a page
// around it again, keeping the record on the same screen row where it can. Titles may be
// buttons (OnTitleButtonClick with the field name); an indicator column marks the record.
// The row source lives above the class library (over the data layer's cursors).
#pragma once

#include <string>
#include <vector>

#include "vcl/Grids.h"

namespace vcl {

struct GridColumnInfo {
  std::string fieldName;
  std::string title;
  int width = 64;  // pixels
  TAlignment alignment = taLeftJustify;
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
};

class TCustomDBGrid : public TCustomGrid {
public:
  KV_CLASS(TCustomDBGrid)
  explicit TCustomDBGrid(TComponent* owner);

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

  TTitleButtonClickEvent& OnTitleButtonClick() { return m_onTitleButtonClick; }
  TCalcCellColorsEvent& OnCalcCellColors() { return m_onCalcCellColors; }

protected:
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  // Data rows that fit below the titles.
  int DataRowsShown() const;
  void Moved(int delta, int screenRow);

  TTitleButtonClickEvent m_onTitleButtonClick;
  TCalcCellColorsEvent m_onCalcCellColors;

private:
  void LoadPage() const;
  void FitCounts();

  GridRowSource* m_source = nullptr;
  std::vector<GridColumnInfo> m_columns;
  bool m_titleButtons = false;
  bool m_indicator = true;
  int m_screenRow = 0;
  mutable GridPage m_page;
  mutable bool m_pageStale = true;
  TGridColumn m_drawnColumn;  // handed to OnCalcCellColors for the cell being drawn
};

}  // namespace vcl
