// The choice groups (GUIChoice.h).
#include "host/gui/GUIChoice.h"

#include <cstdlib>

#include "host/gui/GUILabel.h"

namespace kv {

// Builds the buttons and labels of a choice group from its item texts and reads the user's choice
// back as a value code. Items, ItemHeight and the select text have to be set before BuildItems,
// which places the rows and ticks the chosen ones from them. SelectionCode walks the same child
// components and also rewrites m_selectText, so SelectText follows the user's ticks only after
// that call.
TGUIChoiceGroup::TGUIChoiceGroup(vcl::TComponent* owner)
    : vcl::TGroupBox(owner), m_items(std::make_unique<vcl::TStringList>()) {}

const vcl::TMetaClass& TGUIRadioGroup::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TGUIRadioGroup, vcl::TGroupBox>("TGUIRadioGroup");
  return meta;
}

const vcl::TMetaClass& TGUIMultiChoice::StaticClass() {
  using T = TGUIMultiChoice;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<T, vcl::TGroupBox>("TGUIMultiChoice").Props({
      vcl::Prop("SelectText", &T::SelectTextProp, &T::SetSelectTextProp),
  });
  return meta;
}

namespace {

// The group owns the label, so DestroyComponents in the next BuildItems frees it. Both callers
// pass a widthLess two above left, which ends the label 2 pixels before the group's right edge: 25
// + Width - 27.
TGUILabel& ItemLabel(TGUIChoiceGroup& group, int left, int top, const std::string& caption, int widthLess) {
  auto* label = new TGUILabel(&group);
  label->SetParent(&group);
  label->SetBounds(left, top, group.Width() - widthLess, std::abs(group.Font()->Height()));
  label->SetCaption(caption);
  label->SetFont(group.Font());
  label->SetColor(group.Color());
  return *label;
}

}  // namespace

void TGUIRadioGroup::BuildItems() {
  DestroyComponents();
  for (int i = 0; i < m_items->Count(); ++i) {
    const std::string item = m_items->Get(i);
    // A blank item gets no button but still uses up its row and its index, as i goes on counting.
    if (tn5250::TrimBlanks(item).empty()) continue;
    auto* button = new vcl::TRadioButton(this);
    button->SetParent(this);
    button->SetBounds(5, (i + 1) * ItemHeight, 20, std::abs(Font()->Height()) + 2);
    button->SetCaption("");
    button->SetTag(i);
    if (Chosen(i)) button->SetChecked(true);
    ItemLabel(*this, 25, (i + 1) * ItemHeight + 1, item, 27);
  }
}

std::string TGUIRadioGroup::SelectionCode() {
  m_selectText.clear();
  std::string code(2, '\0');
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* button = dynamic_cast<vcl::TRadioButton*>(Components(i));
    if (button == nullptr) continue;
    m_selectText += button->Checked() ? '1' : '0';
    // The tag is the index in Items, not the position among the buttons: with the third item
    // chosen it is 2 and the character is 34, even if the second item is blank.
    if (button->Checked()) code[1] = static_cast<char>(32 + button->Tag());
  }
  return code;
}

void TGUIMultiChoice::BuildItems() {
  DestroyComponents();
  for (int i = 0; i < m_items->Count(); ++i) {
    const std::string item = tn5250::TrimBlanks(m_items->Get(i));
    if (item.empty()) continue;
    auto* box = new vcl::TCheckBox(this);
    box->SetParent(this);
    box->SetBounds(5, (i + 1) * ItemHeight, 20, std::abs(Font()->Height()) + 2);
    box->SetCaption("");
    box->SetTag(i);
    box->SetChecked(Chosen(i));
    ItemLabel(*this, 20, (i + 1) * ItemHeight, item, 22);
  }
}

std::string TGUIMultiChoice::SelectionCode() {
  m_selectText.clear();
  std::string code;
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* box = dynamic_cast<vcl::TCheckBox*>(Components(i));
    // The labels are components of the group too and are passed over here.
    if (box == nullptr) continue;
    m_selectText += box->Checked() ? '1' : '0';
    code += box->Checked() ? '\xF1' : '\0';
  }
  return code;
}

}  // namespace kv
