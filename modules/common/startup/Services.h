// The module's copy of the service table: one global per service, named as the service, set by
// _Init@220 (all 55) or _Init@208 (1 to 52; the release services stay null). Module code calls
// them directly: SetIntField("v_ende", 1).
#pragma once

#include "kv4/ModuleInterface.h"

// Every export of a module: default visibility in a library built with hidden visibility.
#define KV4_EXPORT __attribute__((visibility("default")))

namespace kvmod {

#define KV_MODULE_SERVICE(number, name, result, parameters) extern kv4::name##Fn name;
KV4_SERVICES(KV_MODULE_SERVICE)
#undef KV_MODULE_SERVICE

// The run-time's HandleExceptions switch as _SetHandleExceptions@4 last passed it; 0 when the
// library is loaded. Nothing reads it; it mirrors the run-time's state.
extern int KVHandleExceptions;

// True while the release services are there: a module bound through _Init@208 never frees.
inline bool HasReleaseServices() { return FreeStr != nullptr; }

// Every bound handle anew through GetCompPointer, in the order of declaration (Components.h).
int SetCompPointers();

}  // namespace kvmod
