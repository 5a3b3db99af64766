// TCustomDBGrid: columns and a page of rows from its row source, moves of the record by
// mouse, keys and the vertical bar, title buttons, the cell-colour event, check box, memo
// and picture cells, and the cell editor.
#include "vcl/DBGrids.h"

#include <algorithm>

#include "base/AnsiCase.h"
#include "vcl/Picture.h"
#include "vcl/StdCtrls.h"

namespace vcl {

namespace {

// Shows a page of records around the row source's current one and lets the user move through, edit
// and check them. A move goes to the source first; Moved then notes the screen row wanted and
// marks the page stale, and LoadPage fetches it when it is next needed. Paint takes the real
// screen row back from the page, since the source may deliver fewer rows than asked for. Edits
// reach the source through SetCellText while m_posting is set, which keeps the resulting change
// notices from closing the editor. An open editor is closed with its text posted before the record
// moves, so that the text lands in the record it was typed for.
constexpr std::uint16_t kDbGridVkTab = 0x09, kDbGridVkReturn = 0x0D, kDbGridVkEscape = 0x1B, kDbGridVkSpace = 0x20,
                        kDbGridVkPrior = 0x21, kDbGridVkNext = 0x22, kDbGridVkEnd = 0x23, kDbGridVkHome = 0x24,
                        kDbGridVkLeft = 0x25, kDbGridVkUp = 0x26, kDbGridVkRight = 0x27, kDbGridVkDown = 0x28,
                        kDbGridVkF2 = 0x71;
constexpr int kIndicatorWidth = 11;
constexpr const char* kIndicatorMark = ">";
constexpr int kCheckBoxSize = 13;
constexpr int kMemoEditorRows = 4;  // a memo's editor reaches over this many rows

// The first of "checked;unchecked" (any case); without settings "Wahr" is checked.
bool IsCheckedText(const std::string& settings, const std::string& text) {
  // "Ja;Nein" makes "Ja" the checked word; without a semicolon the whole setting is that word.
  const std::string on = settings.empty() ? "Wahr" : settings.substr(0, settings.find(';'));
  return base::AnsiLowerCase(on) == base::AnsiLowerCase(text);
}

// The counterpart of IsCheckedText: "Ja;Nein" gives "Ja" when checked and "Nein" when not. A
// setting without a semicolon has no unchecked word, so unchecking writes an empty text.
std::string CheckText(const std::string& settings, bool checked) {
  const std::string all = settings.empty() ? "Wahr;Falsch" : settings;
  const std::size_t semi = all.find(';');
  if (checked) return all.substr(0, semi);
  return semi == std::string::npos ? std::string() : all.substr(semi + 1);
}

std::string FirstLineOf(const std::string& text) {
  const std::size_t end = text.find_first_of("\r\n");
  return end == std::string::npos ? text : text.substr(0, end);
}

}  // namespace

// The editors hand the keys that end or leave the edit to their grid.
class TInplaceEdit : public TEdit {
public:
  // No component owner is passed, because the grid's unique_ptr owns the editor and a second owner
  // would delete it again.
  explicit TInplaceEdit(TCustomDBGrid& grid) : TEdit(nullptr), m_grid(grid) {}
  void KeyDown(std::uint16_t& key, TShiftState shift) override {
    // The grid sees the key first; when it uses it, the edit's own key handling is skipped.
    if (m_grid.EditorKeyDown(key, shift)) return;
    TEdit::KeyDown(key, shift);
  }

private:
  TCustomDBGrid& m_grid;
};

class TInplaceMemo : public TMemo {
public:
  explicit TInplaceMemo(TCustomDBGrid& grid) : TMemo(nullptr), m_grid(grid) {}
  void KeyDown(std::uint16_t& key, TShiftState shift) override {
    if (m_grid.EditorKeyDown(key, shift)) return;
    TMemo::KeyDown(key, shift);
  }

private:
  TCustomDBGrid& m_grid;
};

const TMetaClass& TCustomDBGrid::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TCustomDBGrid, TCustomGrid>("TCustomDBGrid");
  return meta;
}

TCustomDBGrid::TCustomDBGrid(TComponent* owner) : TCustomGrid(owner) {
  // Set before FitCounts, which divides the client height by it.
  SetDefaultRowHeight(18);
  FitCounts();
}

TCustomDBGrid::~TCustomDBGrid() {
  Destroying();
  m_edit.reset();  // the editors are the grid's children: they go before its widget
  m_memo.reset();
}

void TCustomDBGrid::SetRowSource(GridRowSource* source) {
  // The open edit is dropped unposted while the old source is still set, so its text cannot end up
  // in the new one.
  DropEditor();
  m_source = source;
  m_screenRow = 0;
  m_barGuess = 0;
  LayoutChanged();
}

void TCustomDBGrid::DataChanged() {
  // If the post raises, the editor must still be there with the user's text, so a change notice
  // during the post leaves it open.
  if (!m_posting) DropEditor();
  // Marked ahead of BarChanged, so that a VerticalBar call from there loads the new page and does
  // not measure by the old one.
  m_pageStale = true;
  BarChanged();
  Invalidate();
}

void TCustomDBGrid::LayoutChanged() {
  if (!m_posting) DropEditor();  // a post changes the records' state: the editor stays
  // Holds VerticalBar back from ReadCount until the new layout has been painted once.
  m_painted = false;
  m_columns = m_source ? m_source->Columns() : std::vector<GridColumnInfo>{};
  // The source's columns arrive with their own kinds, so the kinds set by SetControlType are laid
  // over them again after each fetch.
  ApplyControlTypes();
  FitCounts();
  DataChanged();
}

void TCustomDBGrid::SetControlType(const std::string& fieldName, GridCellKind kind, const std::string& settings) {
  // The lower-cased name is the key, so a second call for the same field in another case replaces
  // the first.
  m_controlTypes[base::AnsiLowerCase(fieldName)] = ControlType{kind, settings};
  ApplyControlTypes();
  Invalidate();
}

void TCustomDBGrid::ClearControlTypes() {
  m_controlTypes.clear();
  // ApplyControlTypes overwrote the source's kinds in m_columns, so getting them back means
  // fetching the columns again.
  if (m_source) LayoutChanged();
}

void TCustomDBGrid::ApplyControlTypes() {
  for (GridColumnInfo& info : m_columns) {
    auto it = m_controlTypes.find(base::AnsiLowerCase(info.fieldName));
    if (it == m_controlTypes.end()) continue;
    info.kind = it->second.kind;
    info.controlSettings = it->second.settings;
  }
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
  // With the indicator shown, grid column 0 becomes -1 and gives null, and grid column 1 is field
  // 0. Callers must expect null also without the indicator, because FitCounts keeps one column
  // when there are no fields.
  const int index = col - (m_indicator ? 1 : 0);
  if (index < 0 || index >= static_cast<int>(m_columns.size())) return nullptr;
  return &m_columns[static_cast<std::size_t>(index)];
}

int TCustomDBGrid::DataRowsShown() const {
  const int line = GridLineWidth();
  const int below = ClientHeight() - RowHeights(0) - line;
  // Rows that fit whole below the title: a client height of 200 with 18-pixel rows and 1-pixel
  // lines gives (200 - 18 - 1) / 19 = 9. At least one is reported, so the page sums and clamps
  // built on it stay valid in a tiny grid.
  return std::max(1, below / std::max(1, DefaultRowHeight() + line));
}

void TCustomDBGrid::FitCounts() {
  const SizeBatch batch(*this);
  const int fixed = m_indicator ? 1 : 0;
  // One column stays beyond the fixed one even without fields: 2 in all with the indicator, 1
  // without.
  const int cols = std::max(fixed + static_cast<int>(m_columns.size()), fixed + 1);
  SetColCount(cols);
  SetFixedCols(fixed);
  if (m_indicator) SetColWidths(0, kIndicatorWidth);
  for (std::size_t i = 0; i < m_columns.size(); ++i) SetColWidths(fixed + static_cast<int>(i), m_columns[i].width);
  SetRowCount(1 + DataRowsShown());
  SetFixedRows(1);
  // A grid shrunk from 10 rows to 4 takes the current record from screen row 9 to 3. The page is
  // stale afterwards because the number of rows to ask for may have changed.
  m_screenRow = std::clamp(m_screenRow, 0, DataRowsShown() - 1);
  m_pageStale = true;
}

void TCustomDBGrid::LoadPage() const {
  if (!m_pageStale) return;
  // Cleared before the source is asked, so a call that comes back here while Page runs returns at
  // once. If Page raises, the page stays empty until it is marked stale again.
  m_pageStale = false;
  m_page = {};
  if (!m_source) return;
  const int shown = DataRowsShown();
  const int before = std::clamp(m_screenRow, 0, shown - 1);
  // The current record takes one row itself: with 9 rows shown and screen row 3, 3 records before
  // and 5 after are asked for.
  m_page = m_source->Page(before, shown - 1 - before);
}

std::string TCustomDBGrid::CellText(int col, int row) const {
  LoadPage();
  const bool indicator = m_indicator && col == 0;
  if (row == 0) {
    const GridColumnInfo* info = ColumnAt(col);
    // The corner above the indicator has no column and so stays empty.
    return info ? info->title : std::string();
  }
  const int index = row - 1;
  if (index < 0 || index >= static_cast<int>(m_page.rows.size())) return {};
  if (indicator) return index == m_page.current ? kIndicatorMark : "";
  const std::string* cell = PageCell(col, row);
  if (!cell) return {};
  const GridColumnInfo* info = ColumnAt(col);
  // A picture's value is raw bytes, not text; DrawCell fetches them through PageCell.
  if (info && info->kind == GridCellKind::Picture) return {};
  if (info && info->kind == GridCellKind::Memo) return FirstLineOf(*cell);
  return *cell;
}

// The pointer leads into m_page and holds until the page is loaded again, so use or copy the text
// before anything can change the data. Null means there is no such row or field, including a row
// with fewer cells than columns.
const std::string* TCustomDBGrid::PageCell(int col, int row) const {
  LoadPage();
  const int index = row - 1;
  const int at = col - (m_indicator ? 1 : 0);
  if (index < 0 || index >= static_cast<int>(m_page.rows.size()) || at < 0) return nullptr;
  const std::vector<std::string>& cells = m_page.rows[static_cast<std::size_t>(index)];
  return at < static_cast<int>(cells.size()) ? &cells[static_cast<std::size_t>(at)] : nullptr;
}

void TCustomDBGrid::Paint() {
  LoadPage();
  // Near the first record the source may have fewer rows to put before it than asked for; the row
  // the record really got becomes the basis of the next request.
  if (m_page.current >= 0) m_screenRow = m_page.current;
  // Done before the inherited paint, so that it draws the selection on the current record's row;
  // without a current record that is row 1.
  PlaceCurrent(std::max(Col(), FixedCols()), 1 + std::max(0, m_page.current));
  TCustomGrid::Paint();
  if (m_editing) PlaceEditor();
  m_painted = true;
}

void TCustomDBGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  TCanvas& canvas = *Canvas();
  const std::string text = CellText(col, row);
  const GridColumnInfo* info = ColumnAt(col);
  const bool fixed = state.Contains(gdFixed);
  if (!fixed && m_onCalcCellColors && info) {
    // Kept for the catch below; when the handler returns normally, its colours stay set for the
    // rest of this cell.
    const TColor brushBefore = canvas.Brush()->Color();
    TFont fontBefore;
    fontBefore.Assign(*canvas.Font());
    // One column object serves all cells, so it names this cell's field just for the length of the
    // call.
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
  if (!fixed && info && info->kind == GridCellKind::CheckBox) return DrawCheckBox(rect, *info, text);
  if (!fixed && info && info->kind == GridCellKind::Picture) {
    const std::string* bytes = PageCell(col, row);
    return DrawPicture(rect, *info, bytes ? *bytes : std::string());
  }
  int x = rect.Left + 2;
  if (!fixed && info && info->alignment != taLeftJustify) {
    const int w = canvas.TextWidth(text);
    // For a cell from 10 to 110 and a text 30 wide, right alignment starts at 110 - 30 - 2 = 78
    // and centring at 10 + 70 / 2 = 45.
    x = info->alignment == taRightJustify ? rect.Right - w - 2 : rect.Left + (rect.Width() - w) / 2;
  }
  canvas.TextRect(rect, x, rect.Top + 2, text);
}

void TCustomDBGrid::DrawCheckBox(const TRect& rect, const GridColumnInfo& info, const std::string& text) {
  TCanvas& canvas = *Canvas();
  canvas.FillRect(rect);
  // The box shrinks with a pixel to spare on each side: a cell 12 high gets a box of 10. Below 4
  // there is no room for a tick and the cell is left blank.
  const int size = std::min({kCheckBoxSize, rect.Width() - 2, rect.Height() - 2});
  if (size < 4) return;
  const int left = rect.Left + (rect.Width() - size) / 2, top = rect.Top + (rect.Height() - size) / 2;
  const TColor background = canvas.Brush()->Color();
  // The box is filled with the window colour even in a selected or coloured cell, and the cell's
  // brush is put back afterwards.
  canvas.Brush()->SetColor(clWindow);
  canvas.Pen()->SetColor(canvas.Font()->Color());
  canvas.Rectangle(left, top, left + size, top + size);
  canvas.Brush()->SetColor(background);
  if (!IsCheckedText(info.controlSettings, text)) return;
  // The tick: down from the left third, then up to the top right.
  canvas.MoveTo(left + 2, top + size / 2);
  // For a box of 13 at 0,0 the tick runs from 2,6 to 5,10 and on to 11,2.
  canvas.LineTo(left + size / 2 - 1, top + size - 3);
  canvas.LineTo(left + size - 2, top + 2);
}

void TCustomDBGrid::DrawPicture(const TRect& rect, const GridColumnInfo& info, const std::string& bytes) {
  TCanvas& canvas = *Canvas();
  canvas.FillRect(rect);
  if (bytes.empty()) return;
  std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  if (!DecodesAsImage(data)) return;  // no picture: the cell stays empty
  TBitmap picture;
  try {
    picture.SetBytes(std::move(data));
  } catch (const EInvalidGraphic&) {
    // Data that passed the check can still be refused here; the cell then stays blank and the
    // painting goes on.
    return;
  }
  // Just the start of the setting counts, in any case; with other settings the picture is drawn
  // unscaled from the cell's top left corner.
  const bool stretch = base::AnsiLowerCase(info.controlSettings).starts_with("stretch to fit");
  if (stretch) canvas.StretchDraw(rect, picture);
  else canvas.Draw(rect.Left, rect.Top, picture);
}

void TCustomDBGrid::Moved(int delta, int screenRow) {
  // Called after the source has moved, with the number of records it really moved. With 9 rows
  // shown, a step down from screen row 8 asks for 9 and is clamped to 8, so the rows scroll by one
  // instead.
  m_barGuess += delta;
  m_screenRow = std::clamp(screenRow, 0, DataRowsShown() - 1);
  DataChanged();
}

void TCustomDBGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  int c = 0, r = 0;
  // Found before the editor closes, since the post can change the layout the click was aimed at.
  const bool onCell = button == mbLeft && MouseToCell(x, y, c, r);
  if (m_editing) HideEditor(true);  // a failed post keeps the editor and raises here
  if (CanFocus()) SetFocus();
  if (onCell) {
    const GridColumnInfo* info = ColumnAt(c);
    if (r == 0) {
      if (m_titleButtons && info) m_onTitleButtonClick(this, info->fieldName);
    } else if (m_source) {
      LoadPage();
      const int index = r - 1;
      // Clicks on the blank rows below the last record move nothing.
      if (index < static_cast<int>(m_page.rows.size()) && m_page.current >= 0) {
        if (info) PlaceCurrent(c, Row());
        const int delta = index - m_page.current;
        // Rows of a page are consecutive records, so a click on index 5 with the current one at 2
        // moves by 3. Passing the clicked index as the screen row keeps that record under the
        // mouse.
        if (delta != 0) Moved(m_source->MoveBy(delta), index);
        Invalidate();
        Click();
        // The page may be stale after the move; both calls go through CanEditCol, which loads it,
        // and so work on the clicked record.
        if (info && info->kind == GridCellKind::CheckBox) ToggleCheck(c);
        else if (info && Options().Contains(goAlwaysShowEditor)) ShowEditor();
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
    case kDbGridVkF2: {
      // The key is cleared only when the editor opened; otherwise it stays available to the
      // caller.
      if (ShowEditor()) key = 0;
      return;
    }
    case kDbGridVkReturn: {
      if (!ctrl && Options().Contains(goEditing) && ShowEditor()) key = 0;
      return;
    }
    case kDbGridVkSpace: {
      const GridColumnInfo* info = ColumnAt(Col());
      if (info && info->kind == GridCellKind::CheckBox && ToggleCheck(Col())) key = 0;
      return;
    }
    default: break;
  }
  if (!m_source) return;
  switch (key) {
    case kDbGridVkUp: {
      // MoveBy tells how far it got: 0 at the first record, which leaves the screen row as it is.
      const int moved = m_source->MoveBy(-1);
      return Moved(moved, m_screenRow + moved);
    }
    case kDbGridVkDown: {
      const int moved = m_source->MoveBy(1);
      return Moved(moved, m_screenRow + moved);
    }
    // Paging keeps the screen row, so the records change while the marker stays in place.
    case kDbGridVkPrior: return Moved(m_source->MoveBy(-shown), m_screenRow);
    case kDbGridVkNext: return Moved(m_source->MoveBy(shown), m_screenRow);
    case kDbGridVkHome:
      if (!ctrl) return MoveCurrent(FixedCols(), Row());
      m_source->MoveToEdge(false);
      m_barGuess = 0;
      return Moved(0, 0);
    case kDbGridVkEnd:
      if (!ctrl) return MoveCurrent(ColCount() - 1, Row());
      m_source->MoveToEdge(true);
      // The guess is set outright, hence the delta of 0 below. A count of 50 gives 49; an unknown,
      // negative count gives 0.
      m_barGuess = std::max<std::int64_t>(0, m_source->Scroll().count - 1);
      return Moved(0, shown - 1);
    default: return;
  }
}

void TCustomDBGrid::KeyPress(char& key) {
  TWinControl::KeyPress(key);
  // The cast matters where char is signed: characters from 0x80 up would be negative there and
  // pass for control characters.
  if (m_editing || static_cast<unsigned char>(key) < 0x20 || !Options().Contains(goEditing)) return;
  const GridColumnInfo* info = ColumnAt(Col());
  if (!info || info->kind == GridCellKind::CheckBox) return;
  // A typed character opens the editor with that character as its text.
  if (!ShowEditor()) return;
  const std::string typed(1, key);
  // Cleared once copied, so that the character is not entered a second time.
  key = 0;
  if (m_memo && m_memo->Visible()) m_memo->Lines()->SetText(typed);
  else m_edit->SetText(typed);
  // Puts the caret behind the typed character, where the next one belongs.
  if (m_edit && m_edit->Visible()) m_edit->SetSelStart(1);
}

// ---- editing ----

bool TCustomDBGrid::CanEditCol(int col) const {
  const GridColumnInfo* info = ColumnAt(col);
  if (!info || info->readOnly || info->kind == GridCellKind::Picture) return false;
  if (!m_source || !m_source->CanEdit() || !Options().Contains(goEditing)) return false;
  // The callers rely on this too: after a true answer they use m_page.current without loading the
  // page themselves.
  LoadPage();
  return m_page.current >= 0;
}

bool TCustomDBGrid::ToggleCheck(int col) {
  const GridColumnInfo* info = ColumnAt(col);
  if (!info || !CanEditCol(col)) return false;
  const std::string* text = PageCell(col, 1 + m_page.current);
  // A missing cell counts as unchecked, so toggling it checks it.
  const bool checked = text && IsCheckedText(info->controlSettings, *text);
  m_posting = true;
  struct Reset {
    bool& flag;
    // A destructor clears the flag, so it is also cleared when SetCellText raises; left set, it
    // would keep later data changes from closing an editor.
    ~Reset() { flag = false; }
  } reset{m_posting};
  // The source counts fields without the indicator: grid column 3 is field 2 while it is shown.
  m_source->SetCellText(col - (m_indicator ? 1 : 0), CheckText(info->controlSettings, !checked));
  DataChanged();
  return true;
}

TWinControl* TCustomDBGrid::InplaceEditor() const {
  if (!m_editing) return nullptr;
  if (m_memo && m_memo->Visible()) return m_memo.get();
  return m_edit.get();
}

bool TCustomDBGrid::ShowEditor() {
  // An editor already open counts as success and keeps what has been typed.
  if (m_editing) return true;
  const int col = Col();
  const GridColumnInfo* info = ColumnAt(col);
  if (!info || info->kind == GridCellKind::CheckBox || !CanEditCol(col)) return false;
  const std::string* cell = PageCell(col, 1 + m_page.current);
  // A copy, because setting up the editor may lead to a reload that replaces the page.
  const std::string text = cell ? *cell : std::string();
  TWinControl* editor = nullptr;
  if (info->kind == GridCellKind::Memo) {
    if (!m_memo) m_memo = std::make_unique<TInplaceMemo>(*this);
    m_memo->SetParent(this);
    // Return then starts a new line in the memo; Ctrl+Return posts it, as EditorKeyDown decides.
    m_memo->SetWantReturns(true);
    m_memo->Lines()->SetText(text);
    editor = m_memo.get();
  } else {
    if (!m_edit) m_edit = std::make_unique<TInplaceEdit>(*this);
    m_edit->SetParent(this);
    m_edit->SetText(text);
    m_edit->SetSelStart(0);
    // The whole text is selected, so typing replaces it.
    m_edit->SetSelLength(static_cast<int>(text.size()));
    editor = m_edit.get();
  }
  // Set before PlaceEditor, because InplaceEditor answers null while it is false.
  m_editing = true;
  // The edited column is kept apart from Col(), so placing and posting stay with it if the current
  // cell changes.
  m_editCol = col;
  PlaceEditor();
  editor->Show();
  if (editor->CanFocus()) editor->SetFocus();
  return true;
}

void TCustomDBGrid::PlaceEditor() {
  TWinControl* editor = InplaceEditor();
  if (!editor) return;
  TRect r = CellRect(m_editCol, 1 + std::max(0, m_page.current));
  if (r.Width() <= 0 || r.Height() <= 0) return;
  int height = r.Height();
  // A memo in 18-pixel rows gets 72 pixels, but just 50 when it starts at 150 of 200. The maximum
  // below keeps it at least as high as its cell.
  if (editor == m_memo.get()) height = std::min(ClientHeight() - r.Top, height * kMemoEditorRows);
  editor->SetBounds(r.Left, r.Top, r.Width(), std::max(height, r.Height()));
}

void TCustomDBGrid::DropEditor() {
  if (!m_editing) return;
  // Cleared first, so that a call back into the grid while the editors hide finds no edit open.
  // The text is discarded; HideEditor posts it beforehand when it is wanted.
  m_editing = false;
  if (m_edit) m_edit->Hide();
  if (m_memo) m_memo->Hide();
}

void TCustomDBGrid::HideEditor(bool commit) {
  if (!m_editing) return;
  TWinControl* editor = InplaceEditor();
  if (commit && m_source) {
    std::string text = editor == m_memo.get() ? m_memo->Lines()->Text() : m_edit->Text();
    // The lines' text ends with a line break of its own; without removing it an untouched memo
    // would differ from its cell and be posted.
    if (editor == m_memo.get() && text.ends_with("\r\n")) text.resize(text.size() - 2);
    const std::string* before = PageCell(m_editCol, 1 + std::max(0, m_page.current));
    // An unchanged text is not written, so merely opening and closing the editor leaves the record
    // alone.
    if (!before || *before != text) {
      m_posting = true;
      struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
      } reset{m_posting};
      m_source->SetCellText(m_editCol - (m_indicator ? 1 : 0), text);  // raises: the editor stays
    }
  }
  // Asked before hiding, which can take the focus away; the grid takes it back only if the editor
  // had it.
  const bool hadFocus = editor && editor->Focused();
  DropEditor();
  if (hadFocus && CanFocus()) SetFocus();
  DataChanged();
}

bool TCustomDBGrid::EditorKeyDown(std::uint16_t& key, TShiftState shift) {
  const bool memo = m_memo && m_memo->Visible();
  const bool ctrl = shift.Contains(ssCtrl);
  switch (key) {
    case kDbGridVkEscape:
      key = 0;
      HideEditor(false);
      return true;
    case kDbGridVkReturn:
      if (memo && !ctrl) return false;  // a new line in the memo
      // Cleared before the post, so the key counts as used even when the post raises.
      key = 0;
      HideEditor(true);
      return true;
    case kDbGridVkTab: {
      key = 0;
      HideEditor(true);
      const int next = Col() + (shift.Contains(ssShift) ? -1 : 1);
      // At the last column Tab stays there and does not wrap to the next record.
      MoveCurrent(std::clamp(next, FixedCols(), ColCount() - 1), Row());
      return true;
    }
    case kDbGridVkUp:
    case kDbGridVkDown:
    case kDbGridVkPrior:
    case kDbGridVkNext: {
      if (memo && (key == kDbGridVkUp || key == kDbGridVkDown)) return false;  // lines of the memo
      // The key is a reference and is cleared, so the move needs its own copy. It runs after the
      // post; if that raises, the record does not change.
      std::uint16_t move = key;
      key = 0;
      HideEditor(true);
      KeyDown(move, shift);
      return true;
    }
    default: return false;
  }
}

// ---- the vertical bar ----

void TCustomDBGrid::VerticalBar(int& min, int& max, int& page, int& value) const {
  min = max = value = 0;
  page = std::max(1, DataRowsShown());
  if (!m_source) return;
  // The page the paint needs first: the source tells the edges from it instead of reading
  // them apart.
  LoadPage();
  GridScrollState s = m_source->Scroll();
  // Counting waits until the grid has been painted once; until then the three-step bar below
  // serves.
  if (s.countLater && m_painted) {
    m_source->ReadCount();
    s = m_source->Scroll();
  }
  if (s.count < 0) {
    // Not counted (or not yet): start, middle or end.
    max = 2;
    page = 1;
    value = s.at == GridScrollState::Start ? 0 : s.at == GridScrollState::End ? 2 : 1;
    return;
  }
  if (s.count == 0) return;
  const std::int64_t last = s.count - 1;
  std::int64_t at = s.position;
  if (at < 0 && s.at == GridScrollState::Start) at = 0;
  if (at < 0 && s.at == GridScrollState::End) at = last;
  if (at < 0) {
    // Away from both ends: where the moves took it, kept off the ends.
    const std::int64_t low = std::min<std::int64_t>(1, last);
    // With 100 records a guess of 150 becomes 98 and a guess of 0 becomes 1. With one record both
    // limits are 0.
    at = std::clamp<std::int64_t>(m_barGuess, low, std::max(low, last - 1));
  }
  // The shown position becomes the start from which Moved counts on.
  m_barGuess = at;
  // The bar works in int, so larger counts are cut to the int maximum and the value with them.
  max = static_cast<int>(std::min<std::int64_t>(last, 0x7fffffff));
  value = static_cast<int>(std::min<std::int64_t>(at, max));
}

void TCustomDBGrid::VerticalBarStep(int delta) {
  if (!m_source || delta == 0) return;
  if (m_editing) HideEditor(true);
  // A step of one moves one record; a larger delta means a page, whatever its size.
  if (delta == 1 || delta == -1) {
    const int moved = m_source->MoveBy(delta);
    return Moved(moved, m_screenRow + moved);
  }
  const int shown = DataRowsShown();
  Moved(m_source->MoveBy(delta > 0 ? shown : -shown), m_screenRow);
}

void TCustomDBGrid::VerticalBarReleased(int value) {
  if (!m_source) return;
  if (m_editing) HideEditor(true);
  const GridScrollState s = m_source->Scroll();
  if (s.count < 0) {
    // Without a count the value is on VerticalBar's scale of 0 to 2: the ends move to the first or
    // last record, the middle moves nothing.
    if (value <= 0) m_source->MoveToEdge(false);
    else if (value >= 2) m_source->MoveToEdge(true);
    else return;
    return Moved(0, value <= 0 ? 0 : DataRowsShown() - 1);
  }
  if (s.count == 0) return;
  m_source->MoveToPosition(value, s.count);
  m_barGuess = value;
  // Record 2 has just two records before it, so a screen row of 6 is lowered to 2.
  Moved(0, std::min<int>(m_screenRow, value));
}

}  // namespace vcl
