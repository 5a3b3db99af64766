// _Init@220: the current interface. Stores all 55 services, then binds every component.
#include "startup/Services.h"

#define KV_INIT_PARAMETER(number, name, result, parameters) kv4::name##Fn name##Entry
#define KV_INIT_PARAMETER_C(number, name, result, parameters) , kv4::name##Fn name##Entry
#define KV_INIT_STORE(number, name, result, parameters) kvmod::name = name##Entry;

extern "C" {
KV4_EXPORT int ModuleInit220(KV4_LIST_220(KV_INIT_PARAMETER, KV_INIT_PARAMETER_C)) __asm__("_Init$220");
int ModuleInit220(KV4_LIST_220(KV_INIT_PARAMETER, KV_INIT_PARAMETER_C)) {
  KV4_SERVICES(KV_INIT_STORE)
  return kvmod::SetCompPointers();
}
}
