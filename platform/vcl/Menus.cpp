// TMenuItem, TMenu, TMainMenu, TPopupMenu: the tree and the tables. The menu bar and the
// popup widgets are in qt/QtMenus.cpp.
#include "vcl/Menus.h"

#include <algorithm>

#include "vcl/Exceptions.h"

namespace vcl {

// Keeps a menu as a tree of items under a hidden root item that the menu owns, and reports edits
// to whatever view is attached. An edit that matters to the display calls the item's Changed,
// which climbs the parent links to the root, finds the menu there and lets it notify the view. A
// detached subtree has no menu, so its edits go unreported. While the menu is loading or being
// destroyed nothing is passed on; Loaded then sends one notice for the finished tree. Popups pass
// through a replaceable hook before they are shown, and short cuts are packed, searched for and
// put into words here too.
const EnumName kMenuBreakNames[3] = {{mbNone, "mbNone"}, {mbBreak, "mbBreak"}, {mbBarBreak, "mbBarBreak"}};
const EnumName kPopupAlignmentNames[3] = {{paLeft, "paLeft"}, {paRight, "paRight"}, {paCenter, "paCenter"}};

// ---- TMenuItem ----

const TMetaClass& TMenuItem::StaticClass() {
  // The defaults repeat the members' initial values in Menus.h, so change both together. Within
  // this class plain Default names the method, hence the qualified vcl::Default.
  static const TMetaClass meta = MetaClassOf<TMenuItem, TComponent>("TMenuItem").Props({
      Prop("Break", &TMenuItem::Break, &TMenuItem::SetBreak, vcl::Default{mbNone}),
      Prop("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption, TypeName{"TCaption"}),
      Prop("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, vcl::Default{false}),
      Prop("Default", &TMenuItem::Default, &TMenuItem::SetDefault, vcl::Default{false}),
      Prop("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, vcl::Default{true}),
      Prop("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex, vcl::Default{0}),
      Prop("Hint", &TMenuItem::Hint, &TMenuItem::SetHint),
      Prop("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem, vcl::Default{false}),
      Prop("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut, vcl::Default{0}, TypeName{"TShortCut"}),
      Prop("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, vcl::Default{true}),
      Event("OnClick", &TMenuItem::m_onClick),
  }).Skip({{"HelpContext", "die Windows-Hilfe gibt es hier nicht"}});
  return meta;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// The loop ends because a deleted child takes itself out of m_items through its own destructor's
// call to Remove. Deleting in a range-for would invalidate the iteration.
TMenuItem::~TMenuItem() {
  while (!m_items.empty()) delete m_items.back();
  if (m_parent) m_parent->Remove(this);
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EComponentError("Menüindex außerhalb des gültigen Bereichs (" + std::to_string(index) + ")");
  return m_items[static_cast<std::size_t>(index)];
}

TMenu* TMenuItem::Menu() const {
  const TMenuItem* root = this;
  while (root->m_parent) root = root->m_parent;
  return root->m_menu;
}

// The index is clamped, not rejected: with three entries, -1 inserts at the front and 99 appends.
// An item must be removed from its old parent first.
void TMenuItem::Insert(int index, TMenuItem* item) {
  if (item->m_parent) throw EInvalidOperation("Menüeintrag wurde doppelt eingefügt");
  index = std::clamp(index, 0, Count());
  m_items.insert(m_items.begin() + index, item);
  item->m_parent = this;
  Changed();
}

// Only unlinks: the item lives on and may be inserted elsewhere. An item that is not a direct
// child is ignored. The notice goes out from this parent, since the item can no longer reach the
// menu.
void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(m_items.begin(), m_items.end(), item);
  if (it == m_items.end()) return;
  m_items.erase(it);
  item->m_parent = nullptr;
  Changed();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(m_items.begin(), m_items.end(), item);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

void TMenuItem::Changed() {
  if (TMenu* menu = Menu()) menu->Changed();
}

// A value set again leaves the shown menu as it is: rebuilding a form's menu bar costs more
// than most handlers that set it.
void TMenuItem::SetCaption(const std::string& v) {
  if (v == m_caption) return;
  m_caption = v;
  Changed();
}

void TMenuItem::SetChecked(bool v) {
  if (v == m_checked) return;
  m_checked = v;
  // Siblings are cleared through the field, not SetChecked, so the whole switch gives one notice.
  // Unchecking touches no sibling and can leave a group with none checked.
  if (v && m_radioItem && m_parent)
    for (TMenuItem* sibling : m_parent->m_items)
      if (sibling != this && sibling->m_radioItem && sibling->m_groupIndex == m_groupIndex) sibling->m_checked = false;
  Changed();
}

void TMenuItem::SetEnabled(bool v) {
  if (v == m_enabled) return;
  m_enabled = v;
  Changed();
}
void TMenuItem::SetVisible(bool v) {
  if (v == m_visible) return;
  m_visible = v;
  Changed();
}
void TMenuItem::SetDefault(bool v) {
  if (v == m_default) return;
  m_default = v;
  Changed();
}
void TMenuItem::SetShortCut(TShortCut v) {
  if (v == m_shortCut) return;
  m_shortCut = v;
  Changed();
}

void TMenuItem::Click() {
  if (m_enabled) m_onClick(this);
}

TComponent* TMenuItem::GetParentComponent() const {
  // A top-level entry names the menu as its parent, not the root item, which has no owner or name
  // to refer to.
  if (m_parent && m_parent->m_menu) return m_parent->m_menu;
  return m_parent;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
  // Must come first, as Insert throws for an item that still has a parent. A parent that is
  // neither menu nor item leaves this one detached.
  if (m_parent) m_parent->Remove(this);
  if (auto* menu = dynamic_cast<TMenu*>(parent)) return menu->Items()->Add(this);
  if (auto* item = dynamic_cast<TMenuItem*>(parent)) return item->Add(this);
}

// Passes on direct children only, and of those just the ones root owns; deeper levels need a call
// on each child.
void TMenuItem::GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root) const {
  for (TMenuItem* item : m_items)
    if (item->Owner() == root) proc(*item);
}

// ---- TMenu ----

const TMetaClass& TMenu::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TMenu, TComponent>("TMenu");
  return meta;
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), m_items(std::make_unique<TMenuItem>(nullptr)) {
  // Only this link lets items below find their menu.
  m_items->m_menu = this;
}

// The entries go with the menu, as the class library frees a menu's items with it.
TMenu::~TMenu() {
  Destroying();
  // Deleting the entries runs Remove and Changed on the way; without a view those notices stop
  // here.
  m_view = nullptr;
  m_items.reset();
}

namespace {
// Depth first: an item is tested before its own children, and the first match in menu order wins,
// disabled or hidden ones included.
TMenuItem* FindShortCut(const TMenuItem& item, TShortCut shortCut) {
  for (int i = 0; i < item.Count(); ++i) {
    TMenuItem* child = item.Items(i);
    if (child->ShortCut() == shortCut) return child;
    if (TMenuItem* found = FindShortCut(*child, shortCut)) return found;
  }
  return nullptr;
}
}  // namespace

TMenuItem* TMenu::FindItem(TShortCut shortCut) const {
  // 0 means no short cut and is what items start with, so searching for it would hit the first
  // entry without one.
  return shortCut ? FindShortCut(*m_items, shortCut) : nullptr;
}

void TMenu::GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root) const {
  m_items->GetChildren(proc, root);
}

// Changes while loading were not shown; the whole tree is now.
void TMenu::Loaded() {
  TComponent::Loaded();
  Changed();
}

void TMenu::Changed() {
  if (m_view && !IsLoading() && !IsDestroying()) m_view->MenuChanged();
}

// ---- TMainMenu, TPopupMenu ----

const TMetaClass& TMainMenu::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TMainMenu, TMenu>("TMainMenu").Props({
      Prop("AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge, vcl::Default{false}),
  });
  return meta;
}

const TMetaClass& TPopupMenu::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TPopupMenu, TMenu>("TPopupMenu").Props({
      Prop("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment, vcl::Default{paLeft}),
      Prop("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, vcl::Default{true}),
      Event("OnPopup", &TPopupMenu::m_onPopup),
  });
  return meta;
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}
TPopupMenu::~TPopupMenu() = default;

namespace {

PopupChoiceHook& PopupChoice() {
  static PopupChoiceHook hook;
  return hook;
}

}  // namespace

void SetPopupChoiceHook(PopupChoiceHook hook) { PopupChoice() = std::move(hook); }

void TPopupMenu::Popup(int x, int y) {
  m_onPopup(this);
  // OnPopup has already run, so the hook sees the entries as the handler left them. An empty
  // optional falls through to ShowAt; a null item returns without a click. Click still ignores a
  // disabled item.
  if (PopupChoice()) {
    if (const std::optional<TMenuItem*> choice = PopupChoice()(*this)) {
      if (*choice) (*choice)->Click();
      return;
    }
  }
  ShowAt(x, y);
}

// ---- short cuts ----

TShortCut ShortCut(std::uint16_t virtualKey, bool shift, bool ctrl, bool alt) {
  // Ctrl+S is 0x53 | 0x4000 = 0x4053. The mask keeps a key code above 0xFF out of the modifier
  // bits.
  return static_cast<TShortCut>((virtualKey & 0xFF) | (shift ? 0x2000 : 0) | (ctrl ? 0x4000 : 0) | (alt ? 0x8000 : 0));
}

std::string ShortCutToText(TShortCut shortCut) {
  struct KeyName {
    std::uint16_t key;
    const char* name;
  };
  static constexpr KeyName kKeys[] = {
      {0x08, "Rück"},   {0x09, "Tab"},    {0x0D, "Eingabe"}, {0x1B, "Esc"},  {0x20, "Leer"},   {0x21, "Bild auf"},
      {0x22, "Bild ab"}, {0x23, "Ende"},  {0x24, "Pos1"},   {0x25, "Links"}, {0x26, "Auf"},   {0x27, "Rechts"},
      {0x28, "Ab"},     {0x2D, "Einfg"}, {0x2E, "Entf"},
  };
  std::uint16_t key = shortCut & 0xFF;
  std::string name;
  // Digits and letters are their own character codes. F keys count from 0x70: 0x74 - 0x6F = 5
  // gives F5, and 0x87 gives F24.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
    name = std::string(1, static_cast<char>(key));
  else if (key >= 0x70 && key <= 0x87)
    name = "F" + std::to_string(key - 0x6F);
  else
    for (const KeyName& k : kKeys)
      if (k.key == key) name = k.name;
  // A key without a name yields no text at all, even with modifiers set: 0x4000 gives "", not
  // "Strg+".
  if (name.empty()) return {};
  std::string text;
  // The order is fixed: 0x6053 reads "Umschalt+Strg+S".
  if (shortCut & 0x2000) text += "Umschalt+";
  if (shortCut & 0x4000) text += "Strg+";
  if (shortCut & 0x8000) text += "Alt+";
  return text + name;
}

}  // namespace vcl
