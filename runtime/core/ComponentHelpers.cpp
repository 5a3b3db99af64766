#include "core/ComponentHelpers.h"

#include <chrono>
#include <thread>

#include "base/AnsiCase.h"
#include "vcl/Forms.h"

namespace kv {
namespace {

bool OwnerHolds(const vcl::TComponent* owner, const std::string& name) {
  if (!owner) return false;
  for (int i = 0; i < owner->ComponentCount(); ++i)
    if (owner->Components(i)->Name() == name) return true;
  return false;
}

bool ListHolds(const vcl::TStrings* taken, const std::string& name) {
  if (!taken) return false;
  const std::string lower = base::AnsiLowerCase(name);
  for (int i = 0; i < taken->Count(); ++i)
    if (taken->Get(i) == lower) return true;
  return false;
}

}  // namespace

std::string UniqueComponentName(const vcl::TComponent* owner, std::string_view base, const vcl::TStrings* taken) {
  for (int n = 1;; ++n) {
    std::string name = std::string(base) + std::to_string(n);
    if (!OwnerHolds(owner, name) && !ListHolds(taken, name)) return name;
  }
}

void WaitProcessingMessages(int milliseconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  do {
    vcl::Application().ProcessMessages();
    // Not a busy loop: a message arriving meanwhile waits at most a millisecond.
    if (std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (std::chrono::steady_clock::now() < until);
}

}  // namespace kv
