// The module's list of bound handles and SetCompPointers over it.
#include "startup/Components.h"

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

}  // namespace

// The library's header and a program's header may both hold a handle of one data export: it
// is bound once.
ComponentBinding::ComponentBinding(const char* name, kv4::Component** handle) {
  for (const Binding& binding : Bindings())
    if (binding.handle == handle) return;
  Bindings().push_back({name, handle});
}

// A name that the run-time does not find leaves its handle null and binding goes on; a failure
// while HandleExceptions is off leaves _Init with the run-time's exception.
int SetCompPointers() {
  for (const Binding& binding : Bindings()) *binding.handle = GetCompPointer(binding.name);
  return 0;
}

}  // namespace kvmod
