// The radio group and its buttons. The buttons are owned by the group, so forms never
// stream them; the entries bring them back.
#include "controls/RadioGroup.h"

#include <algorithm>

#include "controls/ListCommands.h"
#include "vcl/Canvas.h"

namespace kv {

// ---- TKVGroupButton ----

const vcl::TMetaClass& TKVGroupButton::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TKVGroupButton, vcl::TRadioButton>("TKVGroupButton");
  return meta;
}

TKVGroupButton::TKVGroupButton(vcl::TComponent* owner) : vcl::TRadioButton(owner) {}

// The button does not switch itself on; it reports to the group, which sets the checks of all its
// buttons through SetItemIndex.
void TKVGroupButton::Click() {
  if (auto* group = dynamic_cast<TKVRadioGroup*>(Parent())) group->ButtonClicked(*this);
}

// ---- TKVRadioGroup ----

const vcl::TMetaClass& TKVRadioGroup::StaticClass() {
  using G = TKVRadioGroup;
  // Item and NewItem are not stored: the first follows from Items and ItemIndex, and setting the
  // second adds an entry, which would repeat on each load.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<G, vcl::TGroupBox>("TKVRadioGroup").Props({
      vcl::Prop("Items", &G::Items, &G::SetItems),
      vcl::Prop("Columns", &G::Columns, &G::SetColumns, vcl::Default{1}),
      vcl::Prop("ItemIndex", &G::ItemIndex, &G::SetItemIndex, vcl::Default{-1}),
      vcl::Prop("Item", &G::Item, &G::SetItem, vcl::Stored<G>{false}),
      vcl::Prop("NewItem", &G::NewItem, &G::SetNewItem, vcl::Stored<G>{false}),
      vcl::Prop("Order", &G::Order, &G::SetOrder),
      vcl::Prop("ItemCount", &G::ItemCount, &G::SetItemCount),
      vcl::Prop("TabStop", &G::TabStop, &G::SetTabStop, vcl::Default{false}),
      vcl::Prop("RTL", &G::RTL, &G::SetRTL, vcl::Default{false}),
  });
  return meta;
}

TKVRadioGroup::TKVRadioGroup(vcl::TComponent* owner)
    : vcl::TGroupBox(owner), m_items(std::make_unique<vcl::TStringList>()) {
  // Each change of the list, whether through Items, NewItem, Order or ItemCount, reaches the
  // buttons by this one handler.
  m_items->OnChange() = vcl::TNotifyEvent([this](vcl::TObject*) { ItemsChanged(); });
}

// Unhooked first, so that nothing the list does while it is destroyed calls back into a group
// already being taken down.
TKVRadioGroup::~TKVRadioGroup() { m_items->OnChange() = vcl::TNotifyEvent(); }

int TKVRadioGroup::ButtonCount() const {
  int count = 0;
  for (int i = 0; i < ControlCount(); ++i)
    if (dynamic_cast<TKVGroupButton*>(Controls(i))) ++count;
  return count;
}

// Counts only group buttons among the children. The index drops only when a button is met, because
// && stops at other controls: with a label, A and B as children, index 1 finds B. An index out of
// range gives null.
TKVGroupButton* TKVRadioGroup::Button(int index) const {
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* button = dynamic_cast<TKVGroupButton*>(Controls(i)); button && index-- == 0) return button;
  return nullptr;
}

void TKVRadioGroup::SetItemIndex(int v) {
  // While loading, the entries may not be there yet, so the value is kept as read and Loaded
  // clamps it. Afterwards 5 with two entries becomes 1, and an empty list leaves only -1.
  if (!IsLoading()) v = std::clamp(v, -1, m_items->Count() - 1);
  if (v == m_itemIndex) return;
  m_itemIndex = v;
  if (IsLoading()) return;
  // The buttons are set before Click, so a click handler finds the group already in its new state.
  CheckButtons();
  // As the platform's group: a button switched on clicks, none switched on (-1) does not.
  if (v >= 0) Click();
}

std::string TKVRadioGroup::Item() const { return ItemAt(*m_items, m_itemIndex); }
// A text that is not among the entries gives -1 and so switches all buttons off.
void TKVRadioGroup::SetItem(const std::string& v) { SetItemIndex(m_items->IndexOf(v)); }

void TKVRadioGroup::SetNewItem(const std::string& v) {
  m_newItem = v;
  m_items->Add(v);
}

void TKVRadioGroup::SetOrder(const std::string& v) {
  m_order = v;
  try {
    ExecuteListCommand(Name(), v, *m_items, "Items", m_itemIndex);
  } catch (...) {
    // UpdateButtons does not pass TabStop to the buttons it creates, so it is handed on after the
    // command, even when the command raises after changing entries.
    ApplyTabStop();
    throw;
  }
  ApplyTabStop();
}

void TKVRadioGroup::SetItemCount(int v) { CutToCount(*m_items, v); }

void TKVRadioGroup::SetColumns(int v) {
  // The lower limit of 1 also protects ArrangeButtons, which divides by the number of columns.
  v = std::clamp(v, 1, 16);
  if (v == m_columns) return;
  m_columns = v;
  ArrangeButtons();
}

void TKVRadioGroup::SetTabStop(bool v) {
  vcl::TWinControl::SetTabStop(v);
  ApplyTabStop();
}

void TKVRadioGroup::ApplyTabStop() {
  for (int i = 0; i < ButtonCount(); ++i) Button(i)->SetTabStop(TabStop());
}

void TKVRadioGroup::SetRTL(bool v) {
  SetRightToLeft(v);
  for (int i = 0; i < ButtonCount(); ++i) Button(i)->SetRightToLeft(v);
}

void TKVRadioGroup::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  vcl::TGroupBox::SetBounds(left, top, width, height);
  ArrangeButtons();
}

void TKVRadioGroup::Loaded() {
  // The inherited call comes first because ArrangeButtons does nothing while the group counts as
  // loading. The index is then clamped directly, without a Click.
  vcl::TGroupBox::Loaded();
  m_itemIndex = std::clamp(m_itemIndex, -1, m_items->Count() - 1);
  UpdateButtons();
  ApplyTabStop();
}

void TKVRadioGroup::ButtonClicked(TKVGroupButton& button) {
  // Clicks that arise while CheckButtons sets the checks are ignored; otherwise they would change
  // the index in the middle of the loop.
  if (m_checking) return;
  for (int i = 0; i < ButtonCount(); ++i)
    if (Button(i) == &button) SetItemIndex(i);
}

void TKVRadioGroup::ItemsChanged() {
  if (IsLoading()) return;
  // Only the upper end needs care when entries go: with none left the index becomes -1. No Click
  // is raised here.
  m_itemIndex = std::min(m_itemIndex, m_items->Count() - 1);
  UpdateButtons();
}

// Matches the buttons to the entries by position: surplus ones go from the end, missing ones are
// added, then all captions are set anew. During destruction no buttons may be created or removed
// here.
void TKVRadioGroup::UpdateButtons() {
  if (IsDestroying()) return;
  while (ButtonCount() > m_items->Count()) delete Button(ButtonCount() - 1);
  while (ButtonCount() < m_items->Count()) {
    auto* button = new TKVGroupButton(this);
    button->SetParent(this);
  }
  for (int i = 0; i < m_items->Count(); ++i) {
    TKVGroupButton* button = Button(i);
    button->SetCaption(m_items->Get(i));
    button->SetRightToLeft(RightToLeft());
  }
  CheckButtons();
  ArrangeButtons();
}

void TKVRadioGroup::CheckButtons() {
  m_checking = true;
  for (int i = 0; i < ButtonCount(); ++i) Button(i)->SetChecked(i == m_itemIndex);
  m_checking = false;
}

void TKVRadioGroup::FontChanged() {
  vcl::TGroupBox::FontChanged();
  ArrangeButtons();
}

// The group's own arrangement: 18 pixels of the width are margins, the caption's height
// and 5 pixels of the height; what is left of the height is shared above and below.
void TKVRadioGroup::ArrangeButtons() {
  // Fills column by column, rounding the buttons per column up. Five buttons in two columns give 3
  // per column; with a size of 200 x 100 and a text height of 13, each is 91 wide and 27 high, the
  // first row starts at 14, and the button with index 4 lands at left 99, top 41. Leaving on a
  // count of 0 also keeps perColumn from being a zero divisor.
  const int count = ButtonCount();
  if (count == 0 || IsLoading() || IsDestroying()) return;
  vcl::TCanvas canvas;
  canvas.Font()->Assign(*Font());
  const int textHeight = canvas.TextHeight("0");
  const int perColumn = (count + m_columns - 1) / m_columns;
  const int width = (Width() - 18) / m_columns;
  const int inner = Height() - textHeight - 5;
  const int height = inner / perColumn;
  const int top = textHeight + 1 + (inner % perColumn) / 2;
  for (int i = 0; i < count; ++i) {
    TKVGroupButton* button = Button(i);
    // In a group smaller than its margins the shares turn negative, so width and height are held
    // at 0 or more.
    button->SetBounds((i / perColumn) * width + 8, (i % perColumn) * height + top, std::max(width, 0),
                      std::max(height, 0));
    button->SetVisible(true);
  }
}

}  // namespace kv
