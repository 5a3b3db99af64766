// The tree control of the 4GL.
#include "controls/Tree.h"

#include "controls/ListCommands.h"
#include "core/KeywordList.h"
#include "core/Finder.h"
#include "core/RuntimeError.h"
#include "vcl/DragDrop.h"
#include "vcl/ExtCtrls.h"

namespace kv {
namespace {

// Puts a current-item view over the outline, driven by properties and by commands in Order. Items
// are numbered from 1, and a SelectedItem of 0 means no selection, for which Item, Node and
// Expanded answer with empty, 0 and false. SetOrder tries the tree's own words first and leaves
// other text to the shared list commands.
constexpr const char* kTreeReadOnly = "Eigenschaft kann nicht gesetzt werden";

enum class TreeCommand { OpenAdjacent, OpenTree, CloseTree, Open, Close };
struct TreeCommandWord {
  const char* word;
  TreeCommand command;
};
// Compared as whole words, so "open" does not catch "opentree" and the order of the entries does
// not matter.
constexpr TreeCommandWord kTreeCommands[] = {
    {"openadjacent", TreeCommand::OpenAdjacent}, {"opentree", TreeCommand::OpenTree},
    {"closetree", TreeCommand::CloseTree},       {"open", TreeCommand::Open},
    {"close", TreeCommand::Close},
};

// Tabs in an outline's lines show the depth; without them SetItem can find an item by its text at
// any level.
std::string WithoutTabs(const std::string& line) {
  std::string out;
  for (char c : line)
    if (c != '\t') out += c;
  return out;
}

}  // namespace

const vcl::TMetaClass& TKVTree::StaticClass() {
  using T = TKVTree;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<T, vcl::TOutline>("TKVTree").Props({
      vcl::Prop("Item", &T::Item, &T::SetItem),
      vcl::Prop("NewItem", &T::NewItem, &T::SetNewItem, vcl::Stored<T>{false}),
      vcl::Prop("NewChild", &T::NewChild, &T::SetNewChild, vcl::Stored<T>{false}),
      vcl::Prop("Order", &T::Order, &T::SetOrder),
      vcl::Prop("ItemIndex", &T::ItemIndex, &T::SetItemIndex, vcl::Stored<T>{false}),
      vcl::Prop("ItemCount", &T::ItemCountProp, &T::SetItemCountProp, vcl::Stored<T>{false}),
      vcl::Prop("Node", &T::Node, &T::SetNode, vcl::Stored<T>{false}),
      vcl::Prop("Expanded", &T::Expanded, &T::SetExpanded, vcl::Stored<T>{false}),
  });
  return meta;
}

TKVTree::TKVTree(vcl::TComponent* owner) : vcl::TOutline(owner) { SetOptions({vcl::ooStretchBitmaps}); }

std::string TKVTree::Item() const {
  const int item = SelectedItem();
  return item == 0 ? std::string() : ItemLine(item);
}

void TKVTree::SetItem(const std::string& v) {
  // The first match wins, so of two items with the same text only the upper one can be chosen this
  // way. Lines count from 0 and items from 1, hence i + 1. Without a match the selection stays.
  for (int i = 0; i < Lines()->Count(); ++i)
    if (WithoutTabs(Lines()->Get(i)) == v) return SetItemIndex(i + 1);
}

void TKVTree::SetNewItem(const std::string& v) {
  m_newItem = v;
  AddLine(v);
  Repaint();
}

void TKVTree::SetNewChild(const std::string& v) {
  m_newChild = v;
  AddChild(SelectedItem(), v);
  Repaint();
}

void TKVTree::SetItemIndex(int v) {
  // 0 stands for the first item and is refused only when the tree is empty. With 5 items, 0
  // selects item 1, while -1 and 6 raise errors.
  if (v < 0 || (v == 0 && ItemCount() == 0)) throw vcl::EOutlineError(vcl::kInvalidSelection);
  int item = v == 0 ? 1 : v;
  if (item > ItemCount()) throw vcl::EOutlineError(vcl::kInvalidOutlineIndex);
  while (!ItemVisible(item)) item = ItemParent(item);
  // An item hidden in a closed branch has been replaced by its nearest visible ancestor: if item 7
  // lies under the closed item 5, item 5 is selected.
  SetSelectedItem(item);
}

void TKVTree::SetItemCountProp(int) { throw RuntimeError(kTreeReadOnly); }
void TKVTree::SetNode(int) { throw RuntimeError(kTreeReadOnly); }

int TKVTree::Node() const {
  const int item = SelectedItem();
  if (item == 0) return 0;
  // The parent's number counted from 0: a child of item 3 gives 2. A child of item 1 gives 0, the
  // same as no selection.
  return ItemParent(item) - 1;
}

bool TKVTree::Expanded() const {
  const int item = SelectedItem();
  return item != 0 && ItemExpanded(item);
}

void TKVTree::SetExpanded(bool v) {
  const int item = SelectedItem();
  v ? Expand(item) : Collapse(item);
}

void TKVTree::SetOrder(const std::string& v) {
  // The whole text is translated and compared, so one of these words followed by an argument goes
  // on to the list commands.
  const std::string english = TranslateToEnglish(v);
  for (const TreeCommandWord& c : kTreeCommands) {
    if (english != c.word) continue;
    switch (c.command) {
      case TreeCommand::OpenAdjacent: ExpandSubtree(SelectedItem()); break;
      case TreeCommand::OpenTree: FullExpand(); break;
      case TreeCommand::CloseTree: FullCollapse(); break;
      case TreeCommand::Open: Expand(SelectedItem()); break;
      case TreeCommand::Close: Collapse(SelectedItem()); break;
    }
    // Leaves before m_order is set, so Order still reads as the last text that went to the list
    // commands.
    return;
  }
  m_order = v;
  // The list commands get the index counted from 0, so an ItemIndex of 0 arrives as -1.
  ExecuteListCommand(Name(), v, *Lines(), "Lines", ItemIndex() - 1);
}

}  // namespace kv

namespace kv {

const vcl::TBitmap* TKVTree::CellPicture(const std::string& name) {
  TFinder* finder = Finder();
  vcl::TComponent* found = finder != nullptr ? finder->FindComponentByPath(Owner(), name) : nullptr;
  auto* image = dynamic_cast<vcl::TImage*>(found);
  // No image control of that name, or one without a picture: the usual picture instead.
  if (image == nullptr || image->Picture()->Empty()) return nullptr;
  // The result points at this one member, so the next picture found overwrites it; a caller has to
  // use it before asking for another.
  m_cellPicture.SetGraphic(image->Picture()->Graphic());
  return &m_cellPicture;
}

void TKVTree::DblClick(int x, int y) {
  MouseDown(vcl::mbLeft, {}, x, y);  // first as an ordinary click, which selects the row
  vcl::TOutline::DblClick(x, y);
  // Begins a drag only when the control drags automatically, is not being designed and no drag is
  // under way, as the mouse handling above may have started one. Passing false makes the drag wait
  // until the mouse has moved a little, so a plain double click does not become one.
  if (DragMode() == vcl::dmAutomatic && !IsDesigning() && vcl::DragSource() == nullptr) BeginDrag(false);
}

}  // namespace kv
