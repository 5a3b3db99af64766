// The module's list of bound handles and SetCompPointers over it.
#include "startup/Components.h"

#include <unordered_set>
#include <vector>

namespace kvmod {
namespace {

struct Binding {
  const char* name;
  kv4::Component** handle;
};

std::vector<Binding>& Bindings() {
  static std::vector<Binding> bindings;
  return bindings;
}

// The handles of Bindings(): a program binds thousands, and a walk over them for each new one
// cost more at start than the binding itself.
std::unordered_set<kv4::Component**>& BoundHandles() {
  static std::unordered_set<kv4::Component**> handles;
  return handles;
}

}  // namespace

// The library's header and a program's header may both hold a handle of one data export: it
// is bound once.
ComponentBinding::ComponentBinding(const char* name, kv4::Component** handle) {
  if (!BoundHandles().insert(handle).second) return;
  Bindings().push_back({name, handle});
}

// A name that the run-time does not find leaves its handle null and binding goes on; a failure
// while HandleExceptions is off leaves _Init with the run-time's exception.
int SetCompPointers() {
  for (const Binding& binding : Bindings()) *binding.handle = GetCompPointer(binding.name);
  return 0;
}

}  // namespace kvmod
