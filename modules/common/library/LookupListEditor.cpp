// gl_memo_tabelle: the editor of a lookup list (*.TAB) of the shared directory. The file is
// the one read when the form opened: a caller that changes v_alpha1 while the form is open
// does not make OK write another list. The memo's save replaces the file atomically.
#include <string>

#include "library/DialogHandles.h"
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

KV_PROCEDURE_AS(gl_memo_tabelle_start, "gl_memo_tabelle") { return 0; }

// v_wahl is false before the load, so that a list that cannot be read is no confirmed edit.
KV_HANDLER(gl_memo_tabelle_aktivierung, "gl_memo_tabelle___gl_memo_tabelleaktivierung") {
  SetBoolField("v_wahl", 0);
  EditedList() = kvlib::TextOf(GetCharField("v_alias")) + kvlib::TextOf(GetCharField("v_alpha1"));
  SetProperty("order", kvlib::gl_tabellenmemo, ("LadeDatei " + EditedList()).c_str());
  return 0;
}

KV_HANDLER(gl_memo_tabelle_ok_klick, "gl_memo_tabelle___gl_b_memotabelle_okklick") {
  if (!EditedList().empty()) {
    SetProperty("order", kvlib::gl_tabellenmemo, ("SichereDatei " + EditedList()).c_str());
    SetBoolField("v_wahl", 1);
  }
  SetProperty("order", kvlib::gl_memo_tabelle, "Schliessen");
  return 0;
}

KV_HANDLER(gl_memo_tabelle_abbruch_klick, "gl_memo_tabelle___g_b_memotabelle_abbruchklick") {
  SetProperty("order", kvlib::gl_memo_tabelle, "Schliessen");
  return 0;
}

KV_HANDLER(gl_memo_tabelle_beim_schliessen, "gl_memo_tabelle___gl_memo_tabelleschliessen") {
  SetProperty("order", kvlib::gl_memo_tabelle, "Schliessen");
  return 0;
}
