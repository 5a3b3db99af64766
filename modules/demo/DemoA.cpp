// Demo program A: greets, counts its rounds in a named variable, shows its form and handles
// messages until v_ende. "Weiter zu B" chains to B keeping the definitions form; B reads the
// greeting and the round there and chains back.
#include <string>

#include "DemoSupport.h"
#include "startup/Components.h"
#include "startup/Procedure.h"
#include "startup/Str.h"
#include "startup/Variables.h"

KV_COMPONENT(demo_a);
KV_COMPONENT_AS(demo_a_e_gruss, "demo_a___e_gruss");
KV_COMPONENT_AS(demo_a_e_info, "demo_a___e_info");
KV_COMPONENT_AS(demo_a_t_auto, "demo_a___t_auto");

using namespace kvmod;

namespace {

const BoolVar v_ende{"v_ende"};
const IntVar v_runde{"v_runde"};
const CharVar v_gruss{"v_gruss"};
const CharVar v_woher1{"v_woher1"};

void WeiterZuB() {
  v_woher1 = "demo_a";
  v_gruss = GetProperty("text", demo_a_e_gruss);
  const std::string next = demo::ChainTo("demo_b");
  KVStart(next.c_str());
  v_ende = true;
}

}  // namespace

// The form and its start procedure share the name.
KV_PROCEDURE_AS(demo_a_start, "demo_a") {
  v_runde = v_runde + 1;
  v_ende = false;
  Str info;
  info = Cat("Runde ", IntToStr(v_runde));
  SetProperty("text", demo_a_e_info, info);
  demo::Note("A runde=" + std::to_string(v_runde.Get()));
  SetBoolProperty("visible", demo_a, 1);
  if (demo::Unattended()) SetBoolProperty("enabled", demo_a_t_auto, 1);
  while (!v_ende) HandleMessages();
  demo::Note("A ende");
  return 0;
}

KV_HANDLER(demo_a_weiter_klick, "demo_a___b_weiterklick") {
  WeiterZuB();
  return 0;
}

KV_HANDLER(demo_a_ende_klick, "demo_a___b_endeklick") {
  v_ende = true;
  return 0;
}

// The close box ends the program as "Beenden" does.
KV_HANDLER(demo_a_schliessen, "demo_a___demo_aschliessen") {
  v_ende = true;
  return 0;
}

// Unattended: the first round goes on to B, the second ends.
KV_HANDLER(demo_a_auto_takt, "demo_a___t_autotakt") {
  SetBoolProperty("enabled", demo_a_t_auto, 0);
  if (v_runde == 1) WeiterZuB();
  else v_ende = true;
  return 0;
}
