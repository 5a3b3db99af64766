// The module of the shown-form chain benchmark: its start procedure counts the links in
// the kept definitions form and chains to its own program file (KV_BENCH_FORM_JET), whose
// start form of 500 controls is shown, until there are KV_BENCH_CHAIN_LINKS of them.
#include <cstdlib>
#include <string>

#include "startup/Components.h"
#include "startup/Procedure.h"
#include "startup/Variables.h"

KV_COMPONENT(form_0);

using namespace kvmod;

namespace {
const IntVar v_kette{"v_kette"};
}

KV_PROCEDURE_AS(form_0_start, "form_0") {
  v_kette = v_kette + 1;
  if (v_kette < KV_BENCH_CHAIN_LINKS) {
    const std::string next = std::string(std::getenv("KV_BENCH_FORM_JET")) + " DEFINITIONEN";
    KVStart(next.c_str());
  }
  return 0;
}
