// The table browser TDBBrowser: a data grid bound by name to a data file (or query) of the
// definitions form, with a multiple selection of records driven by Order and SelectIndex,
// the cell-colour and title-click events for the module, and the modal browse that line
// code calls (ExecuteBrowser, DBBrowserBrowse.cpp) with its detail windows (TTableForm).
#pragma once

#include "data/DataRowSource.h"
#include "vcl/DBGrids.h"
#include "vcl/Graphics.h"
#include "vcl/Strings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kv {

class TTableForm;
class TDataFile;
class KeptPageSource;
class RecordDataSet;
class BrowseRun;

class TDBBrowser : public vcl::TCustomDBGrid {
public:
  KV_CLASS(TDBBrowser)
  explicit TDBBrowser(vcl::TComponent* owner);
  ~TDBBrowser() override;

  // ---- published ----
  const std::string& DataFileName() const { return m_dataFileName; }
  void SetDataFileName(const std::string& name);
  const std::string& DataSet() const { return m_dataSet; }
  void SetDataSet(const std::string& v) { m_dataSet = v; }
  const std::string& DataFields() const { return m_dataFields; }
  void SetDataFields(const std::string& v) { m_dataFields = v; }
  const std::string& IndexName() const { return m_indexName; }
  void SetIndexName(const std::string& v) { m_indexName = v; }
  const std::string& RangeStart() const { return m_rangeStart; }
  void SetRangeStart(const std::string& v) { m_rangeStart = v; }
  const std::string& RangeEnd() const { return m_rangeEnd; }
  void SetRangeEnd(const std::string& v) { m_rangeEnd = v; }
  std::string NewConnection() const { return {}; }
  void SetNewConnection(const std::string& words);
  bool OneTable() const { return m_oneTable; }
  void SetOneTable(bool v) { m_oneTable = v; }
  bool MultiSelection() const { return m_multiSelection; }
  void SetMultiSelection(bool v) { m_multiSelection = v; }
  int SelectIndex() const { return m_selectIndex; }
  void SetSelectIndex(int n);
  int SelectCount() const { return static_cast<int>(m_selection.size()); }
  void SetSelectCount(int) {}
  const std::string& Order() const { return m_order; }
  void SetOrder(const std::string& order);
  bool EditMode() const { return m_editMode; }
  void SetEditMode(bool on);
  // Field names, separated by blanks, whose columns stay read-only while EditMode lets the
  // others be edited (a list of settings whose names the user must not change).
  const std::string& ReadOnlyFields() const { return m_readOnlyFields; }
  void SetReadOnlyFields(const std::string& names);
  vcl::TColor CellColor() const { return m_cellColor; }
  void SetCellColor(vcl::TColor v) { m_cellColor = v; }
  vcl::TFont* CellFont() const { return m_cellFont.get(); }
  void SetCellFont(vcl::TFont* font);
  const std::string& CellName() const { return m_cellName; }
  void SetCellName(const std::string& v) { m_cellName = v; }
  // Inside the cell-colour handler: the drawn row's text of CellName; else the record's.
  std::string CellValue() const;
  void SetCellValue(const std::string& v) { m_cellValue = v; }
  std::string SelectedField() const;
  void SetSelectedField(const std::string& name);
  bool IsSelected() const;
  void SetIsSelected(bool);
  vcl::TStrings* VisibleFields() const;
  void SetVisibleFields(vcl::TStrings*);
  // The column list ("field<Tab>width<Tab>label"): filled from the data file's visible
  // fields only while the browser is written to a stream, so that at run time the columns
  // follow the data set; a list read from a stream is dropped at the binding.
  vcl::TStrings* Selected() const;
  void SetSelected(vcl::TStrings* v);
  void DefineProperties(vcl::TFiler& filer) override;

  // ---- for the run-time ----
  // Null while unbound.
  DataRowSource* Rows() const { return m_rows.get(); }
  // The data file (or query) shown; null while unbound.
  vcl::TComponent* BoundComponent() const { return m_bound; }
  // Check boxes for boolean fields, pictures for graphic ones; columns from the fields again.
  void RefreshColumns();
  // The modal browse: true when it ended with Enter (or a double click).
  bool ExecuteBrowser();
  // Ends a running modal browse as Escape does (its form closed, the browser freed, a chain).
  void EndBrowse();
  bool Browsing() const { return m_browsing; }
  const std::vector<TTableForm*>& DetailWindows() const { return m_details; }

  void Loaded() override;
  void SetVisible(bool v) override;
  // A browser not shown passes the changes gathered meanwhile before its cells are read.
  std::string CellText(int col, int row) const override;
  int ShownRows() const override;
  void VerticalBarStep(int delta) override;
  void VerticalBarReleased(int value) override;
  // With MultiSelection: Ctrl+click turns the record's mark over, Shift+click marks every
  // record from the last one clicked, a plain click starts a new selection there.
  void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void DrawCell(int col, int row, const vcl::TRect& rect, vcl::TGridDrawState state) override;
  void Paint() override;
  void KeyDown(std::uint16_t& key, vcl::TShiftState shift) override;
  void DblClick() override;

private:
  friend class BrowseRun;
  void Bind();
  void Unbind();
  // The data file (or query) of DataFileName is still the one bound.
  bool StillBound() const;
  // A change of the records (or of their fields: layout): drawn again unless the rows and
  // columns shown stay as they were painted.
  void RowsChanged(bool layout);
  // The changes gathered go to the grid, which draws again.
  void PassChanges();
  // The changes gathered, looked at: passed on when the rows or columns shown differ now.
  void LookAtChanges();
  // The changes gathered while the browser was not shown go to the grid now.
  void Settle() const;
  // The page the grid would load now, and the bar's state.
  vcl::GridPage CurrentPage() const;
  vcl::GridScrollState KnownScroll() const;
  void SortSelection();
  int SelectedAt(const RowMark& mark) const;
  bool RowIsSelected(int gridRow) const;
  void Select(const RowMark& mark);
  void Deselect(int index);
  void ClearSelection();
  void BrowseKey(std::uint16_t key);
  void ChooseRecords();
  void ApplyOptions();
  void ApplyReadOnlyFields();
  // The browser goes: a running browse loop must not touch it again.
  void ForgetBrowse();
  // NewConnection's words: data file, record buffer, master fields, index fields, fields.
  void AddDetailWindow(const std::vector<std::string>& tokens);
  // OneTable: the detail windows' records looked up by key for the record calculated.
  void StartDetailLookup(TDataFile& file);
  void StopDetailLookup();
  void DetailLookup(RecordDataSet& record);

  std::string m_dataFileName, m_dataSet, m_dataFields, m_indexName, m_rangeStart, m_rangeEnd, m_order;
  std::string m_cellName, m_cellValue, m_readOnlyFields;
  bool m_oneTable = false, m_multiSelection = false, m_editMode = false;
  int m_selectIndex = 0;
  vcl::TColor m_cellColor = vcl::clWindow;
  std::unique_ptr<vcl::TFont> m_cellFont;
  std::unique_ptr<vcl::TStringList> m_visibleFields;
  std::unique_ptr<vcl::TStringList> m_selected;
  bool SelectedStored() const { return Selected()->Count() > 0; }
  std::unique_ptr<DataRowSource> m_rows;
  std::unique_ptr<KeptPageSource> m_gridSource;  // m_rows as the grid reads them
  vcl::TComponent* m_bound = nullptr;

  std::vector<RowMark> m_selection;
  std::set<std::int64_t> m_selectedKeys;  // MarkKey of every selected record, for drawing
  bool m_selectionSorted = true;
  RowMark m_anchor;  // the record of the last click, where a Shift+click range starts

  int m_drawnRow = -1;  // the grid row being drawn while the cell-colour handler runs

  // What the last paint showed; while a paint is pending every change goes to the grid.
  bool m_paintPending = true;
  vcl::GridPage m_paintedPage;
  vcl::GridScrollState m_paintedScroll;
  bool m_lookQueued = false;    // the changes are looked at from the message loop
  bool m_changedLayout = false;  // among them a change of the fields
  bool m_hiddenChanges = false;  // changes gathered while not shown, passed when it is asked
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);  // for the later look

  std::vector<TTableForm*> m_details;
  std::vector<int> m_addedVirtual;  // per window: the calculated fields it added
  BrowseRun* m_run = nullptr;
  TDataFile* m_lookupFile = nullptr;  // the file whose calculation hook the lookup holds
  std::function<void(RecordDataSet&)> m_calcBefore;
  bool m_browsing = false;
  bool m_browseEnd = false;
  bool m_browseChosen = false;
  bool m_browseByKey = false;  // Enter, Pause or Escape ended it (else: like Escape)
};

// Appends name and object of every table browser on every form of the finder's root,
// sorted by name, without duplicates.
void ListBrowsers(vcl::TStrings& target);

// Every browser on every form refreshes its columns (a data file's VisibleFields changed).
void RefreshAllBrowserColumns();


}  // namespace kv
