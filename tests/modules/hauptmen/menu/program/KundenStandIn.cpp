// The customer program's stand-in: shown until "Zurück", then back to whoever chained to it.
// v_alpha5 "ZURUECK" returns at once, for the round trips of the return-road benchmark.
#include "kvjet/kunden_standin.h"
#include "library/Chain.h"
#include "library/LibraryHandles.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

KV_START(kunden_standin) {
  v_jetaufruf = false;
  SetBoolProperty("visible", kvlib::GL_NA_Fenster, 0);
  kunden_standin.SetVisible(true);
  v_ende = SameText(v_alpha5, "ZURUECK");
  while (!v_ende) HandleMessages();
  kvlib::ReturnToCaller();
  return 0;
}

KV_ON(kunden_standin, b_zurueck, Klick) {
  v_ende = true;
  return 0;
}
