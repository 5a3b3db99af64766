// Component handles: one exported variable per component name that module code uses, bound by
// GetCompPointer at every _Init call, in the order the declarations run. A program's forms
// give their handles through its generated header (sdk/Program.h); these macros declare the
// handles that no form names (a model copied at run time under a new name).
//
//   KV_COMPONENT(fa_kartei);                                  // data export _fa_kartei
//   KV_COMPONENT_AS(kvsystem, "__kvsystem");                  // data export ___kvsystem
//   KV_COMPONENT_AS(gl_na_fenster_tv_ltz, "gl_na_fenster___tv_ltz_kunde");
//
// Names with "__" are reserved in C++, so such a handle gets a clean C++ name and keeps the
// component's name for its binding and its export. Declare a module's handles in one source
// file: the order of binding is the order of that file. Elsewhere KV_EXTERN_COMPONENT makes a
// handle known. Read handles where they are used; a binding replaces every one of them.
#pragma once

#include "startup/Services.h"

namespace kvmod {

// Registers a handle for SetCompPointers; made only by KV_COMPONENT.
class ComponentBinding {
public:
  ComponentBinding(const char* name, kv4::Component** handle);
};

}  // namespace kvmod

#define KV_EXTERN_COMPONENT(cppName, componentName) \
  extern "C" KV4_EXPORT kv4::Component* cppName __asm__("_" componentName)

#define KV_COMPONENT_AS(cppName, componentName)          \
  KV_EXTERN_COMPONENT(cppName, componentName);           \
  kv4::Component* cppName = nullptr;                     \
  static const ::kvmod::ComponentBinding cppName##Binding_ { componentName, &cppName }

#define KV_COMPONENT(name) KV_COMPONENT_AS(name, #name)
