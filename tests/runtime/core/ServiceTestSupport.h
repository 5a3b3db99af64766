// A clean service unit for one test: empty ring and result list, switch off, no message, and
// the implementations as they were, whatever the test plugged in.
#pragma once

#include "core/ServiceProtocol.h"
#include "core/ServiceStrings.h"
#include "core/ServiceTable.h"

namespace kvtest {

// The service table as a module sees it.
inline const kv4::ServiceTable& S() { return kv::ServiceEntries(); }

class CleanServices {
public:
  CleanServices() : m_saved(kv::ServiceBodies()) { Reset(); }
  ~CleanServices() {
    kv::ServiceBodies() = m_saved;
    Reset();
  }
  CleanServices(const CleanServices&) = delete;
  CleanServices& operator=(const CleanServices&) = delete;

private:
  static void Reset() {
    kv::StoreModuleSwitchEntry(nullptr);
    kv::SetHandleExceptions(false);
    kv::SetExceptionMessage("");
    kv::InitServiceStrings();
  }
  kv4::ServiceTable m_saved;
};

}  // namespace kvtest
