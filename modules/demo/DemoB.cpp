// Demo program B: shows what program A left in the kept definitions form (greeting, round,
// where it came from) and chains back to A.
#include <string>

#include "DemoSupport.h"
#include "startup/Components.h"
#include "startup/Procedure.h"
#include "startup/Str.h"
#include "startup/Variables.h"

KV_COMPONENT(demo_b);
KV_COMPONENT_AS(demo_b_e_gelesen, "demo_b___e_gelesen");
KV_COMPONENT_AS(demo_b_e_woher, "demo_b___e_woher");
KV_COMPONENT_AS(demo_b_t_auto, "demo_b___t_auto");

using namespace kvmod;

namespace {

const BoolVar v_ende{"v_ende"};
const IntVar v_runde{"v_runde"};
const CharVar v_gruss{"v_gruss"};
const CharVar v_woher1{"v_woher1"};

void ZurueckZuA() {
  v_woher1 = "demo_b";
  const std::string next = demo::ChainTo("demo_a");
  KVStart(next.c_str());
  v_ende = true;
}

}  // namespace

// The form and its start procedure share the name.
KV_PROCEDURE_AS(demo_b_start, "demo_b") {
  v_ende = false;
  SetProperty("text", demo_b_e_gelesen, Cat(v_gruss, " (Runde ", IntToStr(v_runde), ")"));
  SetProperty("text", demo_b_e_woher, Cat("Aufgerufen von ", v_woher1));
  demo::Note(std::string("B gruss=") + v_gruss.Get() + " runde=" + std::to_string(v_runde.Get()) +
             " woher=" + v_woher1.Get());
  SetBoolProperty("visible", demo_b, 1);
  if (demo::Unattended()) SetBoolProperty("enabled", demo_b_t_auto, 1);
  while (!v_ende) HandleMessages();
  return 0;
}

KV_HANDLER(demo_b_zurueck_klick, "demo_b___b_zurueckklick") {
  ZurueckZuA();
  return 0;
}

KV_HANDLER(demo_b_schliessen, "demo_b___demo_bschliessen") {
  ZurueckZuA();
  return 0;
}

KV_HANDLER(demo_b_auto_takt, "demo_b___t_autotakt") {
  SetBoolProperty("enabled", demo_b_t_auto, 0);
  ZurueckZuA();
  return 0;
}
