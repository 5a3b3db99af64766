// A write of several steps as one transaction on a database alias: begun before the steps,
// committed after them, rolled back when a step fails, whose failure then goes on to the
// caller's error box. No dialog may open inside (messages come before or after).
//
//   kvlib::InTransaction(alias, [&] { delete…; append…; });
#pragma once

#include <string>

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

}  // namespace kvlib
