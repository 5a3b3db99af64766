// The supplier program's stand-in: shown until "Zurück", then back to whoever chained to it.
#include "kvjet/lieferan_standin.h"
#include "library/Chain.h"
#include "library/LibraryHandles.h"
#include "sdk/Globals.h"

using namespace kvmod;

KV_START(lieferan_standin) {
  v_jetaufruf = false;
  SetBoolProperty("visible", kvlib::GL_NA_Fenster, 0);
  lieferan_standin.SetVisible(true);
  v_ende = false;
  while (!v_ende) HandleMessages();
  kvlib::ReturnToCaller();
  return 0;
}

KV_ON(lieferan_standin, b_zurueck, Klick) {
  v_ende = true;
  return 0;
}
