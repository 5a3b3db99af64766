// The text list of the 4GL.
#include "controls/TextList.h"

#include "controls/ListCommands.h"

namespace kv {

// Keeps a list of lines with a current index and edits it through property writes. Reading Item
// looks the line up by the index, writing it searches for the line and sets the index; Order
// passes the command text on to ExecuteListCommand with the list and the index. NewItem and
// ItemCount leave the index alone, so it may point past the end after a cut.
const vcl::TMetaClass& TTextList::StaticClass() {
  using L = TTextList;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<L, vcl::TComponent>("TTextList").Props({
      vcl::Prop("ItemIndex", &L::ItemIndex, &L::SetItemIndex, vcl::Default{-1}),
      vcl::Prop("Item", &L::Item, &L::SetItem, vcl::Stored<L>{false}),
      vcl::Prop("NewItem", &L::NewItem, &L::SetNewItem, vcl::Stored<L>{false}),
      vcl::Prop("Order", &L::Order, &L::SetOrder, vcl::Stored<L>{false}),
      vcl::Prop("ItemCount", &L::ItemCount, &L::SetItemCount, vcl::Stored<L>{false}),
      vcl::Prop("Lines", &L::Lines, &L::SetLines),
  });
  return meta;
}

TTextList::TTextList(vcl::TComponent* owner) : vcl::TComponent(owner), m_lines(std::make_unique<vcl::TStringList>()) {}
TTextList::~TTextList() = default;

std::string TTextList::Item() const { return ItemAt(*m_lines, m_itemIndex); }
// The index is overwritten even when no line matches, so a failed search loses the former choice.
void TTextList::SetItem(const std::string& v) { m_itemIndex = m_lines->IndexOf(v); }

void TTextList::SetNewItem(const std::string& v) {
  m_newItem = v;
  m_lines->Add(v);
}

void TTextList::SetItemCount(int v) {
  if (v >= 0) CutToCount(*m_lines, v);
}

void TTextList::SetOrder(const std::string& v) {
  m_order = v;
  ExecuteListCommand(Name(), v, *m_lines, "Lines", m_itemIndex);
}

}  // namespace kv
