// The entries of a menu tree as Qt actions, for the popup menu and a form's menu bar.
#pragma once

class QMenu;
class QMenuBar;

#include "vcl/Menus.h"

namespace vcl {

// Adds the visible children of parent to the menu or bar; choosing an entry clicks its item.
void AddMenuItems(QMenu& menu, const TMenuItem& parent);
void AddMenuItems(QMenuBar& bar, const TMenuItem& parent);

}  // namespace vcl
