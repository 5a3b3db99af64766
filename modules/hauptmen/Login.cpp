// The login form and the preparation of the workstation after it.
#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "sdk/Globals.h"

using namespace kvmod;

KV_PROCEDURE(systemstart) {
  v_ende = false;
  return 0;
}

// The login form is a model that systemstart loads: its procedure is no start event.
KV_PROCEDURE_AS(zugangsmodell_exec, "zugangsmodell") { return 0; }
