// The start-up code of every module: the service globals and the exports that are the same
// in every module besides _Init (Init220.cpp, Init208.cpp).
#include "startup/Services.h"

namespace kvmod {

#define KV_MODULE_SERVICE(number, name, result, parameters) kv4::name##Fn name = nullptr;
KV4_SERVICES(KV_MODULE_SERVICE)
#undef KV_MODULE_SERVICE

// Zero at load: the loader's initialisation of the data stands in for the library entry point.
int KVHandleExceptions = 0;

}  // namespace kvmod

extern "C" {

KV4_EXPORT void ModuleSetHandleExceptions(int on) __asm__("_SetHandleExceptions$4");
void ModuleSetHandleExceptions(int on) { kvmod::KVHandleExceptions = on; }

// For an outside debugger; the run-time never calls it.
KV4_EXPORT int ModuleCallDebugInfos() __asm__("_CallDebugInfos$0");
int ModuleCallDebugInfos() { return kvmod::DebugInfos(); }

// Carried but not exported, as every module has it.
int ModuleSetDebugValues() __asm__("_SetDebugValues$0");
int ModuleSetDebugValues() { return kvmod::DebugValues(); }
}
