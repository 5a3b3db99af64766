// Handlers for the dialog-form tests: each leaves its trace in a named variable.
#include "startup/Procedure.h"
#include "startup/Variables.h"

namespace {

const kvmod::IntVar v_klick{"v_klick"};
const kvmod::IntVar v_englisch{"v_englisch"};
const kvmod::IntVar v_zugewiesen{"v_zugewiesen"};
const kvmod::IntVar v_takt{"v_takt"};
const kvmod::IntVar v_schliessen{"v_schliessen"};
const kvmod::IntVar v_start{"v_start"};
const kvmod::IntVar v_nichtda{"v_nichtda"};

}  // namespace

// The German event word: "BeiKlick" without "Bei".
KV_HANDLER(dlg_b_ok_klick, "dlg___b_okklick") {
  v_klick = 1;
  return 0;
}

// Only the English name exists for this button.
KV_HANDLER(dlg_b_english_click, "dlg___b_englishclick") {
  v_englisch = 1;
  return 0;
}

// Assigned at run time to another button's click.
KV_HANDLER(meinhandler, "meinhandler") {
  v_zugewiesen = 1;
  return 0;
}

KV_HANDLER(dlg_t1_takt, "dlg___t1takt") {
  v_takt = 1;
  return 0;
}

KV_HANDLER(dlg_dlg_schliessen, "dlg___dlgschliessen") {
  v_schliessen = 1;
  return 0;
}

// A service that fails: with HandleExceptions off it raises through the handler.
KV_HANDLER(dlg_b_fehler_klick, "dlg___b_fehlerklick") {
  v_klick = v_nichtda + 1;
  return 0;
}

KV_PROCEDURE(dlg) {
  v_start = 1;
  return 0;
}
