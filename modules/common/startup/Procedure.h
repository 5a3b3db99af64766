// The procedure protocol, kept by the compiler instead of by hand.
//
//   KV_PROCEDURE(fa_neuesblatt) {          // export _fa_neuesblatt_exec$0
//     kvmod::Str kunde;                     // a local text: freed with FreeStr at every exit
//     kunde = GetCharField("ku_d_nummer"); // stored through StrCopy
//     if (StrCmp(kunde, "") == 0) return 0;
//     kvmod::Call(gl_okmeldung);            // FreeResult after the call
//     return 0;
//   }
//
// Each export runs its body and then, after the body's locals freed their texts, hands its
// result to RegResult, so every exit (early returns, the end) does what the protocol demands.
// An exception of a service leaves the procedure at once; nothing here catches it.
#pragma once

#include "startup/Services.h"

namespace kvmod {

// The result registration of one call; runs after the body's locals are gone. A procedure's
// int result is no text, so null is what it registers.
class ProcedureExit {
public:
  ProcedureExit() = default;
  ProcedureExit(const ProcedureExit&) = delete;
  ProcedureExit& operator=(const ProcedureExit&) = delete;
  ~ProcedureExit() {
    if (RegResult != nullptr) RegResult(nullptr);
  }
};

// Calls another procedure of the module and releases its registered results.
inline int Call(kv4::Procedure procedure) {
  const int result = procedure();
  if (FreeResult != nullptr) FreeResult();
  return result;
}

}  // namespace kvmod

#define KV_DEFINE_EXPORT_(cppName, symbol)                         \
  static int cppName##Body_();                                     \
  extern "C" KV4_EXPORT int cppName() __asm__(symbol);             \
  extern "C" int cppName() {                                       \
    const ::kvmod::ProcedureExit exit_;                            \
    return cppName##Body_();                                       \
  }                                                                \
  static int cppName##Body_()

// A procedure `name`, exported as _<name>_exec@0 (lower case, as the run-time looks it up).
#define KV_PROCEDURE(name) KV_DEFINE_EXPORT_(name, "_" #name "_exec$0")
// A procedure whose name C++ reserves (it holds "__"): a clean C++ name, the 4GL name exported.
#define KV_PROCEDURE_AS(cppName, procedureName) KV_DEFINE_EXPORT_(cppName, "_" procedureName "_exec$0")
// An event handler, exported as _<form>___<control><event word>@0. Handlers of the events a
// form binds are written KV_ON(form, control, event) (sdk/Program.h); this is for names no
// form binds (a handler assigned at run time):
//   KV_HANDLER(fa_kartei_b_ok_klick, "fa_kartei___b_okklick") { ... }
#define KV_HANDLER(cppName, handlerName) KV_DEFINE_EXPORT_(cppName, "_" handlerName "$0")

// Makes a procedure or handler of another source file known.
#define KV_EXTERN_PROCEDURE(name) extern "C" int name() __asm__("_" #name "_exec$0")
#define KV_EXTERN_HANDLER(cppName, handlerName) extern "C" int cppName() __asm__("_" handlerName "$0")
