// The 4GL's list box, combo box and memo: the platform's controls with the item properties
// (ItemIndex, Item, NewItem, ItemCount), the list commands through Order, and RTL.
// The radio group is in RadioGroup.h.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/StdCtrls.h"

namespace kv {

class TKVListBox : public vcl::TListBox {
public:
  KV_CLASS(TKVListBox)
  explicit TKVListBox(vcl::TComponent* owner);
  std::string Item() const;
  // The first entry equal to the text is chosen; none: nothing is.
  void SetItem(const std::string& v);
  const std::string& NewItem() const { return m_newItem; }
  void SetNewItem(const std::string& v);
  const std::string& Order() const { return m_order; }
  void SetOrder(const std::string& v);
  int ItemCount() const { return Items()->Count(); }
  void SetItemCount(int v);

private:
  std::string m_newItem;
  std::string m_order;
};

class TKVComboBox : public vcl::TComboBox {
public:
  KV_CLASS(TKVComboBox)
  explicit TKVComboBox(vcl::TComponent* owner);
  std::string Item() const;
  void SetItem(const std::string& v);
  const std::string& NewItem() const { return m_newItem; }
  void SetNewItem(const std::string& v);
  const std::string& Order() const { return m_order; }
  // "dropdown" ("ListeAufklappen") as the whole text runs the drop-down handler; any other
  // text is a list command.
  void SetOrder(const std::string& v);
  int ItemCount() const { return Items()->Count(); }
  void SetItemCount(int v);
  // Only a choice from the list (csDropDownList) when true, else a line to type.
  bool ReadOnly() const { return Style() == vcl::csDropDownList; }
  void SetReadOnly(bool v) { SetStyle(v ? vcl::csDropDownList : vcl::csDropDown); }

private:
  std::string m_newItem;
  std::string m_order;
};

class TKVMemo : public vcl::TMemo {
public:
  KV_CLASS(TKVMemo)
  explicit TKVMemo(vcl::TComponent* owner);
  // A number the memo keeps for Item and the list commands, independent of the caret.
  int ItemIndex() const { return m_itemIndex; }
  void SetItemIndex(int v) { m_itemIndex = v; }
  std::string Item() const;
  void SetItem(const std::string& v);
  const std::string& NewItem() const { return m_newItem; }
  void SetNewItem(const std::string& v);
  const std::string& Order() const { return m_order; }
  void SetOrder(const std::string& v);
  int ItemCount() const { return Lines()->Count(); }
  void SetItemCount(int v);
  // False: overwrite mode, each typed character replaces the one after the caret.
  bool InsertMode() const { return !Overwrite(); }
  void SetInsertMode(bool v) { SetOverwrite(!v); }
  // Insert without Shift toggles InsertMode.
  void KeyDown(std::uint16_t& key, vcl::TShiftState shift) override;

private:
  int m_itemIndex = 0;
  std::string m_newItem;
  std::string m_order;
};

}  // namespace kv
