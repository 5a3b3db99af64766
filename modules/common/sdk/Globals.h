// The global variables of the data dictionary (DataDictionary.h), declared once for every
// program: v_ende, v_alias, v_woher1 … Every read and write is one service call by name.
//
//   v_woher1 = "demo_a";
//   while (!v_ende) HandleMessages();
#pragma once

#include "sdk/DataDictionary.h"
#include "startup/Variables.h"

namespace kvmod {

#define KV_GLOBAL_VARIABLE(type, name) inline constexpr type name{#name};
KV_DATA_DICTIONARY(KV_GLOBAL_VARIABLE)
#undef KV_GLOBAL_VARIABLE

}  // namespace kvmod
