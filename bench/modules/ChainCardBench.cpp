// The module of the card chain benchmark: its start procedure opens the definitions form's
// KV_BENCH_CARD_FILES data files and shows the card of 500 controls, as a program does at
// its start, closes the files again, as a program does before it chains, and chains to its
// own program file (KV_BENCH_CARD_JET) until there are KV_BENCH_CHAIN_LINKS links.
#include <cstdlib>
#include <string>

#include "startup/Components.h"
#include "startup/Procedure.h"
#include "startup/Variables.h"

KV_COMPONENT(form_0);

using namespace kvmod;

namespace {
const IntVar v_kette{"v_kette"};

// The benchmark names its files Datei_1 .. Datei_<n>.
void SetFilesActive(int active) {
  for (int i = 1; i <= KV_BENCH_CARD_FILES; ++i)
    SetBoolProperty("active", GetCompPointer(("Datei_" + std::to_string(i)).c_str()), active);
}
}  // namespace

KV_PROCEDURE_AS(form_0_start, "form_0") {
  SetFilesActive(1);
  SetBoolProperty("visible", form_0, 1);
  SetFilesActive(0);
  v_kette = v_kette + 1;
  if (v_kette < KV_BENCH_CHAIN_LINKS) {
    const std::string next = std::string(std::getenv("KV_BENCH_CARD_JET")) + " DEFINITIONEN";
    KVStart(next.c_str());
  }
  return 0;
}
