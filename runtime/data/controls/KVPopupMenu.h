// TKVPopupMenu: a popup menu whose entries a module sets as a list of item names
// (MenuItems, "MenüEinträge"): items of this menu named in the list keep their object and
// move to their line, new names become new items, the others go.
#pragma once

#include "vcl/Menus.h"
#include "vcl/Strings.h"

#include <memory>

namespace kv {

class TKVPopupMenu : public vcl::TPopupMenu {
public:
  KV_CLASS(TKVPopupMenu)
  explicit TKVPopupMenu(vcl::TComponent* owner);
  ~TKVPopupMenu() override;

  // The list last written. Writing rebuilds the menu; a line naming a component of the
  // form that is no item of this menu, or no valid name, fails before anything changes.
  vcl::TStrings* MenuItems() const { return m_menuItems.get(); }
  void SetMenuItems(vcl::TStrings* lines);

  void Loaded() override;

private:
  void Rebuild();

  std::unique_ptr<vcl::TStringList> m_menuItems;
};

}  // namespace kv
