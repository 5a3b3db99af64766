// The widgets of menus: a QMenu built from a menu's tree each time it pops up, so that it
// always shows the items' current state, and the entries of a form's menu bar, rebuilt on
// every change of the tree. Choosing an entry clicks its item.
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
template <class Menu>
void AddItems(Menu& menu, const TMenuItem& parent) {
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
      AddItems(*sub, *item);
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
void AddMenuItems(QMenuBar& bar, const TMenuItem& parent) { AddItems(bar, parent); }

void TPopupMenu::ShowAt(int x, int y) {
  QMenu menu;
  AddItems(menu, *Items());
  if (menu.isEmpty()) return;
  menu.exec(QPoint(x, y));
}

}  // namespace vcl
