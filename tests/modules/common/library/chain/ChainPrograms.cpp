// The start procedures and buttons of the chain test programs: "Weiter" chains to the next
// program, "Ende" ends the program, which then returns to its caller. Each start does what
// every program's does (the system start in the first program of a run, then
// gl_opendatabase) and keeps in v_alpha4 what the notice window showed right after, since
// the driver looks only once the program waits for input.
#include "kvjet/kette_a.h"
#include "kvjet/kette_b.h"
#include "kvjet/kette_hm.h"
#include "library/Chain.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

void OpenLikeEveryProgram() {
  v_jetaufruf = false;
  if (SameText(v_aliaslokal, "")) Call(gl_ladesysteminidatei);
  Call(gl_opendatabase);
  const bool shown = GetBoolProperty("visible", kvlib::GL_NA_Fenster) == 1;
  v_alpha4 = Cat(shown ? "sichtbar:" : "verborgen:", GetProperty("caption", kvlib::GL_NA_Fenster.GL_NA_Text));
}

void RunUntilEnd() {
  v_ende = false;
  while (!v_ende) HandleMessages();
}

}  // namespace

// The main menu stands at the bottom: leaving it ends the run.
KV_START(kette_hm) {
  OpenLikeEveryProgram();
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
  OpenLikeEveryProgram();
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
  OpenLikeEveryProgram();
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
