// _Init@208: the older interface of 52 services. The release services stay null, so the helper
// layer frees nothing and registers nothing: every text stays the ring's.
#include "startup/Services.h"

#define KV_INIT_PARAMETER(number, name, result, parameters) kv4::name##Fn name##Entry
#define KV_INIT_PARAMETER_C(number, name, result, parameters) , kv4::name##Fn name##Entry
#define KV_INIT_STORE(number, name, result, parameters) kvmod::name = name##Entry;

extern "C" {
KV4_EXPORT int ModuleInit208(KV4_LIST_208(KV_INIT_PARAMETER, KV_INIT_PARAMETER_C)) __asm__("_Init$208");
int ModuleInit208(KV4_LIST_208(KV_INIT_PARAMETER, KV_INIT_PARAMETER_C)) {
  KV4_SERVICES_1_TO_52(KV_INIT_STORE)
  return kvmod::SetCompPointers();
}
}
