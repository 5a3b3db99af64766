// The start-up test program "hauptmenue" (kvstart): its start procedure runs as every
// program's does: the system start when v_aliaslokal is empty, then gl_opendatabase, then
// its message loop. "Weiter" chains to the stand-in of the main menu (HAUPTMEN.jet in the
// shared directory), which chains back here. "Neu starten" runs the system start again in the
// running program, as a chained start (v_jet is set by then), for the tests of its settings.
#include "kvjet/systemstart.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

KV_START(hauptmenue) {
  v_jetaufruf = false;
  if (SameText(v_aliaslokal, "")) Call(gl_ladesysteminidatei);
  Call(gl_opendatabase);
  hauptmenue.Order("show");
  v_ende = false;
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(hauptmenue, b_weiter, Klick) {
  Call(gl_closedatabase);
  KVStart(Cat(v_alias, "HAUPTMEN", v_jet));
  v_jetaufruf = true;
  v_ende = true;
  return 0;
}

KV_ON(hauptmenue, b_neustart, Klick) {
  Call(gl_ladesysteminidatei);
  v_ende = false;
  return 0;
}
