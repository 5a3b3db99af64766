// The stream classes of the data-bound controls.
#include "data/controls/DialogCheckBox.h"
#include "data/controls/DialogFeld.h"
#include "data/controls/DialogMemo.h"
#include "data/controls/Graphik.h"
#include "data/controls/KVPopupMenu.h"

namespace kv {

void RegisterDataControlClasses() {
  vcl::RegisterClasses({&TDialogFeld::StaticClass(), &TDialogMemo::StaticClass(), &TDialogCheckBox::StaticClass(),
                        &TKVPopupMenu::StaticClass(), &TGraphik::StaticClass()});
}

}  // namespace kv
