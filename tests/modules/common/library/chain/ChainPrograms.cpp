// The start procedures and buttons of the chain test programs: "Weiter" chains to the next
// program, "Ende" ends the program, which then returns to its caller.
#include "kvjet/kette_a.h"
#include "kvjet/kette_b.h"
#include "kvjet/kette_hm.h"
#include "library/Chain.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

void RunUntilEnd() {
  v_ende = false;
  while (!v_ende) HandleMessages();
}

}  // namespace

// The main menu stands at the bottom: leaving it ends the run.
KV_START(kette_hm) {
  v_jetaufruf = false;
  kette_hm.Order("show");
  RunUntilEnd();
  return 0;
}

KV_ON(kette_hm, b_weiter, Klick) {
  v_jet = v_hintergrund ? ".JET DEFINITIONEN GL_NA_Fenster GL_Hintergrund" : ".JET DEFINITIONEN GL_NA_Fenster";
  kvlib::ChainTo("HAUPTMEN", "KETTE_A");
  return 0;
}

KV_ON(kette_hm, b_ende, Klick) {
  v_ende = true;
  return 0;
}

KV_START(kette_a) {
  v_jetaufruf = false;
  kette_a.Order("show");
  RunUntilEnd();
  kvlib::ReturnToCaller();
  return 0;
}

KV_ON(kette_a, b_weiter, Klick) {
  kvlib::ChainTo("KETTE_A", "KETTE_B");
  return 0;
}

KV_ON(kette_a, b_ende, Klick) {
  v_ende = true;
  return 0;
}

KV_START(kette_b) {
  v_jetaufruf = false;
  kette_b.Order("show");
  RunUntilEnd();
  kvlib::ReturnToCaller();
  return 0;
}

KV_ON(kette_b, b_weiter, Klick) { return 0; }

KV_ON(kette_b, b_ende, Klick) {
  v_ende = true;
  return 0;
}
