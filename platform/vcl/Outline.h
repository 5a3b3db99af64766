// The outline: items in levels shown one a row with tree lines, plus/minus boxes or
// pictures, each expandable and collapsible. Items are numbered from 1 in the display order
// of the full tree; Lines lists them, one tab per level below the top before the text.
// The items are kept flat in that order (an item's parent is the nearest item above it one
// level up), which makes Lines, numbering and loading one walk.
//
// Besides the class library's outline, every row asks OnCalcCellColors while it is drawn
// and paints with CellFont, CellColor and CellBitmap (DrawRow); tree lines are grey and the
// item's own connector dotted. Rows are painted by DrawRow on a canvas; the widget (a
// surface with a scroll position) is qt/QtOutline.cpp. Not here: drag and drop, editing.
#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "vcl/Canvas.h"
#include "vcl/Controls.h"
#include "vcl/Grids.h"
#include "vcl/Picture.h"
#include "vcl/Strings.h"

namespace vcl {

class TCustomOutline;

// The outline's errors, with the class library's German texts.
class EOutlineError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
inline constexpr const char* kInvalidSelection = "Ungültige Auswahl";
inline constexpr const char* kInvalidOutlineIndex = "Ungültiger Gliederungsindex";
inline constexpr const char* kParentNotExpanded = "Elternknoten muß expandiert sein";
inline constexpr const char* kOutlineFileLoad = "Fehler beim Dateiladen ";

enum TOutlineStyle { osText, osPlusMinusText, osPictureText, osPlusMinusPictureText, osTreeText, osTreePictureText };
extern const EnumName kOutlineStyleNames[6];
KV_ENUM_TYPE(TOutlineStyle, kOutlineStyleNames);

enum TOutlineOption { ooDrawTreeRoot, ooDrawFocusRect, ooStretchBitmaps };
using TOutlineOptions = TSet<TOutlineOption>;
extern const EnumName kOutlineOptionNames[3];
KV_ENUM_TYPE(TOutlineOption, kOutlineOptionNames);

enum TOutlineType { otStandard, otOwnerDraw };
extern const EnumName kOutlineTypeNames[2];
KV_ENUM_TYPE(TOutlineType, kOutlineTypeNames);

// Owner draw: the row's index among the shown rows, its rectangle and whether it is selected.
using TOutlineDrawItemEvent = TEvent<TObject*, int, TRect, bool>;

// The outline's lines: reading gives the items; writing adds, inserts, changes and deletes
// items (a deleted item takes its descendants with it).
class TOutlineStrings : public TStrings {
public:
  KV_CLASS(TOutlineStrings)
  explicit TOutlineStrings(TCustomOutline& outline) : m_outline(outline) {}
  int Count() const override;
  std::string Get(int index) const override;
  void Put(int index, const std::string& s) override;
  void Insert(int index, const std::string& s) override;
  int Add(const std::string& s) override;
  void Delete(int index) override;
  void Clear() override;
  // The whole list at once: checked first, so a bad depth adds nothing.
  void Assign(const TPersistent& source) override;

private:
  TCustomOutline& m_outline;
};

class TCustomOutline : public TWinControl {
public:
  KV_CLASS(TCustomOutline)
  explicit TCustomOutline(TComponent* owner);
  ~TCustomOutline() override;

  // ---- items ----
  int ItemCount() const { return static_cast<int>(m_items.size()); }
  // 1-based; raise kInvalidOutlineIndex beyond the tree.
  const std::string& ItemText(int index) const;
  int ItemLevel(int index) const;  // 1 for a top-level item
  bool ItemExpanded(int index) const;
  bool ItemHasChildren(int index) const;
  int ItemParent(int index) const;  // 0 for a top-level item
  // Whether every ancestor is expanded.
  bool ItemVisible(int index) const;
  // The line of Lines: one tab per level below the top, then the text.
  std::string ItemLine(int index) const;

  // A line whose leading tabs or blanks give its level; more than one level below the
  // line before raises kOutlineFileLoad. Returns the new item's number.
  int AddLine(const std::string& line);
  int InsertLine(int index, const std::string& line);
  // Adds the text as the last child of the item; returns the new item's number.
  int AddChild(int index, const std::string& text);
  void SetItemText(int index, const std::string& text);
  void DeleteItem(int index);  // with its descendants
  void ClearItems();
  // Every line checked before any is taken: a bad depth raises kOutlineFileLoad and keeps
  // the items as they were.
  void SetLines(const std::vector<std::string>& lines);
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const { m_lines->SaveToFile(path); }

  // Expanding an item whose parent is collapsed raises kParentNotExpanded.
  void Expand(int index);
  void Collapse(int index);
  void FullExpand();
  void FullCollapse();  // every top-level item
  // The item and every item below it.
  void ExpandSubtree(int index);

  // ---- selection ----
  // The selected item, 0 when the outline is empty. A mouse press forgets it; it is then
  // taken again from the selected row.
  int SelectedItem() const;
  // Raises kInvalidOutlineIndex beyond the tree; a hidden item is refused the same way.
  void SetSelectedItem(int index);
  // The selected row among the shown rows (0 = first), -1 without items.
  int Row() const { return m_row; }
  void SetRow(int row);
  int RowCount() const { return static_cast<int>(VisibleItems().size()); }
  // The item shown in the row (0 = first shown), 0 when there is none.
  int ItemAtRow(int row) const;
  // The row of a shown item, -1 for a hidden one.
  int RowOfItem(int index) const;
  int TopRow() const { return m_topRow; }
  void SetTopRow(int row);

  // ---- appearance ----
  TOutlineStrings* Lines() const { return m_lines.get(); }
  TStrings* LinesList() const { return m_lines.get(); }
  void SetLinesList(TStrings* v) { m_lines->Assign(*v); }
  TCanvas* Canvas() const { return m_canvas.get(); }
  TOutlineStyle OutlineStyle() const { return m_outlineStyle; }
  void SetOutlineStyle(TOutlineStyle v);
  TOutlineOptions Options() const { return m_options; }
  void SetOptions(TOutlineOptions v);
  TOutlineType Style() const { return m_style; }
  void SetStyle(TOutlineType v);
  int ItemHeight() const { return m_itemHeight; }
  void SetItemHeight(int v);
  TBitmap* PictureOpen() const { return m_pictureOpen.get(); }
  void SetPictureOpen(TBitmap* v) { m_pictureOpen->Assign(*v); }
  TBitmap* PictureClosed() const { return m_pictureClosed.get(); }
  void SetPictureClosed(TBitmap* v) { m_pictureClosed->Assign(*v); }
  TBitmap* PictureLeaf() const { return m_pictureLeaf.get(); }
  void SetPictureLeaf(TBitmap* v) { m_pictureLeaf->Assign(*v); }
  TBitmap* PicturePlus() const { return m_picturePlus.get(); }
  void SetPicturePlus(TBitmap* v) { m_picturePlus->Assign(*v); }
  TBitmap* PictureMinus() const { return m_pictureMinus.get(); }
  void SetPictureMinus(TBitmap* v) { m_pictureMinus->Assign(*v); }

  // ---- the cell of the row being drawn ----
  TFont* CellFont() const { return m_cellFont.get(); }
  // Copies the font into the outline's own font.
  void SetCellFont(TFont* v);
  TColor CellColor() const { return m_cellColor; }
  void SetCellColor(TColor v) { m_cellColor = v; }
  const std::string& CellBitmap() const { return m_cellBitmap; }
  void SetCellBitmap(const std::string& v) { m_cellBitmap = v; }
  int CellRow() const { return m_cellRow; }
  void SetCellRow(int v) { m_cellRow = v; }
  const std::string& CellValue() const { return m_cellValue; }
  void SetCellValue(const std::string& v) { m_cellValue = v; }
  TCalcCellColorsEvent& OnCalcCellColors() { return m_onCalcCellColors; }
  TNotifyEvent& OnExpand() { return m_onExpand; }
  TNotifyEvent& OnCollapse() { return m_onCollapse; }
  TOutlineDrawItemEvent& OnDrawItem() { return m_onDrawItem; }

  // The bitmap named by CellBitmap, looked up by the owner of the outline (null: none).
  // The run-time's tree looks it up through the finder.
  virtual const TBitmap* CellPicture(const std::string& name);

  // ---- painting and mouse (the widget calls these) ----
  // Every shown row from TopRow on, on a canvas of the control's client size.
  void PaintRows(TCanvas& canvas);
  void DrawRow(TCanvas& canvas, int row, const TRect& rect);
  // A left press selects the row under the mouse; a press on a plus/minus box or a double
  // click toggles the item. The current item is forgotten first.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void DblClick(int x, int y);
  void KeyDown(std::uint16_t& key, TShiftState shift) override;

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;
  void Changed();  // items or appearance changed: repaint

private:
  friend class TOutlineStrings;
  friend class TOutline;  // publishes the events
  struct Item {
    std::string text;
    int level = 1;
    bool expanded = false;
  };
  static Item ParseLine(const std::string& line);
  std::size_t At(int index) const;  // raises kInvalidOutlineIndex
  std::size_t SubtreeEnd(std::size_t at) const;  // one past the last descendant
  bool HasNextSibling(std::size_t at) const;
  const std::vector<int>& VisibleItems() const;
  void ItemsChanged();
  void ClampSelection();
  const TBitmap& PictureOf(std::size_t at) const;

  void DrawTreeLines(TCanvas& canvas, std::size_t at, const TRect& rect, int pictureX) const;

  std::unique_ptr<TCanvas> m_canvas;
  std::exception_ptr m_paintError;  // the first handler failure of the paint running
  bool m_painting = false;
  std::vector<Item> m_items;
  mutable std::vector<int> m_visible;  // items of the shown rows
  mutable bool m_visibleStale = true;
  int m_selected = 0;
  mutable bool m_selectedForgotten = false;
  int m_row = -1;
  int m_topRow = 0;
  std::unique_ptr<TOutlineStrings> m_lines;
  TOutlineStyle m_outlineStyle = osTreePictureText;
  TOutlineOptions m_options{ooDrawTreeRoot, ooDrawFocusRect};
  TOutlineType m_style = otStandard;
  int m_itemHeight = 16;
  std::unique_ptr<TBitmap> m_pictureOpen, m_pictureClosed, m_pictureLeaf, m_picturePlus, m_pictureMinus;
  std::unique_ptr<TFont> m_cellFont;
  TColor m_cellColor = clWindow;
  std::string m_cellBitmap;
  int m_cellRow = 0;
  std::string m_cellValue;
  TCalcCellColorsEvent m_onCalcCellColors;  // the grids' event: the outline sends itself and empty values
  TNotifyEvent m_onExpand;
  TNotifyEvent m_onCollapse;
  TOutlineDrawItemEvent m_onDrawItem;
};

class TOutline : public TCustomOutline {
public:
  KV_CLASS(TOutline)
  explicit TOutline(TComponent* owner) : TCustomOutline(owner) {}
};

}  // namespace vcl
