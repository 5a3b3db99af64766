// Runs the message loop until a condition holds, for tests whose events come from outside
// (sockets, other threads): false when it did not hold within the limit. No sleeping: the
// loop turns until then.
#pragma once

#include <chrono>
#include <thread>

#include "vcl/Forms.h"

namespace kvtest {

template <typename Done>
bool PumpUntil(Done done, std::chrono::seconds limit = std::chrono::seconds(5)) {
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    vcl::Application().ProcessMessages();
    std::this_thread::yield();
  }
  return true;
}

}  // namespace kvtest
