// The outline's items, selection and row drawing; the design is in Outline.h.
#include "vcl/Outline.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace vcl {

const EnumName kOutlineStyleNames[6] = {
    {osText, "osText"},         {osPlusMinusText, "osPlusMinusText"}, {osPictureText, "osPictureText"},
    {osPlusMinusPictureText, "osPlusMinusPictureText"}, {osTreeText, "osTreeText"}, {osTreePictureText, "osTreePictureText"},
};
const EnumName kOutlineOptionNames[3] = {
    {ooDrawTreeRoot, "ooDrawTreeRoot"}, {ooDrawFocusRect, "ooDrawFocusRect"}, {ooStretchBitmaps, "ooStretchBitmaps"}};
const EnumName kOutlineTypeNames[2] = {{otStandard, "otStandard"}, {otOwnerDraw, "otOwnerDraw"}};

namespace {

// Pixels per level. DrawRow, DrawTreeLines and MouseDown all derive their positions from it, so
// drawing and hit testing move together.
constexpr int kOutlineIndent = 16;
// Windows virtual key codes; the last two are the plus and minus keys of the numeric pad.
constexpr std::uint16_t kOutlineKeyUp = 0x26, kOutlineKeyDown = 0x28, kOutlineKeyHome = 0x24, kOutlineKeyEnd = 0x23;
constexpr std::uint16_t kOutlineKeyAdd = 0x6B, kOutlineKeySubtract = 0x6D;

bool OutlineStyleHasTree(TOutlineStyle s) { return s == osTreeText || s == osTreePictureText; }
bool OutlineStyleHasPlusMinus(TOutlineStyle s) { return s == osPlusMinusText || s == osPlusMinusPictureText; }
bool OutlineStyleHasPicture(TOutlineStyle s) {
  return s == osPictureText || s == osPlusMinusPictureText || s == osTreePictureText;
}

// One pixel set, one clear, starting with a set one at the line's first pixel.
void DottedOutlineLine(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color) {
  // The longer side sets the number of steps, and both ends count: from x 0 to 5 the pixels 0, 2
  // and 4 are set. A line of one point has zero steps, hence the guard against dividing by zero
  // below.
  const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  for (int i = 0; i <= steps; i += 2) {
    const int x = steps == 0 ? x1 : x1 + (x2 - x1) * i / steps;
    const int y = steps == 0 ? y1 : y1 + (y2 - y1) * i / steps;
    canvas.SetPixel(x, y, color);
  }
}

void SolidOutlineLine(TCanvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

}  // namespace

// ---- TOutlineStrings ----

const TMetaClass& TOutlineStrings::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TOutlineStrings, TStrings>("TOutlineStrings");
  return meta;
}

// The string list counts from 0 and the outline's items from 1, so each call here shifts the index
// by one. Get checks its own range and reports it as a list error; Put and Delete leave that to
// the outline's At().
int TOutlineStrings::Count() const { return m_outline.ItemCount(); }
std::string TOutlineStrings::Get(int index) const {
  if (index < 0 || index >= Count()) Error("Listenindex überschreitet das Maximum", index);
  return m_outline.ItemLine(index + 1);
}
void TOutlineStrings::Put(int index, const std::string& s) { m_outline.SetItemText(index + 1, s); }
// An index equal to Count() becomes ItemCount() + 1, which InsertLine treats as an append.
void TOutlineStrings::Insert(int index, const std::string& s) { m_outline.InsertLine(index + 1, s); }
int TOutlineStrings::Add(const std::string& s) { return m_outline.AddLine(s) - 1; }
void TOutlineStrings::Delete(int index) { m_outline.DeleteItem(index + 1); }
void TOutlineStrings::Clear() { m_outline.ClearItems(); }

void TOutlineStrings::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TStrings*>(&source);
  if (!other) return TStrings::Assign(source);
  // Assigning the list to itself has nothing to do.
  if (other == this) return;
  std::vector<std::string> lines;
  // The lines are collected first and handed over in one call, so SetLines checks the whole set
  // before the old items go.
  for (int i = 0; i < other->Count(); ++i) lines.push_back(other->Get(i));
  m_outline.SetLines(lines);
}

// ---- TCustomOutline: items ----

const TMetaClass& TCustomOutline::StaticClass() {
  using O = TCustomOutline;
  static const TMetaClass meta = MetaClassOf<O, TWinControl>("TCustomOutline");
  return meta;
}

const TMetaClass& TOutline::StaticClass() {
  using O = TCustomOutline;
  // The accessors live in TCustomOutline, but the properties and events are registered here, for
  // TOutline only.
  static const TMetaClass meta = MetaClassOf<TOutline, TCustomOutline>("TOutline").Props({
      Prop("Color", &O::Color, &O::SetColor, Default{clWindow}),
      Prop("ItemHeight", &O::ItemHeight, &O::SetItemHeight, Default{16}),
      Prop("Lines", &O::LinesList, &O::SetLinesList),
      Prop("Options", &O::Options, &O::SetOptions),
      Prop("OutlineStyle", &O::OutlineStyle, &O::SetOutlineStyle, Default{osTreePictureText}),
      Prop("PictureClosed", &O::PictureClosed, &O::SetPictureClosed),
      Prop("PictureLeaf", &O::PictureLeaf, &O::SetPictureLeaf),
      Prop("PictureMinus", &O::PictureMinus, &O::SetPictureMinus),
      Prop("PictureOpen", &O::PictureOpen, &O::SetPictureOpen),
      Prop("PicturePlus", &O::PicturePlus, &O::SetPicturePlus),
      Prop("Style", &O::Style, &O::SetStyle, Default{otStandard}),
      Prop("TabStop", &O::TabStop, &O::SetTabStop, Default{true}),
      Prop("CellFont", &O::CellFont, &O::SetCellFont),
      Prop("CellColor", &O::CellColor, &O::SetCellColor),
      Prop("CellBitmap", &O::CellBitmap, &O::SetCellBitmap),
      Prop("CellRow", &O::CellRow, &O::SetCellRow),
      Prop("CellValue", &O::CellValue, &O::SetCellValue),
      Event("OnCalcCellColors", &O::m_onCalcCellColors, "TOnCalcCellColors"),
      Event("OnCollapse", &O::m_onCollapse),
      Event("OnExpand", &O::m_onExpand),
      Event("OnDrawItem", &O::m_onDrawItem, "TDrawItemEvent"),
  })
  .Skip({{"ScrollBars", "die Gliederung rollt senkrecht, so weit ihre Zeilen reichen"},
         {"BorderStyle", "die Gliederung hat immer einen einfachen Rahmen"},
         {"ItemSeparator", "Pfade von Einträgen werden nicht gebildet"}});
  return meta;
}

TCustomOutline::TCustomOutline(TComponent* owner)
    : TWinControl(owner),
      m_canvas(std::make_unique<TCanvas>()),
      m_lines(std::make_unique<TOutlineStrings>(*this)),
      m_pictureOpen(std::make_unique<TBitmap>()),
      m_pictureClosed(std::make_unique<TBitmap>()),
      m_pictureLeaf(std::make_unique<TBitmap>()),
      m_picturePlus(std::make_unique<TBitmap>()),
      m_pictureMinus(std::make_unique<TBitmap>()),
      m_cellFont(std::make_unique<TFont>()) {
  // Color and TabStop get the same values here as the defaults registered in
  // TOutline::StaticClass; change both places together.
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
  SetTabStop(true);
  m_cellColor = clWindow;
}

TCustomOutline::~TCustomOutline() {
  Destroying();
  DestroyHandle();  // the widget must not paint rows that go
}

TCustomOutline::Item TCustomOutline::ParseLine(const std::string& line) {
  Item item;
  std::size_t depth = 0;
  while (depth < line.size() && (line[depth] == '\t' || line[depth] == ' ')) ++depth;
  // Each leading tab or space is one level, so two tabs before "abc" give level 3 with the text
  // "abc". A line without any is level 1, the lowest there is.
  item.level = static_cast<int>(depth) + 1;
  item.text = line.substr(depth);
  return item;
}

// Turns an item number, counted from 1, into a position in m_items and raises on anything out of
// range. The public item methods go through it before they touch the vector.
std::size_t TCustomOutline::At(int index) const {
  if (index < 1 || index > ItemCount()) throw EOutlineError(kInvalidOutlineIndex);
  return static_cast<std::size_t>(index - 1);
}

// The items form a flat list in display order, and the tree exists only in their levels. A subtree
// is the item plus the deeper ones directly after it: with levels 1, 2, 3, 2, 1 the subtree at
// position 0 ends at 4, the one at position 1 ends at 3.
std::size_t TCustomOutline::SubtreeEnd(std::size_t at) const {
  std::size_t end = at + 1;
  while (end < m_items.size() && m_items[end].level > m_items[at].level) ++end;
  return end;
}

bool TCustomOutline::HasNextSibling(std::size_t at) const {
  const std::size_t end = SubtreeEnd(at);
  // The first item past the subtree is never deeper than this one. The same level makes it a
  // sibling, a lower level means the parent's children have ended.
  return end < m_items.size() && m_items[end].level == m_items[at].level;
}

const std::string& TCustomOutline::ItemText(int index) const { return m_items[At(index)].text; }
int TCustomOutline::ItemLevel(int index) const { return m_items[At(index)].level; }
bool TCustomOutline::ItemExpanded(int index) const { return m_items[At(index)].expanded; }
bool TCustomOutline::ItemHasChildren(int index) const {
  const std::size_t at = At(index);
  return at + 1 < m_items.size() && m_items[at + 1].level > m_items[at].level;
}

int TCustomOutline::ItemParent(int index) const {
  const std::size_t at = At(index);
  // The nearest earlier item with a lower level is the parent. Top level items find none and give
  // 0, which callers use as the end of the chain.
  for (std::size_t i = at; i-- > 0;)
    if (m_items[i].level < m_items[at].level) return static_cast<int>(i) + 1;
  return 0;
}

bool TCustomOutline::ItemVisible(int index) const {
  // Only the ancestors count; the item's own expanded flag decides about its children, not about
  // itself.
  for (int parent = ItemParent(index); parent != 0; parent = ItemParent(parent))
    if (!m_items[static_cast<std::size_t>(parent - 1)].expanded) return false;
  return true;
}

std::string TCustomOutline::ItemLine(int index) const {
  const Item& item = m_items[At(index)];
  // The reverse of ParseLine, except that indentation read as spaces comes back as tabs.
  return std::string(static_cast<std::size_t>(item.level - 1), '\t') + item.text;
}

int TCustomOutline::AddLine(const std::string& line) {
  const Item item = ParseLine(line);
  // A line may go at most one level deeper than the one before it. With no items that limit is
  // level 1, so every item below the top has a parent.
  const int before = m_items.empty() ? 0 : m_items.back().level;
  if (item.level > before + 1) throw EOutlineError(kOutlineFileLoad);
  m_items.push_back(item);
  ItemsChanged();
  return ItemCount();
}

int TCustomOutline::InsertLine(int index, const std::string& line) {
  if (index == ItemCount() + 1) return AddLine(line);
  const std::size_t at = At(index);
  const Item item = ParseLine(line);
  // With level 2 before and level 3 after, the new line may be level 2 or 3: level 1 would leave
  // the follower two levels deeper, level 4 would skip one.
  const int before = at == 0 ? 0 : m_items[at - 1].level;
  // The line that follows must not end up more than one level below the new one.
  if (item.level > before + 1 || m_items[at].level > item.level + 1) throw EOutlineError(kOutlineFileLoad);
  m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), item);
  // Items from this index on move down by one, so the selection moves with its item.
  if (m_selected >= index) ++m_selected;
  ItemsChanged();
  return index;
}

int TCustomOutline::AddChild(int index, const std::string& text) {
  const std::size_t at = At(index);
  // The child goes behind the whole subtree and so becomes the last child. The text is taken as it
  // is, without reading leading tabs as levels.
  const std::size_t end = SubtreeEnd(at);
  Item child;
  child.text = text;
  child.level = m_items[at].level + 1;
  m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(end), child);
  // The position counts from 0 and the selection from 1, so "greater than end" means at or after
  // the insertion. With levels 1, 2, 1 a child of item 1 goes to position 2: the result is 3, and
  // a selected item 3 becomes 4.
  if (m_selected > static_cast<int>(end)) ++m_selected;
  ItemsChanged();
  return static_cast<int>(end) + 1;
}

void TCustomOutline::SetItemText(int index, const std::string& text) {
  m_items[At(index)].text = text;
  // Levels and expanded flags stay the same, so the list of visible rows remains valid and a
  // repaint is enough.
  Changed();
}

void TCustomOutline::DeleteItem(int index) {
  const std::size_t at = At(index);
  // The children go with their item. What follows is no deeper than the deleted item was, so the
  // level rule still holds across the gap.
  const std::size_t end = SubtreeEnd(at);
  m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at), m_items.begin() + static_cast<std::ptrdiff_t>(end));
  const int removed = static_cast<int>(end - at);
  // With levels 1, 2, 2, 1, deleting item 1 removes three, and a selected item 4 becomes 1. A
  // selection inside the removed part falls back to the item before it, or to the new first item.
  if (m_selected > static_cast<int>(end)) m_selected -= removed;
  else if (m_selected > static_cast<int>(at)) m_selected = index > 1 ? index - 1 : (m_items.empty() ? 0 : 1);
  ItemsChanged();
}

void TCustomOutline::ClearItems() {
  m_items.clear();
  m_selected = 0;
  m_topRow = 0;
  ItemsChanged();
}

void TCustomOutline::SetLines(const std::vector<std::string>& lines) {
  // The new items are built aside, so a line that skips a level raises while the old items,
  // selection and scroll position are still untouched.
  std::vector<Item> items;
  items.reserve(lines.size());
  int before = 0;
  for (const std::string& line : lines) {
    Item item = ParseLine(line);
    if (item.level > before + 1) throw EOutlineError(kOutlineFileLoad);
    before = item.level;
    items.push_back(std::move(item));
  }
  m_items = std::move(items);
  m_selected = m_items.empty() ? 0 : 1;
  m_topRow = 0;
  ItemsChanged();
}

void TCustomOutline::LoadFromFile(const std::string& path) {
  TStringList lines;
  lines.LoadFromFile(path);
  std::vector<std::string> all;
  for (int i = 0; i < lines.Count(); ++i) all.push_back(lines[i]);
  // The file is read into a list of its own, so a failure to read or a bad level leaves the
  // current items in place.
  SetLines(all);
}

void TCustomOutline::Expand(int index) {
  const std::size_t at = At(index);
  // An item under a collapsed ancestor cannot be expanded on its own; its ancestors must be
  // expanded first.
  if (!ItemVisible(index)) throw EOutlineError(kParentNotExpanded);
  if (m_items[at].expanded) return;
  m_items[at].expanded = true;
  // The rows and selection are brought up to date before the event, so a handler sees the new
  // state. An item that was already expanded raises no event.
  ItemsChanged();
  m_onExpand(this);
}

void TCustomOutline::Collapse(int index) {
  const std::size_t at = At(index);
  if (!m_items[at].expanded) return;
  m_items[at].expanded = false;
  // A selection inside the collapsed part moves up to a shown ancestor here, before OnCollapse
  // runs.
  ItemsChanged();
  m_onCollapse(this);
}

void TCustomOutline::FullExpand() {
  // Sets the flags directly, so OnExpand is not raised; the same goes for FullCollapse and
  // ExpandSubtree with their events.
  for (Item& item : m_items) item.expanded = true;
  ItemsChanged();
}

void TCustomOutline::FullCollapse() {
  // Clearing the top level hides everything below it. Deeper items keep their flags, so expanding
  // a top item again shows its subtree as it was.
  for (Item& item : m_items)
    if (item.level == 1) item.expanded = false;
  ItemsChanged();
}

void TCustomOutline::ExpandSubtree(int index) {
  const std::size_t at = At(index);
  if (!ItemVisible(index)) throw EOutlineError(kParentNotExpanded);
  // SubtreeEnd looks only at levels, so changing the flags inside the loop does not move its end.
  for (std::size_t i = at; i < SubtreeEnd(at); ++i) m_items[i].expanded = true;
  ItemsChanged();
}

// ---- selection ----

const std::vector<int>& TCustomOutline::VisibleItems() const {
  // Holds the numbers of the shown items in row order, rebuilt only after ItemsChanged marked it
  // stale. The reference stays the same object, so its contents change with the next rebuild.
  if (!m_visibleStale) return m_visible;
  m_visible.clear();
  int hiddenBelow = 0;  // items deeper than this level are under a collapsed item; 0: none
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    const Item& item = m_items[i];
    if (hiddenBelow != 0 && item.level > hiddenBelow) continue;
    // With levels 1, 2, 3, 2, 1 and only item 2 collapsed among the parents, item 3 is skipped
    // because 3 is greater than 2, and item 4 ends the hidden part: the rows are 1, 2, 4, 5. A
    // leaf that is not expanded sets the limit too, without effect, as nothing deeper follows it.
    hiddenBelow = item.expanded ? 0 : item.level;
    m_visible.push_back(static_cast<int>(i) + 1);
  }
  m_visibleStale = false;
  return m_visible;
}

int TCustomOutline::ItemAtRow(int row) const {
  const std::vector<int>& visible = VisibleItems();
  // Gives 0 for a row without an item, which no real item number can be.
  return row >= 0 && row < static_cast<int>(visible.size()) ? visible[static_cast<std::size_t>(row)] : 0;
}

int TCustomOutline::RowOfItem(int index) const {
  const std::vector<int>& visible = VisibleItems();
  // The visible numbers are ascending, so a binary search will do. A hidden item gives -1.
  const auto it = std::lower_bound(visible.begin(), visible.end(), index);
  return it != visible.end() && *it == index ? static_cast<int>(it - visible.begin()) : -1;
}

int TCustomOutline::SelectedItem() const {
  // MouseDown only marks the selection as forgotten; the first reader afterwards takes it again
  // from the item at m_row. Read the selection through this method, since m_selected may be out of
  // date until then.
  if (m_selectedForgotten) {
    const_cast<TCustomOutline*>(this)->m_selected = ItemAtRow(m_row);
    m_selectedForgotten = false;
  }
  return m_selected;
}

void TCustomOutline::SetSelectedItem(int index) {
  // Called only for its range check, which raises before anything changes.
  At(index);
  if (!ItemVisible(index)) throw EOutlineError(kInvalidOutlineIndex);
  m_selected = index;
  m_selectedForgotten = false;
  m_row = RowOfItem(index);
  if (m_row < m_topRow) m_topRow = m_row;
  // Counts the rows that fit completely, at least one: a client height of 97 with rows of 16 gives
  // 6. Selecting row 6 with the top at 0 then scrolls the top to 1.
  const int shown = std::max(1, ClientHeight() / std::max(1, m_itemHeight));
  if (m_row >= m_topRow + shown) m_topRow = m_row - shown + 1;
  Invalidate();
}

void TCustomOutline::SetRow(int row) {
  const int item = ItemAtRow(row);
  // A row without an item leaves the selection alone.
  if (item != 0) SetSelectedItem(item);
}

void TCustomOutline::SetTopRow(int row) {
  // The last row may stand at the top; with no rows the result is 0.
  m_topRow = std::clamp(row, 0, std::max(0, RowCount() - 1));
  Invalidate();
}

void TCustomOutline::ClampSelection() {
  if (m_items.empty()) {
    m_selected = 0;
    m_row = -1;
    return;
  }
  // Settles a forgotten selection first, as the lines below read m_selected directly.
  SelectedItem();
  if (m_selected < 1 || m_selected > ItemCount()) m_selected = 1;
  // A selected item that a collapse hid gives way to its shown ancestor.
  while (!ItemVisible(m_selected)) m_selected = ItemParent(m_selected);
  m_row = RowOfItem(m_selected);
  m_topRow = std::clamp(m_topRow, 0, std::max(0, RowCount() - 1));
}

void TCustomOutline::ItemsChanged() {
  // Must come first: ClampSelection asks for rows, and without the mark it would get those from
  // before the change.
  m_visibleStale = true;
  ClampSelection();
  Changed();
}

void TCustomOutline::Changed() {
  // A handler called during painting may change properties of the outline; without this, each
  // paint could ask for the next one.
  if (m_painting) return;
  Invalidate();
}

// ---- appearance ----

void TCustomOutline::SetOutlineStyle(TOutlineStyle v) {
  m_outlineStyle = v;
  Changed();
}
void TCustomOutline::SetOptions(TOutlineOptions v) {
  m_options = v;
  Changed();
}
void TCustomOutline::SetStyle(TOutlineType v) {
  m_style = v;
  Changed();
}
void TCustomOutline::SetItemHeight(int v) {
  // At least 1, because PaintRows moves down by this height and would not get past its first row
  // with 0.
  m_itemHeight = std::max(1, v);
  Changed();
}

void TCustomOutline::SetCellFont(TFont* v) {
  m_cellFont->Assign(*v);
  // The outline's own font changes too. DrawRow starts each row from that font, so a font assigned
  // here lasts beyond the row being coloured.
  Font()->Assign(*v);
}

const TBitmap* TCustomOutline::CellPicture(const std::string& name) {
  TComponent* owner = Owner();
  // The name is looked up among the components of the outline's owner. No owner, no such
  // component, another kind of component or an empty picture all give null, and DrawRow then uses
  // the normal picture.
  TComponent* found = owner != nullptr ? owner->FindComponent(name) : nullptr;
  if (auto* image = dynamic_cast<TImage*>(found); image != nullptr && !image->Picture()->Empty()) {
    // One bitmap per thread is shared by all calls, so the returned pointer is good only until the
    // next call overwrites it.
    static thread_local TBitmap decoded;
    decoded.SetGraphic(image->Picture()->Graphic());
    return &decoded;
  }
  return nullptr;
}

const TBitmap& TCustomOutline::PictureOf(std::size_t at) const {
  const bool children = at + 1 < m_items.size() && m_items[at + 1].level > m_items[at].level;
  // An item without children takes the leaf picture whatever its expanded flag says.
  if (!children) return *m_pictureLeaf;
  return m_items[at].expanded ? *m_pictureOpen : *m_pictureClosed;
}

// ---- painting ----

void TCustomOutline::PaintRows(TCanvas& canvas) {
  // While this is set, Changed() does not ask for another paint.
  m_painting = true;
  m_paintError = nullptr;
  canvas.Brush()->SetColor(Color());
  canvas.FillRect(canvas.ClipRect());
  const int rows = RowCount();
  for (int row = m_topRow, y = 0; row < rows && y < ClientHeight(); ++row, y += m_itemHeight)
    DrawRow(canvas, row, Rect(0, y, ClientWidth(), y + m_itemHeight));
  if (m_items.empty()) DrawRow(canvas, 0, Rect(0, 0, ClientWidth(), m_itemHeight));
  m_painting = false;
  // A failing handler does not open its box inside the paint: the box comes once, after it.
  if (m_paintError) {
    std::exception_ptr error = m_paintError;
    m_paintError = nullptr;
    Application().HandleExceptionLater(error);
  }
}

void TCustomOutline::DrawRow(TCanvas& canvas, int row, const TRect& rect) {
  // 1. No items, owner draw.
  if (m_items.empty()) {
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(rect);
    return;
  }
  const int index = ItemAtRow(row);
  if (index == 0) return;
  const std::size_t at = static_cast<std::size_t>(index - 1);
  const bool selected = index == SelectedItem();
  // The handler draws the whole row itself; the fonts, colours and parts below are skipped.
  if (m_style == otOwnerDraw) {
    m_onDrawItem(this, row, rect, selected);
    return;
  }
  // 2. The outline's font and colour.
  canvas.Font()->Assign(*Font());
  canvas.Brush()->SetColor(Color());
  m_cellColor = Color();
  // 3. The module colours, re-fonts and re-pictures the row.
  if (m_onCalcCellColors && !m_paintError) {
    // The handler works through the Cell properties, so they are set afresh for each row;
    // otherwise the font or picture of the previous row would carry over.
    m_cellFont->Assign(*canvas.Font());
    m_cellRow = row;
    m_cellBitmap.clear();
    m_cellValue = m_items[at].text;
    try {
      m_onCalcCellColors(this, nullptr, TGridDrawState{}, false, nullptr, nullptr);
    } catch (...) {
      m_paintError = std::current_exception();
      // A handler may fail halfway, so whatever it had already set is put back and the row is
      // drawn in the normal look.
      m_cellFont->Assign(*canvas.Font());
      m_cellColor = Color();
      m_cellBitmap.clear();
    }
    canvas.Font()->Assign(*m_cellFont);
  }
  // 4. The row in the outline's colour.
  canvas.Brush()->SetColor(Color());
  canvas.Pen()->SetColor(Color());
  canvas.FillRect(rect);
  // 5. The style's parts from the left: tree lines or plus/minus, picture, text.
  const Item& item = m_items[at];
  const bool root = m_options.Contains(ooDrawTreeRoot);
  const bool tree = OutlineStyleHasTree(m_outlineStyle);
  // Level 3 starts at 32, or at 48 when a tree style also draws the root column. MouseDown repeats
  // this sum to find the sign, so the two must stay equal.
  int x = (item.level - 1) * kOutlineIndent + (tree && root ? kOutlineIndent : 0);
  if (tree) DrawTreeLines(canvas, at, rect, x);
  const bool hasChildren = at + 1 < m_items.size() && m_items[at + 1].level > item.level;
  if (OutlineStyleHasPlusMinus(m_outlineStyle)) {
    if (hasChildren) {
      const TBitmap& sign = item.expanded ? *m_pictureMinus : *m_picturePlus;
      // Centres the 9 pixel box: a row of 16 puts it 3 pixels below the top.
      const int top = rect.Top + (rect.Height() - 9) / 2;
      if (!sign.Empty()) {
        canvas.Draw(x + 3, top, sign);
      } else {
        canvas.Pen()->SetColor(clGray);
        canvas.Brush()->SetColor(clWindow);
        canvas.Rectangle(x + 3, top, x + 12, top + 9);
        canvas.Pen()->SetColor(clBlack);
        SolidOutlineLine(canvas, x + 5, top + 4, x + 10, top + 4);
        // The upright stroke turns the minus into a plus.
        if (!item.expanded) SolidOutlineLine(canvas, x + 7, top + 2, x + 7, top + 7);
      }
    }
    // Leaves advance as well, so the texts of one level line up with or without a box.
    x += kOutlineIndent;
  }
  const bool defaultStyle = m_outlineStyle == osTreePictureText;
  if (OutlineStyleHasPicture(m_outlineStyle)) {
    // The handler's picture, like its cell colour further down, counts only in the
    // osTreePictureText style.
    const TBitmap* picture = defaultStyle && !m_cellBitmap.empty() ? CellPicture(m_cellBitmap) : nullptr;
    if (picture == nullptr) picture = &PictureOf(at);
    const int size = rect.Height();
    if (!picture->Empty() && m_options.Contains(ooStretchBitmaps)) {
      canvas.StretchDraw(Rect(x, rect.Top, x + size, rect.Bottom), *picture);
      x += size;
    } else if (!picture->Empty()) {
      canvas.Draw(x, rect.Top + (rect.Height() - picture->Height()) / 2, *picture);
      x += picture->Width();
    } else {
      // No picture given: a plain sheet, filled when the item has children.
      canvas.Pen()->SetColor(clGray);
      canvas.Brush()->SetColor(hasChildren ? clYellow : clWindow);
      canvas.Rectangle(x + 2, rect.Top + 2, x + size - 2, rect.Bottom - 2);
      x += size;
    }
  }
  const int textX = x + 2;
  // Measured after the handler's font was set on the canvas, so the background and focus frame fit
  // the text as it is drawn.
  const TRect textArea = Rect(textX - 1, rect.Top, textX + canvas.TextWidth(item.text) + 2, rect.Bottom);
  TColor textBack = Color();
  // The highlight wins over the handler's colours on the selected row.
  if (selected) {
    textBack = clHighlight;
    canvas.Font()->SetColor(clHighlightText);
  } else if (defaultStyle) {
    textBack = m_cellColor;
  }
  canvas.Brush()->SetColor(textBack);
  canvas.FillRect(textArea);
  canvas.TextOut(textX, rect.Top + (rect.Height() - canvas.TextHeight(item.text)) / 2, item.text);
  // 7. The focus rectangle.
  if (selected && m_options.Contains(ooDrawFocusRect)) {
    canvas.Brush()->SetColor(clGray);
    canvas.FrameRect(textArea);
  }
}

void TCustomOutline::DrawTreeLines(TCanvas& canvas, std::size_t at, const TRect& rect, int pictureX) const {
  // 6. Grey lines; those continuing the ancestors' levels solid, the item's own dotted.
  const bool root = m_options.Contains(ooDrawTreeRoot);
  const int middle = rect.Top + rect.Height() / 2;
  canvas.Pen()->SetColor(clGray);
  canvas.Pen()->SetStyle(psSolid);
  canvas.Pen()->SetWidth(1);
  int level = m_items[at].level;
  // The x of a level's line, in the middle of its 16 pixel column. Level 1 gives 8 with the root
  // shown and -8 without; a negative value means that no line is drawn for that level.
  auto column = [&](int l) { return (l - (root ? 1 : 2)) * kOutlineIndent + kOutlineIndent / 2; };
  for (std::size_t i = at; i-- > 0 && level > 1;) {
    // Going backwards, each item with a lower level than the last one found is the next ancestor.
    // It gets a line through this row only if a sibling of its own follows further down.
    if (m_items[i].level >= level) continue;
    level = m_items[i].level;
    if (column(level) >= 0 && HasNextSibling(i)) SolidOutlineLine(canvas, column(level), rect.Top, column(level), rect.Bottom);
  }
  const int own = column(m_items[at].level);
  if (own < 0) return;
  // The last child's line stops at the middle and forms a corner. Otherwise it runs to the last
  // pixel of the row, as the dotted line includes its end point.
  const int bottom = HasNextSibling(at) ? rect.Bottom - 1 : middle;
  DottedOutlineLine(canvas, own, rect.Top, own, bottom, clGray);
  DottedOutlineLine(canvas, own, middle, pictureX - 1, middle, clGray);
}

// ---- mouse and keys ----

void TCustomOutline::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Set for every button and position. A left press on a row clears it again through
  // SetSelectedItem; after any other press the selection is read anew from m_row.
  m_selectedForgotten = true;
  if (button == mbLeft) {
    // With the top row at 2 and rows of 16, a press at y 35 meets row 4.
    const int row = m_topRow + y / std::max(1, m_itemHeight);
    if (const int index = ItemAtRow(row); index != 0) {
      SetSelectedItem(index);
      const int level = ItemLevel(index);
      const bool tree = OutlineStyleHasTree(m_outlineStyle);
      const int signX = (level - 1) * kOutlineIndent + (tree && m_options.Contains(ooDrawTreeRoot) ? kOutlineIndent : 0);
      // Only the sign's own 16 pixel column toggles, and only for an item with children; elsewhere
      // on the row a press just selects.
      if (OutlineStyleHasPlusMinus(m_outlineStyle) && x >= signX && x < signX + kOutlineIndent && ItemHasChildren(index))
        ItemExpanded(index) ? Collapse(index) : Expand(index);
    }
  }
  // Comes last, so a handler already sees the new selection and the toggled item.
  m_onMouseDown(this, button, shift, x, y);
}

void TCustomOutline::DblClick(int x, int y) {
  const int index = ItemAtRow(m_topRow + y / std::max(1, m_itemHeight));
  (void)x;
  // The whole row counts here, in every outline style, not just the sign's column.
  if (index != 0 && ItemHasChildren(index)) ItemExpanded(index) ? Collapse(index) : Expand(index);
  m_onDblClick(this);
}

void TCustomOutline::KeyDown(std::uint16_t& key, TShiftState shift) {
  // The base goes first and gets the key by reference, so the switch below works with whatever
  // value it leaves.
  TWinControl::KeyDown(key, shift);
  const int item = SelectedItem();
  if (item == 0) return;
  switch (key) {
    case kOutlineKeyUp: SetRow(std::max(0, m_row - 1)); break;
    case kOutlineKeyDown: SetRow(std::min(RowCount() - 1, m_row + 1)); break;
    case kOutlineKeyHome: SetRow(0); break;
    case kOutlineKeyEnd: SetRow(RowCount() - 1); break;
    case kOutlineKeyAdd: Expand(item); break;
    case kOutlineKeySubtract: Collapse(item); break;
    // Other keys return with their value intact; only a key used here is set to 0.
    default: return;
  }
  key = 0;
}

}  // namespace vcl
