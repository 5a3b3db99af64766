// The choice groups of the host GUI panels: a radio group (single choice) and a group of check
// boxes (multiple choice), built from item texts, with the value code the 5250 display sends
// for a selection field (tn5250::ChoiceEditor).
//   single:   character 0, then character 32 + the chosen item's index; two zeros for none
//   multiple: per box 0xF1 when ticked, 0x00 when clear
#pragma once

#include <memory>
#include <string>

#include "host/tn5250/Fields.h"
#include "vcl/StdCtrls.h"
#include "vcl/Strings.h"

namespace kv {

class TGUIChoiceGroup : public vcl::TGroupBox, public tn5250::ChoiceEditor {
public:
  explicit TGUIChoiceGroup(vcl::TComponent* owner);
  vcl::TStringList* Items() const { return m_items.get(); }
  int ItemHeight = 0;  // pixels between two items
  // "0"/"1" per item, "1" chosen.
  std::string SelectText() const override { return m_selectText; }
  void SetSelectText(const std::string& v) { m_selectText = v; }
  // The group's children anew from Items: a button and a label per item with a text.
  virtual void BuildItems() = 0;

protected:
  bool Chosen(int index) const { return index < static_cast<int>(m_selectText.size()) && m_selectText[static_cast<std::size_t>(index)] == '1'; }
  std::unique_ptr<vcl::TStringList> m_items;
  std::string m_selectText;
};

class TGUIRadioGroup : public TGUIChoiceGroup {
public:
  KV_CLASS(TGUIRadioGroup)
  explicit TGUIRadioGroup(vcl::TComponent* owner) : TGUIChoiceGroup(owner) {}
  void BuildItems() override;
  std::string SelectionCode() override;
};

class TGUIMultiChoice : public TGUIChoiceGroup {
public:
  KV_CLASS(TGUIMultiChoice)
  explicit TGUIMultiChoice(vcl::TComponent* owner) : TGUIChoiceGroup(owner) {}
  void BuildItems() override;
  std::string SelectionCode() override;
  const std::string& SelectTextProp() const { return m_selectText; }
  void SetSelectTextProp(const std::string& v) { m_selectText = v; }
};

}  // namespace kv
