// The function keys that start a program of TOVTASTE.INI (gl_kundenprogramm_aufrufen): the
// key of each, as every card reads them. F1 (help) and F3 have none.
#pragma once

namespace kvlib {

struct FunctionKey {
  int key;             // the virtual-key code
  const char* prefix;  // its TOVTASTE.INI key
};
inline constexpr FunctionKey kFunctionKeys[] = {{113, "02-TASTE="}, {115, "04-TASTE="}, {116, "05-TASTE="},
                                                {117, "06-TASTE="}, {118, "07-TASTE="}, {119, "08-TASTE="},
                                                {120, "09-TASTE="}, {121, "10-TASTE="}, {122, "11-TASTE="},
                                                {123, "12-TASTE="}};

// The key's TOVTASTE.INI key, null for a key without one.
inline const char* FunctionKeyPrefix(int key) {
  for (const FunctionKey& entry : kFunctionKeys)
    if (entry.key == key) return entry.prefix;
  return nullptr;
}

}  // namespace kvlib
