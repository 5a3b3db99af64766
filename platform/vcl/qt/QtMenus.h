// The entries of a menu tree as Qt actions, for the popup menu and a form's menu bar.
#pragma once

class QMenu;
class QMenuBar;

#include <string>
#include <vector>

#include "vcl/Menus.h"

namespace vcl {

// Adds the visible children of parent to the menu or bar; choosing an entry clicks its item.
void AddMenuItems(QMenu& menu, const TMenuItem& parent);
// The bar's submenus fill as they open.
void AddMenuItems(QMenuBar& bar, const TMenuItem& parent);

// What a menu bar shows of an entry; the bar stays while its entries compare equal.
struct MenuBarEntry {
  const TMenuItem* item = nullptr;
  std::string caption;
  bool visible = false, enabled = false, checked = false, radio = false, submenu = false;
  bool operator==(const MenuBarEntry&) const = default;
};
std::vector<MenuBarEntry> MenuBarEntries(const TMenuItem& parent);

}  // namespace vcl
