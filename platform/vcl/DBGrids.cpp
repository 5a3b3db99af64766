// TCustomDBGrid: columns and a page of rows from its row source, moves of the record by
// mouse and keys, title buttons and the cell-colour event.
#include "vcl/DBGrids.h"

#include <algorithm>

namespace vcl {

namespace {

constexpr std::uint16_t kDbGridVkPrior = 0x21, kDbGridVkNext = 0x22, kDbGridVkEnd = 0x23, kDbGridVkHome = 0x24,
                        kDbGridVkLeft = 0x25, kDbGridVkUp = 0x26, kDbGridVkRight = 0x27, kDbGridVkDown = 0x28;
constexpr int kIndicatorWidth = 11;
constexpr const char* kIndicatorMark = ">";

}  // namespace

const TMetaClass& TCustomDBGrid::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TCustomDBGrid, TCustomGrid>("TCustomDBGrid");
  return meta;
}

TCustomDBGrid::TCustomDBGrid(TComponent* owner) : TCustomGrid(owner) {
  SetDefaultRowHeight(18);
  FitCounts();
}

void TCustomDBGrid::SetRowSource(GridRowSource* source) {
  m_source = source;
  m_screenRow = 0;
  LayoutChanged();
}

void TCustomDBGrid::DataChanged() {
  m_pageStale = true;
  Invalidate();
}

void TCustomDBGrid::LayoutChanged() {
  m_columns = m_source ? m_source->Columns() : std::vector<GridColumnInfo>{};
  FitCounts();
  DataChanged();
}

void TCustomDBGrid::SetIndicator(bool v) {
  m_indicator = v;
  FitCounts();
  Invalidate();
}

void TCustomDBGrid::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  TCustomGrid::SetBounds(left, top, width, height);
  FitCounts();
}

const GridColumnInfo* TCustomDBGrid::ColumnAt(int col) const {
  const int index = col - (m_indicator ? 1 : 0);
  if (index < 0 || index >= static_cast<int>(m_columns.size())) return nullptr;
  return &m_columns[static_cast<std::size_t>(index)];
}

int TCustomDBGrid::DataRowsShown() const {
  const int line = GridLineWidth();
  const int below = ClientHeight() - RowHeights(0) - line;
  return std::max(1, below / std::max(1, DefaultRowHeight() + line));
}

void TCustomDBGrid::FitCounts() {
  const int fixed = m_indicator ? 1 : 0;
  const int cols = std::max(fixed + static_cast<int>(m_columns.size()), fixed + 1);
  SetColCount(cols);
  SetFixedCols(fixed);
  if (m_indicator) SetColWidths(0, kIndicatorWidth);
  for (std::size_t i = 0; i < m_columns.size(); ++i) SetColWidths(fixed + static_cast<int>(i), m_columns[i].width);
  SetRowCount(1 + DataRowsShown());
  SetFixedRows(1);
  m_screenRow = std::clamp(m_screenRow, 0, DataRowsShown() - 1);
  m_pageStale = true;
}

void TCustomDBGrid::LoadPage() const {
  if (!m_pageStale) return;
  m_pageStale = false;
  m_page = {};
  if (!m_source) return;
  const int shown = DataRowsShown();
  const int before = std::clamp(m_screenRow, 0, shown - 1);
  m_page = m_source->Page(before, shown - 1 - before);
}

std::string TCustomDBGrid::CellText(int col, int row) const {
  LoadPage();
  const bool indicator = m_indicator && col == 0;
  if (row == 0) {
    const GridColumnInfo* info = ColumnAt(col);
    return info ? info->title : std::string();
  }
  const int index = row - 1;
  if (index < 0 || index >= static_cast<int>(m_page.rows.size())) return {};
  if (indicator) return index == m_page.current ? kIndicatorMark : "";
  const std::vector<std::string>& cells = m_page.rows[static_cast<std::size_t>(index)];
  const int at = col - (m_indicator ? 1 : 0);
  return at >= 0 && at < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(at)] : std::string();
}

void TCustomDBGrid::Paint() {
  LoadPage();
  if (m_page.current >= 0) m_screenRow = m_page.current;
  PlaceCurrent(std::max(Col(), FixedCols()), 1 + std::max(0, m_page.current));
  TCustomGrid::Paint();
}

void TCustomDBGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  TCanvas& canvas = *Canvas();
  const std::string text = CellText(col, row);
  const GridColumnInfo* info = ColumnAt(col);
  const bool fixed = state.Contains(gdFixed);
  if (!fixed && m_onCalcCellColors && info) {
    const TColor brushBefore = canvas.Brush()->Color();
    TFont fontBefore;
    fontBefore.Assign(*canvas.Font());
    m_drawnColumn.SetFieldName(info->fieldName);
    try {
      m_onCalcCellColors(this, &m_drawnColumn, state, state.Contains(gdSelected), canvas.Font(), canvas.Brush());
    } catch (...) {
      // The cell keeps the grid's colours; the fault is shown after the painting.
      canvas.Brush()->SetColor(brushBefore);
      canvas.Font()->Assign(fontBefore);
      KeepPaintFault(std::current_exception());
    }
  }
  int x = rect.Left + 2;
  if (!fixed && info && info->alignment != taLeftJustify) {
    const int w = canvas.TextWidth(text);
    x = info->alignment == taRightJustify ? rect.Right - w - 2 : rect.Left + (rect.Width() - w) / 2;
  }
  canvas.TextRect(rect, x, rect.Top + 2, text);
}

void TCustomDBGrid::Moved(int delta, int screenRow) {
  (void)delta;
  m_screenRow = std::clamp(screenRow, 0, DataRowsShown() - 1);
  DataChanged();
}

void TCustomDBGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (CanFocus()) SetFocus();
  int c = 0, r = 0;
  if (button == mbLeft && MouseToCell(x, y, c, r)) {
    const GridColumnInfo* info = ColumnAt(c);
    if (r == 0) {
      if (m_titleButtons && info) m_onTitleButtonClick(this, info->fieldName);
    } else if (m_source) {
      LoadPage();
      const int index = r - 1;
      if (index < static_cast<int>(m_page.rows.size()) && m_page.current >= 0) {
        if (info) PlaceCurrent(c, Row());
        const int delta = index - m_page.current;
        if (delta != 0) Moved(m_source->MoveBy(delta), index);
        Invalidate();
        Click();
      }
    }
  }
  m_onMouseDown(this, button, shift, x, y);
}

void TCustomDBGrid::KeyDown(std::uint16_t& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);  // the handlers first; the cell moves are the grid's own
  const int shown = DataRowsShown();
  const bool ctrl = shift.Contains(ssCtrl);
  switch (key) {
    case kDbGridVkLeft: return MoveCurrent(Col() - 1, Row());
    case kDbGridVkRight: return MoveCurrent(Col() + 1, Row());
    default: break;
  }
  if (!m_source) return;
  switch (key) {
    case kDbGridVkUp: {
      const int moved = m_source->MoveBy(-1);
      return Moved(moved, m_screenRow + moved);
    }
    case kDbGridVkDown: {
      const int moved = m_source->MoveBy(1);
      return Moved(moved, m_screenRow + moved);
    }
    case kDbGridVkPrior: return Moved(m_source->MoveBy(-shown), m_screenRow);
    case kDbGridVkNext: return Moved(m_source->MoveBy(shown), m_screenRow);
    case kDbGridVkHome:
      if (!ctrl) return MoveCurrent(FixedCols(), Row());
      m_source->MoveToEdge(false);
      return Moved(0, 0);
    case kDbGridVkEnd:
      if (!ctrl) return MoveCurrent(ColCount() - 1, Row());
      m_source->MoveToEdge(true);
      return Moved(0, shown - 1);
    default: return;
  }
}

}  // namespace vcl
