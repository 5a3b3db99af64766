// TDBBrowser: its properties, the binding to a data file, the selection commands and the
// cell being drawn; ListBrowsers for the finder.
#include "data/DBBrowser.h"

#include "base/AnsiCase.h"
#include "core/Finder.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/FieldDisplay.h"
#include "data/Query.h"
#include "data/TableForm.h"
#include "data/VariableServices.h"
#include "data/MemDataSet.h"
#include "vcl/Dialogs.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/LaterCalls.h"

#include <algorithm>

namespace kv {

using namespace vcl;

namespace {

// Writes the flag into every variable field of that name; where there is none, nothing happens.
void SetBrowserFlag(std::string_view name, bool value) {
  for (TMemField* f : VariableFields(name)) f->SetValue(db::Value::Bool(value));
}

// Folds both kinds of mark into one number for the key set. Query rows go below zero, row 0 to -1
// and row 4 to -5, so that they stay apart from row ids counted from zero up.
std::int64_t MarkKey(const RowMark& mark) { return mark.table.Valid() ? mark.table.row.id : -1 - mark.queryRow; }

bool ShowsFormatOf(db::TFieldType type) {
  switch (type) {
    case db::ftSmallint:
    case db::ftInteger:
    case db::ftWord:
    case db::ftFloat:
    case db::ftCurrency:
    case db::ftBCD:
    case db::ftAutoInc:
    case db::ftDate:
    case db::ftTime:
    case db::ftDateTime: return true;
    default: return false;
  }
}

}  // namespace

// The rows as the grid reads them, with the last page handed to it kept: that is the page the
// grid paints, so that a paint need not read it again to remember what it showed.
class KeptPageSource : public GridRowSource {
public:
  // Holds only a reference, so the DataRowSource must outlive this object; Unbind and Notification
  // therefore reset m_gridSource before m_rows.
  explicit KeptPageSource(DataRowSource& rows) : m_rows(rows) {}
  const GridPage& LastPage() const { return m_last; }

  std::vector<GridColumnInfo> Columns() override { return m_rows.Columns(); }
  GridPage Page(int before, int after) override {
    // A copy stays here for TDBBrowser::Paint, which compares later changes with it. Reads that go
    // to m_rows directly, as in CurrentPage, leave it alone.
    m_last = m_rows.Page(before, after);
    return m_last;
  }
  int MoveBy(int delta) override { return m_rows.MoveBy(delta); }
  void MoveToEdge(bool last) override { m_rows.MoveToEdge(last); }
  GridScrollState Scroll() override { return m_rows.Scroll(); }
  void ReadCount() override { m_rows.ReadCount(); }
  void MoveToPosition(std::int64_t position, std::int64_t count) override { m_rows.MoveToPosition(position, count); }
  bool CanEdit() const override { return m_rows.CanEdit(); }
  void SetCellText(int column, const std::string& text) override { m_rows.SetCellText(column, text); }

private:
  DataRowSource& m_rows;
  GridPage m_last;
};

const TMetaClass& TDBBrowser::StaticClass() {
  using B = TDBBrowser;
  // Built once, at the first call. Selected is the one property whose storing is decided by a
  // method: SelectedStored calls Selected(), which fills the list while the component is being
  // written.
  static const TMetaClass meta = MetaClassOf<B, TCustomDBGrid>("TDBBrowser").Props({
      Prop("DataFileName", &B::DataFileName, &B::SetDataFileName),
      Prop("DataSet", &B::DataSet, &B::SetDataSet),
      Prop("DataFields", &B::DataFields, &B::SetDataFields),
      Prop("IndexName", &B::IndexName, &B::SetIndexName),
      Prop("RangeStart", &B::RangeStart, &B::SetRangeStart),
      Prop("RangeEnd", &B::RangeEnd, &B::SetRangeEnd),
      Prop("NewConnection", &B::NewConnection, &B::SetNewConnection, Stored<B>{false}),
      Prop("OneTable", &B::OneTable, &B::SetOneTable, Default{false}),
      Prop("MultiSelection", &B::MultiSelection, &B::SetMultiSelection, Default{false}),
      Prop("SelectIndex", &B::SelectIndex, &B::SetSelectIndex, Stored<B>{false}),
      Prop("SelectCount", &B::SelectCount, &B::SetSelectCount, Stored<B>{false}),
      Prop("Order", &B::Order, &B::SetOrder, Stored<B>{false}),
      Prop("EditMode", &B::EditMode, &B::SetEditMode, Default{false}),
      Prop("ReadOnlyFields", &B::ReadOnlyFields, &B::SetReadOnlyFields),
      Prop("CellColor", &B::CellColor, &B::SetCellColor),
      Prop("CellFont", &B::CellFont, &B::SetCellFont),
      Prop("CellName", &B::CellName, &B::SetCellName, Stored<B>{false}),
      Prop("CellValue", &B::CellValue, &B::SetCellValue, Stored<B>{false}),
      Prop("SelectedField", &B::SelectedField, &B::SetSelectedField, Stored<B>{false}),
      Prop("IsSelected", &B::IsSelected, &B::SetIsSelected, Stored<B>{false}),
      Prop("VisibleFields", &B::VisibleFields, &B::SetVisibleFields, Stored<B>{false}),
      Prop("Selected", &B::Selected, &B::SetSelected, Stored<B>{&B::SelectedStored}),
      Event("OnCalcCellColors", &B::m_onCalcCellColors, "TCalcCellColorsEvent"),
      Event("OnTitleButtonClick", &B::m_onTitleButtonClick, "TTitleButtonClickEvent"),
  });
  return meta;
}

TDBBrowser::TDBBrowser(TComponent* owner)
    : TCustomDBGrid(owner),
      m_cellFont(std::make_unique<TFont>()),
      m_visibleFields(std::make_unique<TStringList>()),
      m_selected(std::make_unique<TStringList>()) {
  SetTitleButtons(true);
}

// The browse is ended and its loop detached first, while the rows are still bound; Unbind then
// takes the grid off the row source before the members go.
TDBBrowser::~TDBBrowser() {
  EndBrowse();
  ForgetBrowse();
  Unbind();
}

void TDBBrowser::SetCellFont(TFont* font) {
  // The font's settings are copied into the browser's own font, so the caller keeps its object;
  // null changes nothing.
  if (font) m_cellFont->Assign(*font);
}

// ---- binding ----

void TDBBrowser::SetDataFileName(const std::string& name) {
  // Worked out before the name is stored, as it compares with the old one. While loading it is
  // false, and the name is only kept until Loaded binds.
  const bool same = !IsLoading() && m_rows && m_bound && name == m_dataFileName && StillBound();
  m_dataFileName = name;
  if (IsLoading()) return;
  // Bound to that file already: its rows and fields reach the grid by their notices, so only
  // the marks go, as with a binding anew.
  if (same) {
    m_selected->Clear();
    ClearSelection();
    return;
  }
  Bind();
}

// Looks the name up again and compares the owner, since the same name may by now lead to another
// component than the one bound.
bool TDBBrowser::StillBound() const {
  BoundSource* source = FindDataSource(m_dataFileName);
  return source && &source->Owner() == m_bound;
}

// Takes the binding down from the outside in: the lookup hook, the grid's row source, the wrapper,
// then the rows the wrapper refers to. It does nothing harmful when nothing is bound, so Bind can
// start with it.
void TDBBrowser::Unbind() {
  m_hiddenChanges = false;
  StopDetailLookup();
  SetRowSource(nullptr);
  m_gridSource.reset();
  m_rows.reset();
  if (m_bound) m_bound->RemoveFreeNotification(this);
  m_bound = nullptr;
  ClearSelection();
}

void TDBBrowser::Bind() {
  Unbind();
  // With a paint pending, RowsChanged hands changes of a shown browser straight to the grid, as
  // the last painted page says nothing about the new rows. Clearing m_lookQueued makes a look
  // still waiting in the message loop return at once.
  m_paintPending = true;
  m_lookQueued = m_changedLayout = false;
  m_selected->Clear();  // the columns follow the data set's visible fields
  // An empty name is a valid state: the browser stays unbound and no error is raised.
  if (m_dataFileName.empty()) return;
  try {
    if (BoundSource* source = FindDataSource(m_dataFileName)) {
      TComponent& owner = source->Owner();
      // An owner that is neither a data file nor a query leaves m_rows null and ends in the
      // not-found message below.
      if (auto* file = dynamic_cast<TDataFile*>(&owner)) m_rows = std::make_unique<DataRowSource>(*file);
      else if (auto* query = dynamic_cast<TKVQuery*>(&owner)) m_rows = std::make_unique<DataRowSource>(*query);
      if (m_rows) {
        m_bound = &owner;
        // Asks for the opRemove notice when the component is freed; Notification then drops the
        // rows before they can refer to a dead owner.
        m_bound->FreeNotification(this);
        m_rows->SetOnChanged([this] { RowsChanged(false); });
        m_rows->SetOnLayoutChanged([this] { RowsChanged(true); });
        // Set before the grid gets its source, so that the first columns it reads already carry
        // their read-only state.
        ApplyReadOnlyFields();
        m_gridSource = std::make_unique<KeptPageSource>(*m_rows);
        SetRowSource(m_gridSource.get());
        RefreshColumns();
      }
    }
  } catch (const std::exception& e) {
    Application().ShowException(e);
  }
  // Decides by m_rows and not by whether something was thrown: an exception after the rows were
  // created has been shown above and does not also count as not found.
  if (m_rows) return;
  const std::string text = "DatenDatei \"" + m_dataFileName + "\" für DBBrowser \"" + Name() + "\" nicht gefunden.";
  // Outside loading the error goes to whoever set the name; Loaded catches it itself.
  if (IsLoading()) ShowMessage(text);
  else throw RuntimeError(text);
}

void TDBBrowser::SetReadOnlyFields(const std::string& names) {
  m_readOnlyFields = names;
  if (!m_rows) return;
  ApplyReadOnlyFields();
  LayoutChanged();
}

// Cuts the names off one by one until an empty token comes, so an empty property gives an empty
// list and lifts the earlier restriction. It needs m_rows, which both callers check first.
void TDBBrowser::ApplyReadOnlyFields() {
  std::vector<std::string> names;
  std::string rest = m_readOnlyFields, token;
  while (CutNextToken(rest, token), !token.empty()) names.push_back(token);
  m_rows->SetReadOnlyFields(std::move(names));
}

// Switches goEditing and goAlwaysShowEditor together with EditMode and starts from the present
// options, so those not named here stay as they were.
void TDBBrowser::ApplyOptions() {
  TGridOptions options = Options();
  for (TGridOption o : {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goTabs, goColSizing}) options.Include(o);
  if (m_editMode) {
    options.Include(goEditing);
    options.Include(goAlwaysShowEditor);
  } else {
    options.Exclude(goEditing);
    options.Exclude(goAlwaysShowEditor);
  }
  SetOptions(options);
  SetTitleButtons(true);
  SetIndicator(true);
}

void TDBBrowser::Loaded() {
  TCustomDBGrid::Loaded();
  // Catches up on what SetEditMode leaves out during loading, where it only stores the value.
  ApplyOptions();
  if (m_dataFileName.empty()) return;
  try {
    Bind();
  } catch (const std::exception& e) {
    Application().ShowException(e);
  }
}

void TDBBrowser::RefreshColumns() {
  if (!m_rows) return;
  // Cleared first, so that a field that is no longer boolean or graphic does not keep its old
  // check box or picture.
  ClearControlTypes();
  if (RecordDataSet* records = m_rows->Records()) {
    for (int i = 0; i < records->FieldCount(); ++i) {
      const db::FieldDef& def = records->FieldDefAt(i);
      if (def.type == db::ftBoolean) SetControlType(def.name, GridCellKind::CheckBox, "Wahr;Falsch");
      else if (def.type == db::ftGraphic) SetControlType(def.name, GridCellKind::Picture, "Stretch To Fit;Source Copy");
    }
  }
  LayoutChanged();
}

void TDBBrowser::Notification(TComponent* component, TOperation operation) {
  TCustomDBGrid::Notification(component, operation);
  if (operation != opRemove) return;
  // Much like Unbind, but without calling into the component, which is being freed: no
  // RemoveFreeNotification and no StopDetailLookup, only the pointers dropped. m_dataFileName
  // stays, so setting the same name later binds anew.
  if (component == m_bound) {
    m_hiddenChanges = false;
    if (m_lookupFile == m_bound) m_lookupFile = nullptr;  // its hook goes with it
    EndBrowse();
    SetRowSource(nullptr);
    m_gridSource.reset();
    m_rows.reset();
    m_bound = nullptr;
    ClearSelection();
  }
  // A detail window freed elsewhere leaves the list here, so that no dangling pointer stays in
  // m_details.
  auto it = std::find(m_details.begin(), m_details.end(), component);
  if (it != m_details.end()) m_details.erase(it);
}

// Setting this property is a command: each assignment adds one detail window, and reading it back
// gives an empty string. Four words are the least; three raise the error, and words past the
// fourth are passed on too.
void TDBBrowser::SetNewConnection(const std::string& words) {
  std::string rest = words, token;
  std::vector<std::string> tokens;
  while (CutNextToken(rest, token), !token.empty()) tokens.push_back(token);
  if (tokens.size() < 4)
    throw RuntimeError("NewConnection von DBBrowser \"" + Name() +
                       "\" braucht Datendatei, Datensatz, Masterfelder und Indexfelder");
  AddDetailWindow(tokens);
}

// ---- selection ----

void TDBBrowser::Select(const RowMark& mark) {
  // Keeps m_selection free of duplicates and in step with m_selectedKeys: every change to one is
  // made to the other. Marks are appended in the order chosen, so the list counts as unsorted
  // until SortSelection runs.
  if (!mark.Valid() || m_selectedKeys.count(MarkKey(mark))) return;
  m_selection.push_back(mark);
  m_selectedKeys.insert(MarkKey(mark));
  m_selectionSorted = false;
}

// An index outside the selection is ignored, which lets SetOrder pass on the -1 of SelectedAt
// unchecked. Removing an entry keeps the order of the others, so m_selectionSorted need not
// change.
void TDBBrowser::Deselect(int index) {
  if (index < 0 || index >= static_cast<int>(m_selection.size())) return;
  m_selectedKeys.erase(MarkKey(m_selection[static_cast<std::size_t>(index)]));
  m_selection.erase(m_selection.begin() + index);
}

void TDBBrowser::ClearSelection() {
  m_selection.clear();
  m_selectedKeys.clear();
  m_selectionSorted = true;
}

bool TDBBrowser::RowIsSelected(int gridRow) const {
  if (!m_rows) return false;
  const std::vector<RowMark>& marks = m_rows->PageMarks();
  // Grid row 0 is the title row, so grid row 3 is the third mark of the page, index 2.
  const int index = gridRow - 1;
  return index >= 0 && index < static_cast<int>(marks.size()) &&
         m_selectedKeys.count(MarkKey(marks[static_cast<std::size_t>(index)])) > 0;
}

int TDBBrowser::SelectedAt(const RowMark& mark) const {
  // The key set turns away unselected records without a walk; only a record known to be selected
  // is searched for in the list.
  if (!m_rows || !mark.Valid() || !m_selectedKeys.count(MarkKey(mark))) return -1;
  for (std::size_t i = 0; i < m_selection.size(); ++i)
    if (m_rows->SameMark(m_selection[i], mark)) return static_cast<int>(i);
  return -1;
}

bool TDBBrowser::IsSelected() const {
  return m_rows && m_rows->HasRecord() && m_selectedKeys.count(MarkKey(m_rows->CurrentMark())) > 0;
}

void TDBBrowser::SetIsSelected(bool) { throw RuntimeError("Eigenschaft kann nur gelesen werden"); }

// Puts the marks in the order of the rows instead of the order of the clicks. It is put off until
// SetSelectIndex needs positions, so that marking many records sorts once.
void TDBBrowser::SortSelection() {
  if (m_selectionSorted || !m_rows) return;
  std::stable_sort(m_selection.begin(), m_selection.end(),
                   [this](const RowMark& a, const RowMark& b) { return m_rows->CompareMarks(a, b) < 0; });
  m_selectionSorted = true;
}

// Moves to the n-th selected record in row order and reports through the variable gefunden. An
// index outside the selection gives false and leaves m_selectIndex as it was.
void TDBBrowser::SetSelectIndex(int n) {
  SortSelection();
  bool found = false;
  // A marked record deleted meanwhile drops out here; the walk goes on with the next one.
  while (m_rows && n >= 0 && n < static_cast<int>(m_selection.size())) {
    if (m_rows->GotoMark(m_selection[static_cast<std::size_t>(n)])) {
      found = true;
      m_selectIndex = n;
      break;
    }
    // The following mark slides into place n, so n stays the same: with marks A, B, C and B gone,
    // index 1 fails once and then finds C. Each failed pass shortens the list, which ends the
    // loop.
    Deselect(n);
  }
  SetBrowserFlag("gefunden", found);
  SetBrowserFlag("eindeutig", false);
}

void TDBBrowser::SetOrder(const std::string& order) {
  m_order = order;
  // Commands are matched after translation to English and in lower case. The text is stored before
  // that, so Order returns even a command that ends in the error.
  const std::string command = base::AnsiLowerCase(TranslateToEnglish(order));
  if (command == "deleteselection") {
    ClearSelection();
    Invalidate();
  } else if (command == "selectrecord") {
    if (m_rows && m_rows->HasRecord()) Select(m_rows->CurrentMark());
    Invalidate();
  } else if (command == "deselectrecord") {
    // Removes the entry SetSelectIndex reached last, not the record the browser stands on;
    // deselectcurrentrecord is the command for that one.
    Deselect(m_selectIndex);  // past the selection: nothing
    Invalidate();
  } else if (command == "deselectcurrentrecord") {
    if (m_rows && m_rows->HasRecord()) Deselect(SelectedAt(m_rows->CurrentMark()));
    Invalidate();
  } else {
    throw RuntimeError("unbekannter Befehl");
  }
}

void TDBBrowser::SetEditMode(bool on) {
  m_editMode = on;
  if (!IsLoading()) ApplyOptions();
}

void TDBBrowser::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Changes held back while hidden go to the grid first, so that the click is matched to the rows
  // as they are now.
  Settle();
  TCustomDBGrid::MouseDown(button, shift, x, y);
  int c = 0, r = 0;
  // Clicks on the title row, r == 0, leave the selection alone.
  if (!m_multiSelection || button != mbLeft || !m_rows || !m_rows->HasRecord() || !MouseToCell(x, y, c, r) || r == 0)
    return;
  const RowMark mark = m_rows->CurrentMark();
  if (shift.Contains(ssCtrl)) {
    const int at = SelectedAt(mark);
    if (at >= 0) Deselect(at);
    else Select(mark);
    m_anchor = mark;
  } else if (shift.Contains(ssShift) && m_anchor.Valid()) {
    // The range may be clicked in either direction: with the anchor on the eighth row and a click
    // on the third, from and to change places and the walk still runs downwards.
    const bool forward = m_rows->CompareMarks(m_anchor, mark) <= 0;
    const RowMark from = forward ? m_anchor : mark;
    const RowMark to = forward ? mark : m_anchor;
    // The walk moves the browser's own record, so GotoMark(mark) afterwards returns to the one
    // clicked. If the starting record can't be reached, nothing is marked; if the rows end before
    // to is met, MoveBy returns 0 and stops the loop. The anchor stays, so another Shift+click
    // spans from the same record, and marks set before are kept.
    if (m_rows->GotoMark(from)) {
      for (;;) {
        const RowMark at = m_rows->CurrentMark();
        Select(at);
        if (m_rows->SameMark(at, to) || m_rows->MoveBy(1) == 0) break;
      }
    }
    m_rows->GotoMark(mark);
  } else {
    ClearSelection();
    Select(mark);
    m_anchor = mark;
  }
  Invalidate();
}

// ---- fields ----

std::string TDBBrowser::CellValue() const {
  if (m_cellName.empty()) return {};
  Settle();
  // m_drawnRow is set only while DrawCell runs. Outside it, or when CellName is not among the
  // columns, the value comes from the current record.
  if (m_drawnRow >= 0) {
    for (int c = 0; c < ColCount(); ++c) {
      const GridColumnInfo* info = ColumnAt(c);
      if (info && base::AnsiLowerCase(info->fieldName) == base::AnsiLowerCase(m_cellName)) return CellText(c, m_drawnRow);
    }
  }
  return m_rows ? m_rows->FieldText(m_cellName) : std::string();
}

std::string TDBBrowser::SelectedField() const {
  Settle();
  const GridColumnInfo* info = ColumnAt(Col());
  return info ? info->fieldName : std::string();
}

// Compares names without regard to case; a name that no column has leaves the selected column
// unchanged.
void TDBBrowser::SetSelectedField(const std::string& name) {
  Settle();
  for (int c = 0; c < ColCount(); ++c) {
    const GridColumnInfo* info = ColumnAt(c);
    if (info && base::AnsiLowerCase(info->fieldName) == base::AnsiLowerCase(name)) {
      SetCol(c);
      return;
    }
  }
}

// Rebuilt at each call into a list the browser owns, so a pointer got earlier shows the new
// contents. Only a data file with records fills it; for a query it stays empty.
TStrings* TDBBrowser::VisibleFields() const {
  m_visibleFields->Clear();
  auto* file = dynamic_cast<TDataFile*>(m_bound);
  if (!file || !m_rows || !m_rows->Records()) return m_visibleFields.get();
  for (const DisplayField& f : file->DisplayFields()) {
    if (!f.visible) continue;
    const std::string format = ShowsFormatOf(f.type) ? f.displayFormat : std::string();
    // A field Preis of width 10 with no label or mask and the format 0.00 becomes
    // Preis;"Preis";"";"0.00";10. The name stands in for a missing label, and the format is left
    // empty for types ShowsFormatOf turns down.
    m_visibleFields->Add(f.name + ";\"" + (f.label.empty() ? f.name : f.label) + "\";\"" + f.editMask + "\";\"" + format +
                         "\";" + std::to_string(f.displayWidth));
  }
  return m_visibleFields.get();
}

void TDBBrowser::SetVisibleFields(TStrings*) {
  throw RuntimeError("Eigenschaft SichtbareFelder von Browser kann nicht gesetzt werden.");
}

TStrings* TDBBrowser::Selected() const {
  // Outside writing, the list is returned as it stands, that is as it was set or read from a
  // stream, and empty after a binding.
  if (!ComponentState().Contains(csWriting)) return m_selected.get();
  m_selected->Clear();
  auto* file = dynamic_cast<TDataFile*>(m_bound);
  if (!file || !file->Active()) return m_selected.get();
  for (const DisplayField& f : file->DisplayFields())
    if (f.visible) m_selected->Add(f.name + "\t" + std::to_string(f.displayWidth) + "\t" + (f.label.empty() ? f.name : f.label));
  return m_selected.get();
}

void TDBBrowser::SetSelected(TStrings* v) {
  if (v) m_selected->Assign(*v);
}

void TDBBrowser::DefineProperties(TFiler& filer) {
  TCustomDBGrid::DefineProperties(filer);
  // The published properties are written: the column list is cleared again.
  if (ComponentState().Contains(csWriting)) m_selected->Clear();
}

// ---- drawing ----

vcl::GridPage TDBBrowser::CurrentPage() const {
  const int shown = DataRowsShown();
  const int before = std::clamp(RecordScreenRow(), 0, shown - 1);
  return m_rows->Page(before, shown - 1 - before);
}

namespace {

bool SameScroll(const GridScrollState& a, const GridScrollState& b) {
  return a.count == b.count && a.position == b.position && a.at == b.at && a.countLater == b.countLater;
}

bool SameColumns(const std::vector<GridColumnInfo>& a, const std::vector<GridColumnInfo>& b) {
  // With both ends given, std::equal also returns false for lists of different length, so an added
  // or removed column counts as a change.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const GridColumnInfo& x, const GridColumnInfo& y) {
    return x.fieldName == y.fieldName && x.title == y.title && x.width == y.width && x.alignment == y.alignment &&
           x.readOnly == y.readOnly;
  });
}

}  // namespace

// A range set again to the rows and columns it had (the order card's position page sets it on
// every visit, through a reopened record on the way) would otherwise draw the whole browser once
// more: while the browser shows its last paint, changes are looked at once what runs now is over.
// The bar's state with its count read: the grid reads it after its paint anyway.
GridScrollState TDBBrowser::KnownScroll() const {
  if (m_rows->Scroll().countLater) m_rows->ReadCount();
  return m_rows->Scroll();
}

// Not shown, nothing looks at the columns or the page until the browser is painted or asked:
// a handler that switches its data file off and on and writes its fields (the order card's
// fresh sheet) lays the hidden browser's columns out once, not at every change.
void TDBBrowser::RowsChanged(bool layout) {
  // Gathered over several notices: one layout change among them makes PassChanges lay the columns
  // out again, whatever comes after it.
  m_changedLayout = m_changedLayout || layout;
  if (m_rows && !EditorShown() && !Showing()) {
    m_hiddenChanges = true;
    return;
  }
  if (m_paintPending || !m_rows || EditorShown()) return PassChanges();
  // One queued look covers all changes that arrive before it runs.
  if (m_lookQueued) return;
  // The browser may be freed before the message loop gets to the call. m_alive goes with it, the
  // weak pointer expires and the captured this is not touched.
  std::weak_ptr<int> alive = m_alive;
  m_lookQueued = vcl::CallLater([this, alive] {
    if (!alive.expired()) LookAtChanges();
  });
  // When the call could not be queued, nobody would look later, so the changes are passed at once.
  if (!m_lookQueued) PassChanges();
}

// Const because reading methods such as CellText and SelectedField need it; the cast lets them
// bring the grid up to date first. Without hidden changes it costs one test.
void TDBBrowser::Settle() const {
  if (m_hiddenChanges) const_cast<TDBBrowser*>(this)->PassChanges();
}

void TDBBrowser::PassChanges() {
  // All flags are reset before the grid is called: it may read cells during the layout, and
  // CellText and ShownRows come back through Settle, which would otherwise pass the same changes
  // again.
  m_hiddenChanges = false;
  m_lookQueued = false;
  m_paintPending = true;
  const bool layout = m_changedLayout;
  m_changedLayout = false;
  if (layout) LayoutChanged();
  else DataChanged();
}

void TDBBrowser::LookAtChanges() {
  // The changes may have been passed or looked at since the call was queued, by a paint for
  // instance; then nothing is left to do.
  if (!m_lookQueued) return;
  m_lookQueued = false;
  // An open editor or changed columns settle the matter without reading a page.
  if (!m_rows || EditorShown() || (m_changedLayout && !SameColumns(m_rows->Columns(), ColumnInfos()))) return PassChanges();
  const GridPage now = CurrentPage();
  if (now.current != m_paintedPage.current || now.rows != m_paintedPage.rows || !SameScroll(KnownScroll(), m_paintedScroll))
    return PassChanges();
  // Rows, columns and bar match the last paint, so the grid is told nothing and the layout notice
  // is dropped with the rest.
  m_changedLayout = false;
}

void TDBBrowser::Paint() {
  // A paint for another reason first takes the changes not looked at yet.
  Settle();
  LookAtChanges();
  TCustomDBGrid::Paint();
  if (!m_rows) return;
  // Taken after the grid has painted, so that the kept page is the one on the screen. Only with
  // page and scroll state stored does clearing m_paintPending let later changes be compared
  // instead of passed on.
  m_paintedPage = m_gridSource->LastPage();
  m_paintedScroll = KnownScroll();
  m_paintPending = false;
}

void TDBBrowser::SetVisible(bool v) {
  TCustomDBGrid::SetVisible(v);
  // Showing is asked again after the change, since v alone does not tell whether the browser can
  // now be seen; if it can't, the changes go on waiting.
  if (Showing()) Settle();
}

std::string TDBBrowser::CellText(int col, int row) const {
  Settle();
  return TCustomDBGrid::CellText(col, row);
}

int TDBBrowser::ShownRows() const {
  Settle();
  return TCustomDBGrid::ShownRows();
}

void TDBBrowser::VerticalBarStep(int delta) {
  // The step has to count from the current rows, so waiting changes reach the grid before it
  // moves.
  Settle();
  TCustomDBGrid::VerticalBarStep(delta);
}

void TDBBrowser::VerticalBarReleased(int value) {
  Settle();
  TCustomDBGrid::VerticalBarReleased(value);
}

void TDBBrowser::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  // The test for an empty selection comes before RowIsSelected, which spares the lookup for each
  // cell in the usual case.
  const bool marked = row > 0 && !state.Contains(gdFixed) && !m_selection.empty() && RowIsSelected(row);
  if (marked) {
    Canvas()->Brush()->SetColor(clHighlight);
    Canvas()->Font()->SetColor(clHighlightText);
  }
  // Lets CellValue answer for the row being drawn while the base class runs, though the current
  // record is another one; -1 afterwards turns it back to the current record.
  m_drawnRow = row;
  TCustomDBGrid::DrawCell(col, row, rect, state);
  m_drawnRow = -1;
}

// ---- ListBrowsers ----

void ListBrowsers(TStrings& target) {
  TFinder* finder = Finder();
  // Without a finder, or with one that has no root, the field cache's root is used; if that is
  // null too, target stays as it was.
  TComponent* root = finder && finder->Root() ? finder->Root() : TheFieldCache().Root();
  if (!root) return;
  TStringList found;
  // Duplicates are only recognised in a sorted list, so sorting is switched on before the first
  // name goes in. The detour through found also leaves entries already in target in their order.
  found.SetSorted(true);
  found.SetDuplicates(dupIgnore);
  for (int i = 0; i < root->ComponentCount(); ++i) {
    TComponent* form = root->Components(i);
    // Looks two levels deep, at forms the root owns and browsers those forms own. The objects in
    // target are plain pointers to these browsers and are not owned by the list.
    if (!dynamic_cast<TCustomForm*>(form)) continue;
    for (int j = 0; j < form->ComponentCount(); ++j)
      if (auto* browser = dynamic_cast<TDBBrowser*>(form->Components(j))) found.AddObject(browser->Name(), browser);
  }
  for (int i = 0; i < found.Count(); ++i) target.AddObject(found[i], found.GetObject(i));
}

// Can be called at any time, as RefreshColumns returns at once for an unbound browser.
void RefreshAllBrowserColumns() {
  TStringList browsers;
  ListBrowsers(browsers);
  for (int i = 0; i < browsers.Count(); ++i)
    if (auto* browser = dynamic_cast<TDBBrowser*>(browsers.GetObject(i))) browser->RefreshColumns();
}

}  // namespace kv
