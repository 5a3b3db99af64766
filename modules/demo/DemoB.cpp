// Demo program B: shows what program A left in the kept definitions form (greeting, round,
// where it came from) and chains back to A.
#include <string>

#include "Demo.h"
#include "kvjet/demo_b.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;
using demo::v_gruss;
using demo::v_runde;

namespace {

void ZurueckZuA() {
  v_woher1 = "demo_b";
  const std::string next = demo::ChainTo("demo_a");
  KVStart(next.c_str());
  v_ende = true;
}

}  // namespace

// The form and its start procedure share the name.
KV_START(demo_b) {
  v_ende = false;
  demo_b.e_gelesen.SetText(Cat(v_gruss, " (Runde ", IntToStr(v_runde), ")"));
  demo_b.e_woher.SetText(Cat("Aufgerufen von ", v_woher1));
  demo_b.SetVisible(true);
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(demo_b, b_zurueck, Klick) {
  ZurueckZuA();
  return 0;
}

KV_ON(demo_b, demo_b, Schliessen) {
  ZurueckZuA();
  return 0;
}
