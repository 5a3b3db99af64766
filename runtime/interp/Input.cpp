// The input statement "i": the fields named by its operands, edited in turn by the input
// loop the modules' KVInput runs (its key table, its marks cleared on every way out), except
// that Enter on the last field leaves the statement.
#include "data/InputLoop.h"
#include "interp/Frame.h"

namespace kv {

void InputStatement(Frame& frame) {
  const int count = std::max(frame.Number(), 0);
  std::string list;
  for (int k = 1; k <= count; ++k) {
    if (!list.empty()) list += ',';
    list += WithoutDollars(TargetText(frame.scope, frame.Operand(static_cast<std::size_t>(k))));
  }
  frame.JumpTo(static_cast<long long>(frame.index) + 1 + count);
  if (!list.empty()) KVInput(list, true);
}

}  // namespace kv
