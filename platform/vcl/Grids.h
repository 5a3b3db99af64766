// Grids: TCustomGrid (columns and rows, fixed ones, the current cell, scrolling, painting
// cell by cell on its canvas), TDrawGrid (its OnDrawCell) and TStringGrid (cells of text).
// The widget is qt/QtGrids.cpp; it scrolls, paints and hands mouse and keys back here.
// Not here: row and column moving and sizing by the mouse, range selection.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vcl/Canvas.h"
#include "vcl/Controls.h"
#include "vcl/Exceptions.h"
#include "vcl/StdCtrls.h"

namespace vcl {

enum TGridOption {
  goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
  goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect,
  goAlwaysShowEditor, goThumbTracking,
};
using TGridOptions = TSet<TGridOption>;
extern const EnumName kGridOptionNames[15];
KV_ENUM_TYPE(TGridOption, kGridOptionNames);

enum TGridDrawStateFlag { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateFlag>;
extern const EnumName kGridDrawStateNames[3];
KV_ENUM_TYPE(TGridDrawStateFlag, kGridDrawStateNames);

// The column of a data grid whose cell is drawn; a text grid hands none.
class TGridColumn : public TPersistent {
public:
  KV_CLASS(TGridColumn)
  const std::string& FieldName() const { return m_fieldName; }
  void SetFieldName(const std::string& v) { m_fieldName = v; }

private:
  std::string m_fieldName;
};

using TDrawCellEvent = TEvent<TObject*, int, int, TRect, TGridDrawState>;
using TSelectCellEvent = TEvent<TObject*, int, int, bool&>;
// Sender, field, state, highlight, font, brush: the colours of one cell while it is drawn.
using TCalcCellColorsEvent = TEvent<TObject*, TGridColumn*, TGridDrawState, bool, TFont*, TBrush*>;
// Sender and the field name of the clicked column title.
using TTitleButtonClickEvent = TEvent<TObject*, std::string>;

class TCustomGrid : public TWinControl {
public:
  KV_CLASS(TCustomGrid)
  explicit TCustomGrid(TComponent* owner);
  ~TCustomGrid() override;

  int ColCount() const { return m_colCount; }
  void SetColCount(int v);
  int RowCount() const { return m_rowCount; }
  void SetRowCount(int v);
  int FixedCols() const { return m_fixedCols; }
  void SetFixedCols(int v);
  int FixedRows() const { return m_fixedRows; }
  void SetFixedRows(int v);
  int DefaultColWidth() const { return m_defaultColWidth; }
  void SetDefaultColWidth(int v);
  int DefaultRowHeight() const { return m_defaultRowHeight; }
  void SetDefaultRowHeight(int v);
  int ColWidths(int col) const;
  void SetColWidths(int col, int width);
  int RowHeights(int row) const;
  void SetRowHeights(int row, int height);
  TGridOptions Options() const { return m_options; }
  void SetOptions(TGridOptions v);
  TColor FixedColor() const { return m_fixedColor; }
  void SetFixedColor(TColor v);
  int GridLineWidth() const { return m_gridLineWidth; }
  void SetGridLineWidth(int v);
  bool DefaultDrawing() const { return m_defaultDrawing; }
  void SetDefaultDrawing(bool v) { m_defaultDrawing = v; }
  TScrollStyle ScrollBars() const { return m_scrollBars; }
  void SetScrollBars(TScrollStyle v);

  // The current cell; a move asks SelectCell first and keeps it in view.
  int Col() const { return m_col; }
  void SetCol(int v) { MoveCurrent(v, m_row); }
  int Row() const { return m_row; }
  void SetRow(int v) { MoveCurrent(m_col, v); }
  // The first scrollable column and row shown.
  int LeftCol() const { return m_leftCol; }
  void SetLeftCol(int v);
  int TopRow() const { return m_topRow; }
  void SetTopRow(int v);
  // Scrollable columns and rows that fit wholly into the client area.
  int VisibleColCount() const;
  int VisibleRowCount() const;

  TCanvas* Canvas() const { return m_canvas.get(); }
  // ColWidths and RowHeights as lists of numbers, when any differs from the default.
  void DefineProperties(TFiler& filer) override;
  // In client coordinates; empty for a cell not shown.
  TRect CellRect(int col, int row) const;
  // The cell under the point; false outside the cells.
  bool MouseToCell(int x, int y, int& col, int& row) const;
  // The text a cell shows (for the test driver and a data grid's row source).
  virtual std::string CellText(int col, int row) const;
  // The scrollable rows that show something, from TopRow on (the test driver's dump).
  virtual int ShownRows() const { return VisibleRowCount() > 0 ? VisibleRowCount() : 1; }

  // The widget calls these. Paint draws every cell shown and the lines between them.
  virtual void Paint();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void DblClick();
  void KeyDown(std::uint16_t& key, TShiftState shift) override;
  // A fault of a handler called while painting: kept for the widget, which shows it after
  // the paint (an error box must not open inside the toolkit's painting).
  std::exception_ptr TakePaintFault() { return std::exchange(m_paintFault, nullptr); }
  // The vertical bar: its range, page and value; a step (a line or a page by the arrows or
  // the track) and the thumb let go. A text grid's bar is its rows from TopRow; a data
  // grid's is where its record stands.
  virtual void VerticalBar(int& min, int& max, int& page, int& value) const;
  virtual void VerticalBarStep(int delta) { SetTopRow(m_topRow + delta); }
  virtual void VerticalBarReleased(int value) { SetTopRow(value); }
  // Whether the bar's value moves the rows while the thumb is dragged.
  virtual bool VerticalBarTracks() const { return true; }
  // The widget reads the bar again after painting when the rows changed without a move of
  // TopRow (a data grid's records).
  bool TakeBarChange() { return std::exchange(m_barChanged, false); }

  TNotifyEvent& OnDblClick() { return m_onDblClick; }
  TSelectCellEvent& OnSelectCell() { return m_onSelectCell; }
  TNotifyEvent& OnTopLeftChanged() { return m_onTopLeftChanged; }

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;
  // The default background and font of the cell, then the cell's own drawing.
  virtual void DrawCell(int col, int row, const TRect& rect, TGridDrawState state);
  virtual bool SelectCell(int col, int row);
  void MoveCurrent(int col, int row);
  // The current cell without asking SelectCell, scrolling or a click (a data grid's rows
  // follow its data set).
  void PlaceCurrent(int col, int row) {
    m_col = col;
    m_row = row;
  }
  void KeepPaintFault(std::exception_ptr e) {
    if (!m_paintFault) m_paintFault = std::move(e);
  }
  void BarChanged() { m_barChanged = true; }
  void SizeChanged();
  // Counts and widths set while one lives reach the widget once, when the last one goes
  // (a data grid sets a width per column).
  class SizeBatch {
  public:
    explicit SizeBatch(TCustomGrid& grid) : m_grid(grid) { ++grid.m_sizeBatches; }
    ~SizeBatch() { m_grid.EndSizeBatch(); }
    SizeBatch(const SizeBatch&) = delete;
    SizeBatch& operator=(const SizeBatch&) = delete;

  private:
    TCustomGrid& m_grid;
  };

  TSelectCellEvent m_onSelectCell;
  TNotifyEvent m_onTopLeftChanged;

private:
  int ClampedCol(int v) const;
  int ClampedRow(int v) const;
  void ScrollInView(int col, int row);
  int ColsFrom(int first, int width) const;  // scrollable columns that fit into width
  int RowsFrom(int first, int height) const;
  void SyncSize();
  void EndSizeBatch();

  std::unique_ptr<TCanvas> m_canvas;
  int m_colCount = 5, m_rowCount = 5, m_fixedCols = 1, m_fixedRows = 1;
  int m_defaultColWidth = 64, m_defaultRowHeight = 24;
  std::map<int, int> m_colWidths, m_rowHeights;  // only those set apart from the default
  TGridOptions m_options{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  TColor m_fixedColor = clBtnFace;
  int m_gridLineWidth = 1;
  bool m_defaultDrawing = true;
  TScrollStyle m_scrollBars = ssBoth;
  int m_col = 1, m_row = 1, m_leftCol = 1, m_topRow = 1;
  std::exception_ptr m_paintFault;
  bool m_barChanged = false;
  int m_sizeBatches = 0;
  bool m_sizeSyncDue = false;  // a size change inside a batch
};

class TDrawGrid : public TCustomGrid {
public:
  KV_CLASS(TDrawGrid)
  explicit TDrawGrid(TComponent* owner);
  TDrawCellEvent& OnDrawCell() { return m_onDrawCell; }

protected:
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  TDrawCellEvent m_onDrawCell;
};

class TStringGrid : public TDrawGrid {
public:
  KV_CLASS(TStringGrid)
  explicit TStringGrid(TComponent* owner);
  // Cells outside the counts are kept (they show once the counts grow); a negative
  // coordinate raises EGridError.
  std::string Cells(int col, int row) const;
  void SetCells(int col, int row, const std::string& text);
  // Every cell, the fixed ones too.
  void ClearCells();
  std::string CellText(int col, int row) const override { return Cells(col, row); }

protected:
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;

private:
  std::map<std::pair<int, int>, std::string> m_cells;  // only cells with text
};

class EGridError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The test driver's and the tests' way in: the fixed rows' texts, then those of the rows
// shown, each row's cells joined by "|".
std::vector<std::string> ShownGridRows(const TCustomGrid& grid);
// A user's click (or double click) on a cell's middle, through the widget.
void ClickGridCell(TCustomGrid& grid, int col, int row, bool doubleClick = false);

}  // namespace vcl
