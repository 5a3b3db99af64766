// TKVTree: the 4GL's tree control, an outline that modules fill and query through NewItem,
// NewChild, Item, ItemIndex and Node and steer through Order (tree commands, else list
// commands). Rows are coloured by the module's OnCalcCellColors handler (vcl/Outline.h).
#pragma once

#include <string>

#include "vcl/Outline.h"
#include "vcl/Picture.h"

namespace kv {

class TKVTree : public vcl::TOutline {
public:
  KV_CLASS(TKVTree)
  explicit TKVTree(vcl::TComponent* owner);

  // The selected item's line (a tab per level below the top, then the text); empty without items.
  std::string Item() const;
  // Selects the first line equal, tabs removed, as ItemIndex selects its item; none: nothing changes.
  void SetItem(const std::string& v);
  const std::string& NewItem() const { return m_newItem; }
  void SetNewItem(const std::string& v);
  const std::string& NewChild() const { return m_newChild; }
  void SetNewChild(const std::string& v);
  const std::string& Order() const { return m_order; }
  void SetOrder(const std::string& v);
  int ItemIndex() const { return SelectedItem(); }
  // A hidden item selects its nearest shown ancestor; 0 selects item 1.
  void SetItemIndex(int v);
  int ItemCountProp() const { return ItemCount(); }
  void SetItemCountProp(int v);
  // The position (from 0) of the selected item's parent in Lines, -1 for a top-level item,
  // 0 for an empty tree.
  int Node() const;
  void SetNode(int v);
  bool Expanded() const;
  void SetExpanded(bool v);

  // An image control found through the finder (other forms and dotted names too).
  const vcl::TBitmap* CellPicture(const std::string& name) override;
  // A double click is handled as a click first (it selects the row); with automatic
  // dragging a drag then waits for the mouse to pass the threshold, as after a press.
  void DblClick(int x, int y) override;

private:
  std::string m_newItem;
  std::string m_newChild;
  std::string m_order;
  vcl::TBitmap m_cellPicture;
};

}  // namespace kv
