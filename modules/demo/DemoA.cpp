// Demo program A: greets, counts its rounds in a named variable, shows its form and handles
// messages until v_ende. "Weiter zu B" chains to B keeping the definitions form; B reads the
// greeting and the round there and chains back.
#include <string>

#include "Demo.h"
#include "kvjet/demo_a.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;
using demo::v_gruss;
using demo::v_runde;

namespace {

void WeiterZuB() {
  v_woher1 = "demo_a";
  v_gruss = demo_a.e_gruss.Text();
  const std::string next = demo::ChainTo("demo_b");
  KVStart(next.c_str());
  v_ende = true;
}

}  // namespace

// The form and its start procedure share the name.
KV_START(demo_a) {
  v_runde = v_runde + 1;
  v_ende = false;
  demo_a.e_info.SetText(Cat("Runde ", IntToStr(v_runde)));
  demo_a.SetVisible(true);
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(demo_a, b_weiter, Klick) {
  WeiterZuB();
  return 0;
}

KV_ON(demo_a, b_ende, Klick) {
  v_ende = true;
  return 0;
}

// The close box ends the program as "Beenden" does.
KV_ON(demo_a, demo_a, Schliessen) {
  v_ende = true;
  return 0;
}
