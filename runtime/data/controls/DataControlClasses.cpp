// The stream classes of the data-bound controls.
#include "data/controls/DialogCheckBox.h"
#include "data/controls/DialogFeld.h"
#include "data/controls/DialogImage.h"
#include "data/controls/DialogMemo.h"
#include "data/controls/Graphik.h"
#include "data/controls/KVLookupCombo.h"
#include "data/controls/KVPopupMenu.h"
#include "data/controls/ZuwachsSuchfeld.h"

namespace kv {

// Form streams name their classes by text, so this must run before a form holding one of these
// controls is read. A new data-bound control has to be added to this list too.
void RegisterDataControlClasses() {
  vcl::RegisterClasses({&TDialogFeld::StaticClass(), &TDialogMemo::StaticClass(), &TDialogCheckBox::StaticClass(),
                        &TKVPopupMenu::StaticClass(), &TGraphik::StaticClass(), &TDialogImage::StaticClass(),
                        &TZuwachsSuchfeld::StaticClass(), &TKVLookupCombo::StaticClass()});
}

}  // namespace kv
