// The service table that modules receive, and the table of implementations behind it.
//
// Each entry of ServiceEntries() is a plain function that runs the implementation plugged in
// ServiceBodies() at the same place under the service's failure handling (ServiceProtocol.h).
// The layer that owns a service plugs its implementation at start-up:
//   kv::ServiceBodies().GetIntField = &MyGetIntField;
// An entry without implementation raises "Dienst <name> ist noch nicht verfügbar" under its
// failure handling. Implementations of ring services return KeepResultString(...) copies.
#pragma once

#include "core/ServiceProtocol.h"
#include "kv4/ModuleInterface.h"

namespace kv {

// Implementations, by service. The string, result, arithmetic and conversion services are
// set from the start; the others stay null until their layer plugs them.
kv4::ServiceTable& ServiceBodies();

// The entries handed to a module's _Init@220 (all 55) or _Init@208 (the first 52).
const kv4::ServiceTable& ServiceEntries();

// Failure handling and name of a service by its number (1 to 55).
Failure ServiceFailure(int number);
const char* ServiceName(int number);

}  // namespace kv
