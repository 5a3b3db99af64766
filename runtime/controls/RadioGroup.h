// The 4GL's radio group: a group box with one radio button (TKVGroupButton) per entry of
// Items, arranged in Columns, with the item properties and list commands of the other list
// controls, RTL and a TabStop that reaches every button.
#pragma once

#include <memory>
#include <string>

#include "vcl/StdCtrls.h"

namespace kv {

class TKVRadioGroup;

// One button of a group, created and freed by the group as its entries change.
class TKVGroupButton : public vcl::TRadioButton {
public:
  KV_CLASS(TKVGroupButton)
  explicit TKVGroupButton(vcl::TComponent* owner);
  // A person's click (or checking it) chooses the button's entry in its group.
  void Click() override;
};

class TKVRadioGroup : public vcl::TGroupBox {
public:
  KV_CLASS(TKVRadioGroup)
  explicit TKVRadioGroup(vcl::TComponent* owner);
  ~TKVRadioGroup() override;

  vcl::TStrings* Items() const { return m_items.get(); }
  void SetItems(vcl::TStrings* v) { m_items->Assign(*v); }
  // The button that is on, -1 for none; written values are clamped to -1 .. count-1.
  int ItemIndex() const { return m_itemIndex; }
  void SetItemIndex(int v);
  std::string Item() const;
  void SetItem(const std::string& v);
  const std::string& NewItem() const { return m_newItem; }
  void SetNewItem(const std::string& v);
  const std::string& Order() const { return m_order; }
  void SetOrder(const std::string& v);
  int ItemCount() const { return m_items->Count(); }
  void SetItemCount(int v);
  int Columns() const { return m_columns; }
  // Clamped to 1 .. 16.
  void SetColumns(int v);
  bool TabStop() const { return vcl::TWinControl::TabStop(); }
  // The group's and every button's.
  void SetTabStop(bool v);
  bool RTL() const { return RightToLeft(); }
  void SetRTL(bool v);

  int ButtonCount() const;
  TKVGroupButton* Button(int index) const;

  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  void Loaded() override;

protected:
  // Another font height moves the buttons.
  void FontChanged() override;

private:
  friend class TKVGroupButton;
  void ButtonClicked(TKVGroupButton& button);
  void ItemsChanged();
  void UpdateButtons();
  void ArrangeButtons();
  void CheckButtons();
  void ApplyTabStop();

  std::unique_ptr<vcl::TStringList> m_items;
  int m_itemIndex = -1;
  int m_columns = 1;
  bool m_checking = false;
  std::string m_newItem;
  std::string m_order;
};

}  // namespace kv
