// A write of several steps as one transaction on a database alias: begun before the steps,
// committed after them, rolled back when a step fails, whose failure then goes on to the
// caller's error box. No dialog may open inside (messages come before or after).
//
//   kvlib::InTransaction(alias, [&] { delete…; append…; });
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kv4/ModuleInterface.h"
#include "startup/Services.h"

namespace kvlib {

template <class Steps>
void InTransaction(const std::string& alias, Steps steps) {
  kv4::Component* system = kvmod::GetCompPointer("__kvsystem");
  kvmod::SetProperty("order", system, ("StarteTransaktion " + alias + " tiReadCommitted").c_str());
  try {
    steps();
  } catch (const kv4::ServiceError&) {
    kvmod::SetProperty("order", system, ("Rollback " + alias).c_str());
    throw;
  }
  kvmod::SetProperty("order", system, ("Commit " + alias).c_str());
}

// The same on each of several aliases at once, begun in their order (an alias named twice
// counts once): what writes tables of different aliases stands or falls together.
template <class Steps>
void InTransactions(std::vector<std::string> aliases, Steps steps) {
  std::vector<std::string> distinct;
  for (std::string& alias : aliases) {
    bool known = false;
    for (const std::string& d : distinct) known = known || d == alias;
    if (!known) distinct.push_back(std::move(alias));
  }
  const auto from = [&](auto&& self, std::size_t i) -> void {
    if (i == distinct.size()) return steps();
    InTransaction(distinct[i], [&] { self(self, i + 1); });
  };
  from(from, 0);
}

}  // namespace kvlib
