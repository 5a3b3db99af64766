// The widgets of menus: a QMenu built from a menu's tree each time it pops up, so that it
// always shows the items' current state, and the entries of a form's menu bar, rebuilt on
// every change of the tree, their submenus filled as they open. Choosing an entry clicks its
// item.
#include "vcl/qt/QtMenus.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>

#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/qt/QtText.h"

namespace vcl {

namespace {

// "&Datei" keeps its accelerator; Qt takes "&" the same way. Menu is a QMenu or a QMenuBar.
// Lazy: a submenu gets its entries each time it opens, so that a change of an entry inside it
// rebuilds no more than the entries of the bar.
template <class Menu>
void AddItems(Menu& menu, const TMenuItem& parent, bool lazy = false) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    if (!item->Visible()) continue;
    if (item->IsLine()) {
      menu.addSeparator();
      continue;
    }
    if (item->Count() > 0) {
      QMenu* sub = menu.addMenu(ToQt(item->Caption()));
      sub->setEnabled(item->Enabled());
      if (!lazy) {
        AddItems(*sub, *item);
        continue;
      }
      // The bar is built anew on every change of the tree, so the item lives while its
      // submenu is in the bar.
      QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, item] {
        sub->clear();
        AddItems(*sub, *item, true);
      });
      continue;
    }
    QAction* action = menu.addAction(ToQt(item->Caption()));
    action->setEnabled(item->Enabled());
    action->setCheckable(item->Checked() || item->RadioItem());
    action->setChecked(item->Checked());
    QObject::connect(action, &QAction::triggered, [item] { CallHandler([item] { item->Click(); }); });
  }
}

}  // namespace

void AddMenuItems(QMenu& menu, const TMenuItem& parent) { AddItems(menu, parent); }
void AddMenuItems(QMenuBar& bar, const TMenuItem& parent) { AddItems(bar, parent, true); }

std::vector<MenuBarEntry> MenuBarEntries(const TMenuItem& parent) {
  std::vector<MenuBarEntry> entries;
  for (int i = 0; i < parent.Count(); ++i) {
    const TMenuItem* item = parent.Items(i);
    entries.push_back(MenuBarEntry{item, item->Caption(), item->Visible(), item->Enabled(), item->Checked(),
                                   item->RadioItem(), item->Count() > 0});
  }
  return entries;
}

void TPopupMenu::ShowAt(int x, int y) {
  QMenu menu;
  AddItems(menu, *Items());
  if (menu.isEmpty()) return;
  menu.exec(QPoint(x, y));
}

}  // namespace vcl
