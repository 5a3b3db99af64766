// gl_memo_tabelle: the editor of a lookup list (*.TAB) of the shared directory. The file is
// the one read when the form opened: a caller that changes v_alpha1 while the form is open
// does not make OK write another list. The memo's save replaces the file atomically.
#include <string>

#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace {

// The form's own variable: the list's file, v_alias + v_alpha1 at activation.
std::string& EditedList() {
  static std::string file;
  return file;
}

}  // namespace

KV_START(GL_Memo_Tabelle) { return 0; }

// v_wahl is false before the load, so that a list that cannot be read is no confirmed edit.
KV_ON(GL_Memo_Tabelle, GL_Memo_Tabelle, Aktivierung) {
  SetBoolField("v_wahl", 0);
  EditedList() = kvlib::TextOf(GetCharField("v_alias")) + kvlib::TextOf(GetCharField("v_alpha1"));
  SetProperty("order", kvlib::GL_Memo_Tabelle.GL_TabellenMemo, ("LadeDatei " + EditedList()).c_str());
  return 0;
}

KV_ON(GL_Memo_Tabelle, GL_B_MemoTabelle_OK, Klick) {
  if (!EditedList().empty()) {
    SetProperty("order", kvlib::GL_Memo_Tabelle.GL_TabellenMemo, ("SichereDatei " + EditedList()).c_str());
    SetBoolField("v_wahl", 1);
  }
  SetProperty("order", kvlib::GL_Memo_Tabelle, "Schliessen");
  return 0;
}

KV_ON(GL_Memo_Tabelle, G_B_MemoTabelle_Abbruch, Klick) {
  SetProperty("order", kvlib::GL_Memo_Tabelle, "Schliessen");
  return 0;
}

KV_ON(GL_Memo_Tabelle, GL_Memo_Tabelle, Schliessen) {
  SetProperty("order", kvlib::GL_Memo_Tabelle, "Schliessen");
  return 0;
}
