// The list box, combo box and memo of the 4GL.
#include "controls/ListControls.h"

#include "base/AnsiCase.h"
#include "controls/ListCommands.h"
#include "core/KeywordList.h"

namespace kv {
namespace {

// The Windows virtual-key code of the Insert key, compared in TKVMemo::KeyDown.
constexpr std::uint16_t kVkInsert = 0x2D;

}  // namespace

// ---- TKVListBox ----

const vcl::TMetaClass& TKVListBox::StaticClass() {
  using L = TKVListBox;
  // NewItem is not stored: its setter adds an entry, so reading it back with the form would add
  // that entry again.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<L, vcl::TListBox>("TKVListBox").Props({
      vcl::Prop("ItemIndex", &L::ItemIndex, &L::SetItemIndex),
      vcl::Prop("Item", &L::Item, &L::SetItem),
      vcl::Prop("NewItem", &L::NewItem, &L::SetNewItem, vcl::Stored<L>{false}),
      vcl::Prop("Order", &L::Order, &L::SetOrder),
      vcl::Prop("ItemCount", &L::ItemCount, &L::SetItemCount),
      vcl::Prop("RTL", &L::RightToLeft, &L::SetRightToLeft, vcl::Default{false}),
  });
  return meta;
}

TKVListBox::TKVListBox(vcl::TComponent* owner) : vcl::TListBox(owner) {}

// Empty while nothing is chosen, since ItemAt answers an index outside the list with an empty
// text.
std::string TKVListBox::Item() const { return ItemAt(*Items(), ItemIndex()); }
void TKVListBox::SetItem(const std::string& v) { SetItemIndex(Items()->IndexOf(v)); }

// Every assignment adds an entry, even with the same text twice. Reading NewItem gives the text
// last assigned, not an entry of the list.
void TKVListBox::SetNewItem(const std::string& v) {
  m_newItem = v;
  Items()->Add(v);
}

// The text is kept before the command runs, so Order reads back what was assigned even when the
// command raises.
void TKVListBox::SetOrder(const std::string& v) {
  m_order = v;
  ExecuteListCommand(Name(), v, *Items(), "Items", ItemIndex());
}

// A count of zero or below empties the list.
void TKVListBox::SetItemCount(int v) { CutToCount(*Items(), v); }

// ---- TKVComboBox ----

const vcl::TMetaClass& TKVComboBox::StaticClass() {
  using C = TKVComboBox;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<C, vcl::TComboBox>("TKVComboBox").Props({
      vcl::Prop("ItemIndex", &C::ItemIndex, &C::SetItemIndex),
      vcl::Prop("Item", &C::Item, &C::SetItem),
      vcl::Prop("NewItem", &C::NewItem, &C::SetNewItem, vcl::Stored<C>{false}),
      vcl::Prop("Order", &C::Order, &C::SetOrder, vcl::Stored<C>{false}),
      vcl::Prop("ItemCount", &C::ItemCount, &C::SetItemCount),
      vcl::Prop("ReadOnly", &C::ReadOnly, &C::SetReadOnly, vcl::Stored<C>{false}),
      vcl::Prop("RTL", &C::RightToLeft, &C::SetRightToLeft, vcl::Default{false}),
  });
  return meta;
}

TKVComboBox::TKVComboBox(vcl::TComponent* owner) : vcl::TComboBox(owner) {}

std::string TKVComboBox::Item() const { return ItemAt(*Items(), ItemIndex()); }
// A text that is not among the entries gives index -1, which leaves nothing chosen.
void TKVComboBox::SetItem(const std::string& v) { SetItemIndex(Items()->IndexOf(v)); }

void TKVComboBox::SetNewItem(const std::string& v) {
  m_newItem = v;
  Items()->Add(v);
}

void TKVComboBox::SetOrder(const std::string& v) {
  m_order = v;
  // Tested ahead of the list commands, because ExecuteListCommand does not know this word and
  // would raise "Befehl unbekannt".
  if (base::AnsiLowerCase(TranslateToEnglish(v)) == "dropdown") {
    // The handler may have changed the entries; the widget takes them over.
    DroppedDown();
    Sync(vcl::Aspect::Specific);
    return;
  }
  ExecuteListCommand(Name(), v, *Items(), "Items", ItemIndex());
}

void TKVComboBox::SetItemCount(int v) { CutToCount(*Items(), v); }

// ---- TKVMemo ----

const vcl::TMetaClass& TKVMemo::StaticClass() {
  using M = TKVMemo;
  // Of these only InsertMode is stored with the form. The others act on the lines or on the memo's
  // own index, which starts at 0 each time.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<M, vcl::TMemo>("TKVMemo").Props({
      vcl::Prop("ItemIndex", &M::ItemIndex, &M::SetItemIndex, vcl::Stored<M>{false}),
      vcl::Prop("Item", &M::Item, &M::SetItem, vcl::Stored<M>{false}),
      vcl::Prop("NewItem", &M::NewItem, &M::SetNewItem, vcl::Stored<M>{false}),
      vcl::Prop("Order", &M::Order, &M::SetOrder, vcl::Stored<M>{false}),
      vcl::Prop("ItemCount", &M::ItemCount, &M::SetItemCount, vcl::Stored<M>{false}),
      vcl::Prop("InsertMode", &M::InsertMode, &M::SetInsertMode, vcl::Default{true}),
  });
  return meta;
}

TKVMemo::TKVMemo(vcl::TComponent* owner) : vcl::TMemo(owner) {}

// The index starts at 0, so until it is set this is the first line, or empty when there are no
// lines.
std::string TKVMemo::Item() const { return ItemAt(*Lines(), m_itemIndex); }
// An unknown text sets the index to -1: Item then reads empty, and commands that work on the
// current entry raise the list's index error.
void TKVMemo::SetItem(const std::string& v) { m_itemIndex = Lines()->IndexOf(v); }

void TKVMemo::SetNewItem(const std::string& v) {
  m_newItem = v;
  Lines()->Add(v);
}

void TKVMemo::SetOrder(const std::string& v) {
  m_order = v;
  // The index goes in by value and no command moves it. With lines a, b, c and index 1,
  // "deleteitem" removes b, and Item then reads c.
  ExecuteListCommand(Name(), v, *Lines(), "Lines", m_itemIndex);
}

void TKVMemo::SetItemCount(int v) { CutToCount(*Lines(), v); }

void TKVMemo::KeyDown(std::uint16_t& key, vcl::TShiftState shift) {
  // The mode changes before the inherited handling, which still receives the key unaltered.
  // Shift+Insert is left out because the platform uses it for pasting.
  if (key == kVkInsert && !shift.Contains(vcl::ssShift)) SetInsertMode(!InsertMode());
  vcl::TMemo::KeyDown(key, shift);
}

}  // namespace kv
