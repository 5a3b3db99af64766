// One click handler whose first line writes a named variable, as generated handlers do.
#include "startup/Procedure.h"
#include "startup/Variables.h"

namespace {
const kvmod::IntVar v_klick{"v_klick"};
}  // namespace

KV_HANDLER(bench_b_ok_klick, "bench___b_okklick") {
  v_klick = 1;
  return 0;
}
