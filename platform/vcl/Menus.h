// Menus: TMenuItem (a tree of entries), TMainMenu (a form's menu bar) and TPopupMenu (a
// menu that pops up at a point). The items are components of the form like any other and
// are streamed as children of their menu and of their parent item. The menu bar and the
// popup are built from the tree under qt/QtMenus.cpp. Not here: menu merging of MDI forms.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/Classes.h"

namespace vcl {

class TMenu;

// Key and Shift state as the class library packs them: the virtual-key code in the low
// byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt.
using TShortCut = std::uint16_t;

enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
extern const EnumName kMenuBreakNames[3];
KV_ENUM_TYPE(TMenuBreak, kMenuBreakNames);

class TMenuItem : public TComponent {
public:
  KV_CLASS(TMenuItem)
  explicit TMenuItem(TComponent* owner);
  // Frees the child items with it, as the class library does.
  ~TMenuItem() override;

  const std::string& Caption() const { return m_caption; }
  void SetCaption(const std::string& v);
  bool Checked() const { return m_checked; }
  // Checking a radio item clears the other radio items of its group under the same parent.
  void SetChecked(bool v);
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool v);
  bool Visible() const { return m_visible; }
  void SetVisible(bool v);
  bool Default() const { return m_default; }
  void SetDefault(bool v);
  std::uint8_t GroupIndex() const { return m_groupIndex; }
  void SetGroupIndex(std::uint8_t v) { m_groupIndex = v; }
  bool RadioItem() const { return m_radioItem; }
  void SetRadioItem(bool v) { m_radioItem = v; }
  const std::string& Hint() const { return m_hint; }
  void SetHint(const std::string& v) { m_hint = v; }
  TShortCut ShortCut() const { return m_shortCut; }
  void SetShortCut(TShortCut v);
  TMenuBreak Break() const { return m_break; }
  void SetBreak(TMenuBreak v) { m_break = v; }
  // A caption of "-" is a separator line.
  bool IsLine() const { return m_caption == "-"; }

  int Count() const { return static_cast<int>(m_items.size()); }
  TMenuItem* Items(int index) const;
  TMenuItem* Parent() const { return m_parent; }
  // The menu whose tree this item belongs to, or null.
  TMenu* Menu() const;
  void Add(TMenuItem* item) { Insert(Count(), item); }
  // Raises EInvalidOperation for an item that already has a parent.
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);
  int IndexOf(const TMenuItem* item) const;

  // The user chose the item (the widget calls it; so may the program).
  virtual void Click();
  TNotifyEvent& OnClick() { return m_onClick; }

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  void GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root) const override;

private:
  friend class TMenu;
  void Changed();

  std::string m_caption;
  bool m_checked = false;
  bool m_enabled = true;
  bool m_visible = true;
  bool m_default = false;
  std::uint8_t m_groupIndex = 0;
  bool m_radioItem = false;
  std::string m_hint;
  TShortCut m_shortCut = 0;
  TMenuBreak m_break = mbNone;
  TNotifyEvent m_onClick;
  TMenuItem* m_parent = nullptr;
  TMenu* m_menu = nullptr;  // set on a menu's root item only
  std::vector<TMenuItem*> m_items;
};

// Told of every change in a menu's tree, so that the widget can be rebuilt.
class MenuView {
public:
  virtual ~MenuView() = default;
  virtual void MenuChanged() = 0;
};

class TMenu : public TComponent {
public:
  KV_CLASS(TMenu)
  explicit TMenu(TComponent* owner);
  ~TMenu() override;
  // The root of the tree; its children are the menu's entries. It has no owner or name.
  TMenuItem* Items() const { return m_items.get(); }
  // Finds the item with this short cut anywhere in the tree, or null.
  TMenuItem* FindItem(TShortCut shortCut) const;
  void GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root) const override;

  void SetView(MenuView* view) { m_view = view; }
  void Changed();
  void Loaded() override;

private:
  std::unique_ptr<TMenuItem> m_items;
  MenuView* m_view = nullptr;
};

class TMainMenu : public TMenu {
public:
  KV_CLASS(TMainMenu)
  explicit TMainMenu(TComponent* owner) : TMenu(owner) {}
  bool AutoMerge() const { return m_autoMerge; }
  void SetAutoMerge(bool v) { m_autoMerge = v; }

private:
  bool m_autoMerge = false;
};

enum TPopupAlignment { paLeft, paRight, paCenter };
extern const EnumName kPopupAlignmentNames[3];
KV_ENUM_TYPE(TPopupAlignment, kPopupAlignmentNames);

class TPopupMenu : public TMenu {
public:
  KV_CLASS(TPopupMenu)
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;
  TPopupAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TPopupAlignment v) { m_alignment = v; }
  bool AutoPopup() const { return m_autoPopup; }
  void SetAutoPopup(bool v) { m_autoPopup = v; }
  // Raises OnPopup, then shows the menu at the screen point and waits for a choice.
  void Popup(int x, int y);
  TNotifyEvent& OnPopup() { return m_onPopup; }

private:
  void ShowAt(int x, int y);  // under qt/

  TPopupAlignment m_alignment = paLeft;
  bool m_autoPopup = true;
  TNotifyEvent m_onPopup;
};

// Scripts: asked when a popup menu is about to show, after OnPopup. A value is the choice
// (its item is clicked; null: closed without one) and the menu does not show; none: it shows
// and waits for a person. Without a hook every menu shows.
using PopupChoiceHook = std::function<std::optional<TMenuItem*>(TPopupMenu& menu)>;
void SetPopupChoiceHook(PopupChoiceHook hook);

// "Strg+S", "Umschalt+F5", "Alt+X" as the German class library names short cuts; "" for 0.
std::string ShortCutToText(TShortCut shortCut);
TShortCut ShortCut(std::uint16_t virtualKey, bool shift, bool ctrl, bool alt);

}  // namespace vcl
