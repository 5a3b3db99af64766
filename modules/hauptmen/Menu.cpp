// The main menu's buttons, menu entries and timers.
#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "sdk/Globals.h"

using namespace kvmod;

// The close box leaves the application without asking.
KV_ON(hauptmenue, hauptmenue, Schliessen) {
  Call(programmende);
  v_ende = true;
  return 0;
}
