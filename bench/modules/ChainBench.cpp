// The module of the chain benchmark: its start procedure counts the links in the kept
// definitions form and chains to its own program file (KV_BENCH_JET) until there are
// KV_BENCH_CHAIN_LINKS of them.
#include <cstdlib>
#include <string>

#include "startup/Components.h"
#include "startup/Procedure.h"
#include "startup/Variables.h"

KV_COMPONENT(form_0);
KV_COMPONENT_AS(form_0_e_0_0, "form_0___e_0_0");
KV_COMPONENT_AS(form_39_e_39_74, "form_39___e_39_74");

using namespace kvmod;

namespace {
const IntVar v_kette{"v_kette"};
}

KV_PROCEDURE_AS(form_0_start, "form_0") {
  v_kette = v_kette + 1;
  if (v_kette < KV_BENCH_CHAIN_LINKS) {
    const std::string next = std::string(std::getenv("KV_BENCH_JET")) + " DEFINITIONEN";
    KVStart(next.c_str());
  }
  return 0;
}
