// The interpreter plugged into the dispatcher: events and start procedures of interpreted
// mode run their line code here.
#include "core/Dispatcher.h"
#include "interp/LineCode.h"

namespace kv {

void PlugLineCodeInterpreter() { SetLineRunner(&RunLines); }

}  // namespace kv
