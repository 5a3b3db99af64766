/*
 * Turns a list of names into the entries of a popup menu. SetMenuItems checks the whole list
 * against the form, stores it and has Rebuild bring the menu's root item into line with it. While
 * the form is being read, the rebuild waits for Loaded, when the items from the form exist.
 */
#include "data/controls/KVPopupMenu.h"

#include "base/AnsiCase.h"
#include "core/RuntimeError.h"

#include <set>
#include <string>
#include <vector>

namespace kv {

const vcl::TMetaClass& TKVPopupMenu::StaticClass() {
  using M = TKVPopupMenu;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<M, vcl::TPopupMenu>("TKVPopupMenu").Props({
      vcl::Prop("MenuItems", &M::MenuItems, &M::SetMenuItems),
  });
  return meta;
}

TKVPopupMenu::TKVPopupMenu(vcl::TComponent* owner)
    : vcl::TPopupMenu(owner), m_menuItems(std::make_unique<vcl::TStringList>()) {}

TKVPopupMenu::~TKVPopupMenu() = default;

void TKVPopupMenu::SetMenuItems(vcl::TStrings* lines) {
  // A copy of the caller's lines, so that what was checked is exactly what gets stored.
  vcl::TStringList written;
  written.Assign(*lines);
  // Every line is checked before the menu changes: a line must not take another menu's item
  // or a control of the form, and a new item needs a valid name.
  vcl::TComponent* form = Owner();
  for (int i = 0; i < written.Count(); ++i) {
    const std::string& name = written[i];
    if (name.empty()) continue;
    vcl::TComponent* found = form ? form->FindComponent(name) : nullptr;
    if (!found) {
      if (!vcl::IsValidIdent(name)) throw RuntimeError("Menüeintrag \"" + name + "\" ist kein gültiger Name");
      continue;
    }
    auto* item = dynamic_cast<vcl::TMenuItem*>(found);
    if (!item || item->Parent() != Items())
      throw RuntimeError("Komponente \"" + name + "\" ist kein Eintrag des Menüs " + Name());
  }
  m_menuItems->Assign(written);
  if (!IsLoading()) Rebuild();
}

void TKVPopupMenu::Loaded() {
  vcl::TPopupMenu::Loaded();
  // With an empty list the items read with the form stay; a rebuild would delete them all.
  if (m_menuItems->Count() > 0) Rebuild();
}

void TKVPopupMenu::Rebuild() {
  vcl::TComponent* form = Owner();
  vcl::TMenuItem& root = *Items();
  // Lower-case names, so that a different spelling in the list does not cost an item its place in
  // the menu.
  std::set<std::string> wanted;
  for (int i = 0; i < m_menuItems->Count(); ++i) {
    const std::string& name = (*m_menuItems)[i];
    if (name.empty()) continue;
    wanted.insert(base::AnsiLowerCase(name));
    auto* item = form ? dynamic_cast<vcl::TMenuItem*>(form->FindComponent(name)) : nullptr;
    if (item && item->Parent() == &root) {
      const int at = std::min(i, root.Count() - 1);
      root.Remove(item);
      root.Insert(at, item);
      continue;
    }
    // Owned by the form, so a name listed twice is found there the second time and not created
    // again.
    auto* created = new vcl::TMenuItem(form);
    created->SetName(name);
    created->SetCaption(name);
    root.Add(created);
  }
  // Backwards, because a deleted item leaves the menu and moves up only those behind it, which
  // were already visited.
  for (int i = root.Count() - 1; i >= 0; --i) {
    vcl::TMenuItem* item = root.Items(i);
    if (!wanted.contains(base::AnsiLowerCase(item->Name()))) delete item;
  }
}

}  // namespace kv
