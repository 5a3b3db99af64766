// TCustomGrid, TDrawGrid, TStringGrid: counts, current cell, layout and painting. The
// widget is in qt/QtGrids.cpp.
#include "vcl/Grids.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "vcl/Filer.h"

namespace vcl {

// Keeps a grid of columns and rows as counts, sizes, a current cell and a scroll origin, and works
// out cell geometry from these on demand. Size setters check their argument, store it and hand the
// change to the widget through Sync, which a SizeBatch can delay. The widget calls back into
// Paint, MouseDown and KeyDown; mouse and key moves meet in MoveCurrent, which clamps, asks
// SelectCell, stores the cell and scrolls. Layout walks place the fixed cells first and then
// continue from m_leftCol or m_topRow. The clamping relies on counts of at least 1 and on fewer
// fixed columns and rows than there are in total.
const EnumName kGridOptionNames[15] = {
    {goFixedVertLine, "goFixedVertLine"}, {goFixedHorzLine, "goFixedHorzLine"}, {goVertLine, "goVertLine"},
    {goHorzLine, "goHorzLine"},           {goRangeSelect, "goRangeSelect"},     {goDrawFocusSelected, "goDrawFocusSelected"},
    {goRowSizing, "goRowSizing"},         {goColSizing, "goColSizing"},         {goRowMoving, "goRowMoving"},
    {goColMoving, "goColMoving"},         {goEditing, "goEditing"},             {goTabs, "goTabs"},
    {goRowSelect, "goRowSelect"},         {goAlwaysShowEditor, "goAlwaysShowEditor"},
    {goThumbTracking, "goThumbTracking"},
};

const EnumName kGridDrawStateNames[3] = {{gdSelected, "gdSelected"}, {gdFocused, "gdFocused"}, {gdFixed, "gdFixed"}};

namespace {

constexpr std::uint16_t kGridVkTab = 0x09, kGridVkPrior = 0x21, kGridVkNext = 0x22, kGridVkEnd = 0x23,
                        kGridVkHome = 0x24, kGridVkLeft = 0x25, kGridVkUp = 0x26, kGridVkRight = 0x27,
                        kGridVkDown = 0x28;
// Zero-wide columns must not make a layout walk run through a huge count.
constexpr int kGridMaxLayoutSteps = 4096;

// Zero passes. The setters call this before they store anything, so a throw leaves the grid as it
// was.
void CheckNotNegative(int v, const char* what) {
  if (v < 0) throw EGridError(std::string("Ungültiger Wert für ") + what);
}

}  // namespace

// ---- TGridColumn ----

const TMetaClass& TGridColumn::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TGridColumn, TPersistent>("TGridColumn");
  return meta;
}

// ---- TCustomGrid ----

const TMetaClass& TCustomGrid::StaticClass() {
  using G = TCustomGrid;
  // Built once, on the first call. The defaults repeat the member initialisers in the header and,
  // for Color, what the constructor sets, so a default has to change in both places.
  static const TMetaClass meta = MetaClassOf<G, TWinControl>("TCustomGrid").Props({
      Prop("Color", &G::Color, &G::SetColor, Default{clWindow}),
      Prop("ColCount", &G::ColCount, &G::SetColCount, Default{5}),
      Prop("RowCount", &G::RowCount, &G::SetRowCount, Default{5}),
      Prop("FixedCols", &G::FixedCols, &G::SetFixedCols, Default{1}),
      Prop("FixedRows", &G::FixedRows, &G::SetFixedRows, Default{1}),
      Prop("DefaultColWidth", &G::DefaultColWidth, &G::SetDefaultColWidth, Default{64}),
      Prop("DefaultRowHeight", &G::DefaultRowHeight, &G::SetDefaultRowHeight, Default{24}),
      Prop("Options", &G::Options, &G::SetOptions,
           Default{TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect}}),
      Prop("FixedColor", &G::FixedColor, &G::SetFixedColor, Default{clBtnFace}),
      Prop("GridLineWidth", &G::GridLineWidth, &G::SetGridLineWidth, Default{1}),
      Prop("DefaultDrawing", &G::DefaultDrawing, &G::SetDefaultDrawing, Default{true}),
      Prop("ScrollBars", &G::ScrollBars, &G::SetScrollBars, Default{ssBoth}),
      Event("OnSelectCell", &G::m_onSelectCell, "TSelectCellEvent"),
      Event("OnTopLeftChanged", &G::m_onTopLeftChanged),
      Event("OnMouseUp", &G::m_onMouseUp, "TMouseEvent"),
      Event("OnMouseMove", &G::m_onMouseMove, "TMouseMoveEvent"),
  });
  return meta;
}

TCustomGrid::TCustomGrid(TComponent* owner) : TWinControl(owner), m_canvas(std::make_unique<TCanvas>()) {
  SetColor(clWindow);
  SetTabStop(true);
  SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid() {
  Destroying();
  DestroyHandle();  // the widget must not paint on a canvas that goes
}

// Brings the current cell and the scroll origin back into range after a count changed. This is a
// silent correction: neither SelectCell nor Click nor OnTopLeftChanged runs, even when the current
// cell moves.
void TCustomGrid::SizeChanged() {
  m_col = ClampedCol(m_col);
  m_row = ClampedRow(m_row);
  m_leftCol = ClampedCol(m_leftCol);
  m_topRow = ClampedRow(m_topRow);
  SyncSize();
}

// Inside a SizeBatch the change is only noted, and EndSizeBatch passes it on.
void TCustomGrid::SyncSize() {
  if (m_sizeBatches > 0) m_sizeSyncDue = true;
  else Sync(Aspect::Specific);
}

void TCustomGrid::EndSizeBatch() {
  // The short circuit matters: while an outer batch is still open, the exchange does not run and
  // the due flag survives. With two nested batches the inner end counts 2 to 1 and returns; the
  // outer end counts to 0, clears the flag and syncs once.
  if (--m_sizeBatches > 0 || !std::exchange(m_sizeSyncDue, false)) return;
  Sync(Aspect::Specific);
}

void TCustomGrid::SetColCount(int v) {
  CheckNotNegative(v, "ColCount");
  // A count of 0 becomes 1, because ClampedCol needs at least one valid index.
  v = std::max(v, 1);
  // Shrinking gives up fixed columns rather than failing, so that one scrollable column remains:
  // with 2 fixed columns, a count of 2 leaves 1 fixed, and a count of 1 leaves none.
  if (v <= m_fixedCols) m_fixedCols = v - 1;
  m_colCount = v;
  SizeChanged();
}

void TCustomGrid::SetRowCount(int v) {
  CheckNotNegative(v, "RowCount");
  // As for columns: at least one row, and below it at least one that is not fixed.
  v = std::max(v, 1);
  if (v <= m_fixedRows) m_fixedRows = v - 1;
  m_rowCount = v;
  SizeChanged();
}

void TCustomGrid::SetFixedCols(int v) {
  CheckNotNegative(v, "FixedCols");
  // Unlike SetColCount, this refuses instead of adjusting, so a caller raising both values must
  // set the count first.
  if (v >= m_colCount) throw EGridError("Die Anzahl fester Spalten muß kleiner sein als die der Spalten");
  m_fixedCols = v;
  SizeChanged();
}

void TCustomGrid::SetFixedRows(int v) {
  CheckNotNegative(v, "FixedRows");
  // The same order holds for rows: raise RowCount before FixedRows.
  if (v >= m_rowCount) throw EGridError("Die Anzahl fester Zeilen muß kleiner sein als die der Zeilen");
  m_fixedRows = v;
  SizeChanged();
}

void TCustomGrid::SetDefaultColWidth(int v) {
  CheckNotNegative(v, "DefaultColWidth");
  // Only columns without an entry of their own in m_colWidths follow the new default.
  m_defaultColWidth = v;
  SyncSize();
}

void TCustomGrid::SetDefaultRowHeight(int v) {
  CheckNotNegative(v, "DefaultRowHeight");
  m_defaultRowHeight = v;
  SyncSize();
}

// The index is not checked against the count; an index without an entry gets the default width.
int TCustomGrid::ColWidths(int col) const {
  auto it = m_colWidths.find(col);
  return it == m_colWidths.end() ? m_defaultColWidth : it->second;
}

void TCustomGrid::SetColWidths(int col, int width) {
  CheckNotNegative(col, "ColWidths");
  CheckNotNegative(width, "ColWidths");
  if (col >= m_colCount) throw EGridError("Spaltenindex außerhalb des gültigen Bereichs");
  // The entry is stored even when it equals the default, and from then on the column no longer
  // follows DefaultColWidth. Lowering ColCount does not remove it, so the width is back when the
  // count grows again.
  m_colWidths[col] = width;
  SyncSize();
}

int TCustomGrid::RowHeights(int row) const {
  auto it = m_rowHeights.find(row);
  return it == m_rowHeights.end() ? m_defaultRowHeight : it->second;
}

void TCustomGrid::SetRowHeights(int row, int height) {
  CheckNotNegative(row, "RowHeights");
  CheckNotNegative(height, "RowHeights");
  if (row >= m_rowCount) throw EGridError("Zeilenindex außerhalb des gültigen Bereichs");
  m_rowHeights[row] = height;
  SyncSize();
}

void TCustomGrid::SetOptions(TGridOptions v) {
  m_options = v;
  Sync(Aspect::Specific);
}

void TCustomGrid::SetFixedColor(TColor v) {
  m_fixedColor = v;
  // The colour changes no layout, so a repaint is enough and no Sync is needed.
  Invalidate();
}

void TCustomGrid::SetGridLineWidth(int v) {
  CheckNotNegative(v, "GridLineWidth");
  m_gridLineWidth = v;
  Sync(Aspect::Specific);
}

void TCustomGrid::SetScrollBars(TScrollStyle v) {
  m_scrollBars = v;
  Sync(Aspect::Specific);
}

// Limits an index to the scrollable columns: with 5 columns and 1 fixed, the range is 1 to 4. The
// std::min keeps the lower bound from passing the upper one, which std::clamp requires.
int TCustomGrid::ClampedCol(int v) const {
  int first = std::min(m_fixedCols, m_colCount - 1);
  return std::clamp(v, first, m_colCount - 1);
}

int TCustomGrid::ClampedRow(int v) const {
  int first = std::min(m_fixedRows, m_rowCount - 1);
  return std::clamp(v, first, m_rowCount - 1);
}

// Scrolls without touching the current cell, which may leave the view. The event fires only on a
// real change, after clamping and after the widget has been synced.
void TCustomGrid::SetLeftCol(int v) {
  v = ClampedCol(v);
  if (v == m_leftCol) return;
  m_leftCol = v;
  Sync(Aspect::Specific);
  m_onTopLeftChanged(this);
}

void TCustomGrid::SetTopRow(int v) {
  v = ClampedRow(v);
  if (v == m_topRow) return;
  m_topRow = v;
  Sync(Aspect::Specific);
  m_onTopLeftChanged(this);
}

int TCustomGrid::ColsFrom(int first, int width) const {
  int n = 0;
  for (int c = first, x = 0; c < m_colCount && n < kGridMaxLayoutSteps; ++c, ++n) {
    x += ColWidths(c) + m_gridLineWidth;
    if (x > width) break;
  }
  return n;
}

int TCustomGrid::RowsFrom(int first, int height) const {
  int n = 0;
  for (int r = first, y = 0; r < m_rowCount && n < kGridMaxLayoutSteps; ++r, ++n) {
    y += RowHeights(r) + m_gridLineWidth;
    if (y > height) break;
  }
  return n;
}

int TCustomGrid::VisibleColCount() const {
  int fixed = 0;
  // The fixed columns take their share of the client area first; what remains may be negative, and
  // then ColsFrom returns 0.
  for (int c = 0; c < m_fixedCols; ++c) fixed += ColWidths(c) + m_gridLineWidth;
  return ColsFrom(m_leftCol, ClientWidth() - fixed);
}

int TCustomGrid::VisibleRowCount() const {
  int fixed = 0;
  for (int r = 0; r < m_fixedRows; ++r) fixed += RowHeights(r) + m_gridLineWidth;
  return RowsFrom(m_topRow, ClientHeight() - fixed);
}

// The rectangle leaves out the grid line. With the default sizes and nothing scrolled, cell (1, 1)
// starts at 65, 25 behind the fixed column and row and ends at 129, 49. A partly visible cell gets
// its full size, beyond the client edge.
TRect TCustomGrid::CellRect(int col, int row) const {
  auto start = [this](int index, int fixed, int first, bool cols) -> std::optional<int> {
    int pos = 0;
    auto size = [&](int i) { return (cols ? ColWidths(i) : RowHeights(i)) + m_gridLineWidth; };
    for (int i = 0; i < fixed; ++i) {
      if (i == index) return pos;
      pos += size(i);
    }
    // Not fixed and before the first one shown: the cell is scrolled out on the left or at the
    // top.
    if (index < first) return std::nullopt;
    int limit = cols ? ClientWidth() : ClientHeight();
    // This loop has no check against the count; it relies on the index having been checked before
    // start is called.
    for (int i = first, steps = 0; steps < kGridMaxLayoutSteps && pos < limit; ++i, ++steps) {
      if (i == index) return pos;
      pos += size(i);
    }
    return std::nullopt;
  };
  if (col < 0 || row < 0 || col >= m_colCount || row >= m_rowCount) return {};
  auto x = start(col, m_fixedCols, m_leftCol, true);
  auto y = start(row, m_fixedRows, m_topRow, false);
  if (!x || !y) return {};
  return Rect(*x, *y, *x + ColWidths(col), *y + RowHeights(row));
}

// Walks the same layout as CellRect, but counts the grid line as part of the cell before it: with
// default sizes x = 64 is still column 0 and x = 65 is column m_leftCol. The outputs can be -1
// when the result is false, so use them only after a true result.
bool TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const {
  auto find = [this](int p, int fixed, int first, int count, bool cols) {
    int pos = 0;
    auto size = [&](int i) { return (cols ? ColWidths(i) : RowHeights(i)) + m_gridLineWidth; };
    for (int i = 0; i < fixed; ++i) {
      if (p < pos + size(i)) return i;
      pos += size(i);
    }
    for (int i = first, steps = 0; i < count && steps < kGridMaxLayoutSteps; ++i, ++steps) {
      if (p < pos + size(i)) return i;
      pos += size(i);
    }
    return -1;
  };
  if (x < 0 || y < 0) return false;
  col = find(x, m_fixedCols, m_leftCol, m_colCount, true);
  row = find(y, m_fixedRows, m_topRow, m_rowCount, false);
  return col >= 0 && row >= 0;
}

std::string TCustomGrid::CellText(int, int) const { return {}; }

void TCustomGrid::DefineProperties(TFiler& filer) {
  TWinControl::DefineProperties(filer);
  // The count and the fallback come in as references to members, so the reader and writer see
  // their values at the time they run, not those at definition. They also stay valid after this
  // lambda returns.
  auto define = [&filer](const char* name, std::map<int, int>& sizes, const int& count, const int& fallback) {
    filer.DefineProperty(
        name,
        [&sizes, &count](TReader& reader) {
          reader.ReadListBegin();
          for (int i = 0; !reader.EndOfList(); ++i) {
            int v = reader.ReadInteger();
            // Sizes are measured against the count at this moment, so the count must be read
            // before the list. They go straight into the map, without SyncSize.
            if (i < count && v >= 0) sizes[i] = v;  // more sizes than columns: dropped
          }
          reader.ReadListEnd();
        },
        [&sizes, &fallback](TWriter& writer) {
          // Up to the last one set: those after it read back as the default.
          writer.WriteListBegin();
          int last = sizes.empty() ? -1 : sizes.rbegin()->first;
          // Gaps are filled with the default: if only column 3 is set, to 100, the list is 64, 64,
          // 64, 100. Read back, those fillers become entries of their own.
          for (int i = 0; i <= last; ++i) {
            auto it = sizes.find(i);
            writer.WriteInteger(it == sizes.end() ? fallback : it->second);
          }
          writer.WriteListEnd();
        },
        !sizes.empty());
  };
  define("ColWidths", m_colWidths, m_colCount, m_defaultColWidth);
  define("RowHeights", m_rowHeights, m_rowCount, m_defaultRowHeight);
}

// Paints in two passes, first the cells and then the lines, so that the lines lie on top of
// whatever a cell's drawing left beyond its rectangle.
void TCustomGrid::Paint() {
  TCanvas& canvas = *m_canvas;
  bool focused = Focused();
  auto paintCell = [&](int c, int r) {
    TRect rect = CellRect(c, r);
    // CellRect answers with an empty rectangle for a cell that is not shown.
    if (rect.Width() <= 0 && rect.Height() <= 0) return;
    TGridDrawState state;
    bool fixed = c < m_fixedCols || r < m_fixedRows;
    if (fixed) state.Include(gdFixed);
    // With goRowSelect the whole row of the current cell counts as selected, but only the current
    // column can get gdFocused. Fixed cells get neither.
    bool current = r == m_row && (c == m_col || m_options.Contains(goRowSelect));
    if (!fixed && current) {
      state.Include(gdSelected);
      if (focused && c == m_col) state.Include(gdFocused);
    }
    // The canvas is shared by all cells, so font and brush are set anew for each one; otherwise
    // the highlight text colour would carry over to the next cell.
    canvas.Font()->Assign(*Font());
    canvas.Brush()->SetStyle(bsSolid);
    if (fixed) {
      canvas.Brush()->SetColor(m_fixedColor);
    } else if (state.Contains(gdSelected)) {
      canvas.Brush()->SetColor(clHighlight);
      canvas.Font()->SetColor(clHighlightText);
    } else {
      canvas.Brush()->SetColor(Color());
    }
    // Without default drawing the background is left alone, but brush and font are already set for
    // the drawing that follows.
    if (m_defaultDrawing) canvas.FillRect(rect);
    DrawCell(c, r, rect, state);
  };
  int cols = VisibleColCount() + 1, rows = VisibleRowCount() + 1;  // the partly shown one too
  std::vector<int> colList, rowList;
  for (int c = 0; c < m_fixedCols; ++c) colList.push_back(c);
  for (int c = m_leftCol; c < m_colCount && c < m_leftCol + cols; ++c) colList.push_back(c);
  for (int r = 0; r < m_fixedRows; ++r) rowList.push_back(r);
  for (int r = m_topRow; r < m_rowCount && r < m_topRow + rows; ++r) rowList.push_back(r);
  for (int r : rowList)
    for (int c : colList) paintCell(c, r);
  if (m_gridLineWidth <= 0) return;
  // The lines below and right of each cell.
  for (int r : rowList)
    for (int c : colList) {
      TRect rect = CellRect(c, r);
      if (rect.Width() <= 0 && rect.Height() <= 0) continue;
      bool fixed = c < m_fixedCols || r < m_fixedRows;
      bool vert = m_options.Contains(fixed ? goFixedVertLine : goVertLine);
      bool horz = m_options.Contains(fixed ? goFixedHorzLine : goHorzLine);
      canvas.Brush()->SetColor(fixed ? clBlack : clSilver);
      // Both strips reach past the cell by the line width, so the corner where they meet is filled
      // by either one.
      if (vert) canvas.FillRect(Rect(rect.Right, rect.Top, rect.Right + m_gridLineWidth, rect.Bottom + m_gridLineWidth));
      if (horz) canvas.FillRect(Rect(rect.Left, rect.Bottom, rect.Right + m_gridLineWidth, rect.Bottom + m_gridLineWidth));
    }
}

void TCustomGrid::DrawCell(int, int, const TRect&, TGridDrawState) {}

bool TCustomGrid::SelectCell(int col, int row) {
  // Starts as true, so a handler has to act only to refuse the move.
  bool can = true;
  m_onSelectCell(this, col, row, can);
  return can;
}

// Moves the current cell for the mouse, the keys, SetCol and SetRow. Clamping comes before the
// comparison, so an arrow key at the edge is no move and raises no events. The new cell is stored
// before scrolling and Click, so handlers called from there already see it. Click runs for
// keyboard moves too.
void TCustomGrid::MoveCurrent(int col, int row) {
  col = ClampedCol(col);
  row = ClampedRow(row);
  if (col == m_col && row == m_row) return;
  if (!SelectCell(col, row)) return;
  m_col = col;
  m_row = row;
  ScrollInView(col, row);
  Invalidate();
  Click();
}

// Sets the origin fields directly instead of using SetLeftCol and SetTopRow, so that a move in
// both directions causes one Sync and one OnTopLeftChanged.
void TCustomGrid::ScrollInView(int col, int row) {
  bool moved = false;
  if (col >= m_fixedCols) {
    if (col < m_leftCol) {
      m_leftCol = col;
      moved = true;
    } else {
      // In a client area too narrow for one whole column the count is 0, and without the minimum
      // of 1 the new origin would lie one past the wanted column.
      int visible = std::max(1, VisibleColCount());
      if (col >= m_leftCol + visible) {
        // Makes the wanted column the last of the visible ones: with 3 visible from column 1,
        // going to column 4 gives 4 - 3 + 1 = 2, so columns 2 to 4 are shown.
        m_leftCol = ClampedCol(col - visible + 1);
        moved = true;
      }
    }
  }
  if (row >= m_fixedRows) {
    if (row < m_topRow) {
      m_topRow = row;
      moved = true;
    } else {
      int visible = std::max(1, VisibleRowCount());
      if (row >= m_topRow + visible) {
        m_topRow = ClampedRow(row - visible + 1);
        moved = true;
      }
    }
  }
  if (!moved) return;
  Sync(Aspect::Specific);
  m_onTopLeftChanged(this);
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (CanFocus()) SetFocus();
  int c = 0, r = 0;
  // The test order matters, as c and r are filled by MouseToCell. Other buttons and fixed cells do
  // not move the current cell, but OnMouseDown still fires, after any move.
  if (button == mbLeft && MouseToCell(x, y, c, r) && c >= m_fixedCols && r >= m_fixedRows) MoveCurrent(c, r);
  m_onMouseDown(this, button, shift, x, y);
}

void TCustomGrid::DblClick() { m_onDblClick(this); }

void TCustomGrid::VerticalBar(int& min, int& max, int& page, int& value) const {
  min = m_fixedRows;
  // The largest value is the top row that shows the last page: 20 rows with 4 visible give 16, for
  // rows 16 to 19. When all rows fit, the outer std::max keeps the range from turning negative.
  max = std::max(m_fixedRows, m_rowCount - std::max(1, VisibleRowCount()));
  page = std::max(1, VisibleRowCount());
  value = m_topRow;
}

void TCustomGrid::KeyDown(std::uint16_t& key, TShiftState shift) {
  // The key is passed by reference, so the switch below acts on whatever the base class leaves in
  // it.
  TWinControl::KeyDown(key, shift);
  int page = std::max(1, VisibleRowCount());
  bool ctrl = shift.Contains(ssCtrl);
  switch (key) {
    case kGridVkLeft: return MoveCurrent(m_col - 1, m_row);
    case kGridVkRight: return MoveCurrent(m_col + 1, m_row);
    case kGridVkUp: return MoveCurrent(m_col, m_row - 1);
    case kGridVkDown: return MoveCurrent(m_col, m_row + 1);
    // Paging may aim far outside the rows; MoveCurrent clamps the target to the first scrollable
    // or the last row.
    case kGridVkPrior: return MoveCurrent(m_col, m_row - page);
    case kGridVkNext: return MoveCurrent(m_col, m_row + page);
    case kGridVkHome: return ctrl ? MoveCurrent(m_fixedCols, m_fixedRows) : MoveCurrent(m_fixedCols, m_row);
    case kGridVkEnd: return ctrl ? MoveCurrent(m_colCount - 1, m_rowCount - 1) : MoveCurrent(m_colCount - 1, m_row);
    case kGridVkTab:
      if (!m_options.Contains(goTabs)) return;
      if (shift.Contains(ssShift)) {
        if (m_col > m_fixedCols) return MoveCurrent(m_col - 1, m_row);
        // Wraps to the end of the row above. In the first scrollable row the clamping keeps the
        // row, so only the column changes.
        return MoveCurrent(m_colCount - 1, m_row - 1);
      }
      if (m_col < m_colCount - 1) return MoveCurrent(m_col + 1, m_row);
      // Wraps to the start of the next row. In a 5 by 5 grid with one fixed column, Tab on (4, 4)
      // asks for (1, 5) and lands on (1, 4).
      return MoveCurrent(m_fixedCols, m_row + 1);
    default: return;
  }
}

// ---- TDrawGrid ----

const TMetaClass& TDrawGrid::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TDrawGrid, TCustomGrid>("TDrawGrid").Props({
      Event("OnDrawCell", &TDrawGrid::m_onDrawCell, "TDrawCellEvent"),
  });
  return meta;
}

TDrawGrid::TDrawGrid(TComponent* owner) : TCustomGrid(owner) {}

// Paint has already set font and brush and, with default drawing, filled the background when the
// handler runs.
void TDrawGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  m_onDrawCell(this, col, row, rect, state);
}

// ---- TStringGrid ----

const TMetaClass& TStringGrid::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TStringGrid, TDrawGrid>("TStringGrid");
  return meta;
}

TStringGrid::TStringGrid(TComponent* owner) : TDrawGrid(owner) {}

// A cell that was never set reads as an empty string, and so does one outside the counts.
std::string TStringGrid::Cells(int col, int row) const {
  auto it = m_cells.find({col, row});
  return it == m_cells.end() ? std::string() : it->second;
}

void TStringGrid::SetCells(int col, int row, const std::string& text) {
  if (col < 0 || row < 0) throw EGridError("Gitterindex außerhalb des gültigen Bereichs");
  // Empty text removes the entry, so the map holds only cells with text and Cells gives the same
  // answer either way.
  if (text.empty()) {
    m_cells.erase({col, row});
  } else {
    m_cells[{col, row}] = text;
  }
  Invalidate();
}

void TStringGrid::ClearCells() {
  // Only the texts go; counts, sizes and the current cell stay.
  m_cells.clear();
  Invalidate();
}

void TStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  // The text is drawn before the handler runs, so OnDrawCell can paint over it. With default
  // drawing off, neither background nor text is drawn here.
  if (DefaultDrawing()) Canvas()->TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
  TDrawGrid::DrawCell(col, row, rect, state);
}

// ---- for the test driver ----

std::vector<std::string> ShownGridRows(const TCustomGrid& grid) {
  std::vector<int> rows;
  for (int r = 0; r < grid.FixedRows(); ++r) rows.push_back(r);
  int shown = grid.ShownRows();
  for (int r = grid.TopRow(); r < grid.RowCount() && r < grid.TopRow() + shown; ++r) rows.push_back(r);
  std::vector<std::string> out;
  for (int r : rows) {
    std::string line;
    for (int c = 0; c < grid.ColCount() && c < kGridMaxLayoutSteps; ++c) {
      // The separator goes before every cell but the first, so empty cells keep their place: "a",
      // empty and "c" give "a||c".
      if (c) line += '|';
      line += grid.CellText(c, r);
    }
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace vcl
