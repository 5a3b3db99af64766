// The module interface: what the run-time and a module know of each other, and nothing else.
// Both sides include this header; a module includes nothing else of the run-time.
//
// A module is an ELF shared object. Its exports carry the decorated names of the interface
// (`_Init@220`, `_fa_neuesblatt_exec@0`, `_hauptmenue___hm_b_konzeptklick@0`, `___kvsystem`);
// ELF reserves '@' for symbol versions, so every '@' is spelled '$' in the symbol and nothing
// else changes (ExportSymbol below). Procedures and handlers take no arguments and return an
// int; data exports are component handle variables.
//
// Export names, all lower case as the run-time builds them:
//   _<procedure>_exec@0                  a procedure            _fa_neuesblatt_exec$0
//   _<form>___<control><event word>@0    an event handler       _hauptmenue___hm_b_konzeptklick$0
//   _<component>                         a bound handle (data)  _fa_kartei, ___kvsystem
//   _Init@220, _Init@208, _SetHandleExceptions@4, _CallDebugInfos@0
// C++ reserves names with "__", so such a function or variable gets a clean C++ name and its
// export name through an asm label (the module side's KV_HANDLER and KV_COMPONENT_AS).
//
// Values that cross the boundary:
//   text            const char*, NUL-terminated Windows-1252; null reads as the empty text
//   text variable   char**, a module variable that holds null or a run-time heap text
//   component       Component*, an opaque handle of the run-time, from GetCompPointer
//   bool            int; 0 is false, anything else true; services return 0 or 1
//   int, double     32-bit signed int, IEEE double (GetOleControl's int stays 32 bits as the
//                   table has it; no OLE object exists on this platform)
//
// Ownership: every text a service returns (except StrCopy and SetSubStr with a variable) is a
// copy in the run-time's ring of 513 slots, valid until 513 further texts were returned or the
// module calls FreeStr. Texts in module variables come from StrCopy or SetSubStr and are freed
// only through FreeStr or FreeResult, never with an allocator of the module.
//
// Failures: a service that fails raises ServiceError, a C++ exception that unwinds through
// module code to the run-time. Module code is never noexcept and catches nothing.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kv4 {

// The one exception class of the interface; what() is the German message the user sees.
class __attribute__((visibility("default"))) ServiceError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The run-time's handle of a form, control, data file, record buffer, query or the System
// component. Never dereferenced by a module.
struct Component;

// A module procedure or event handler.
using Procedure = int (*)();

// The 55 services in their fixed order: X(number, name, result, parameters). The module's
// _Init@220 receives them as 55 arguments in this order; _Init@208 receives 1 to 52. The first
// stands apart so that argument lists can be spelled without a stray comma (see below).
#define KV4_SERVICE_1(X) X(1, SetIntField, void, (const char* name, int value))
#define KV4_SERVICES_2_TO_52(X)                                                                    \
  X(2, SetCharField, void, (const char* name, const char* value))                                  \
  X(3, SetFloatField, void, (const char* name, double value))                                      \
  X(4, SetBoolField, void, (const char* name, int value))                                          \
  X(5, GetIntField, int, (const char* name))                                                       \
  X(6, GetCharField, const char*, (const char* name))                                              \
  X(7, GetFloatField, double, (const char* name))                                                  \
  X(8, GetBoolField, int, (const char* name))                                                      \
  X(9, SetProperty, void, (const char* property, kv4::Component* component, const char* value))    \
  X(10, SetIntProperty, void, (const char* property, kv4::Component* component, int value))        \
  X(11, SetFloatProperty, void, (const char* property, kv4::Component* component, double value))   \
  X(12, SetBoolProperty, void, (const char* property, kv4::Component* component, int value))       \
  X(13, GetProperty, const char*, (const char* property, kv4::Component* component))               \
  X(14, GetIntProperty, int, (const char* property, kv4::Component* component))                   \
  X(15, GetFloatProperty, double, (const char* property, kv4::Component* component))               \
  X(16, GetBoolProperty, int, (const char* property, kv4::Component* component))                  \
  X(17, GetIndexFieldName, const char*, (const char* name, const char* dimensions, const char* indices)) \
  X(18, KVRead, void, (kv4::Component* dataFile, kv4::Component* record, const char* mode))        \
  X(19, KVWrite, void, (kv4::Component* dataFile, kv4::Component* record, const char* mode))       \
  X(20, KVDelete, void, (kv4::Component* dataFile, kv4::Component* recordOrNull, const char* mode)) \
  X(21, KVInput, void, (const char* fieldList))                                                    \
  X(22, KVStart, void, (const char* command))                                                      \
  X(23, HandleMessages, int, ())                                                                   \
  X(24, KVPrint, int, ())                                                                          \
  X(25, Sin, double, (double x))                                                                   \
  X(26, Cos, double, (double x))                                                                   \
  X(27, Abs, double, (double x))                                                                   \
  X(28, Art, double, (double x))                                                                   \
  X(29, Exp, double, (double x))                                                                   \
  X(30, Ln, double, (double x))                                                                    \
  X(31, Sqrt, double, (double x))                                                                  \
  X(32, Frac, double, (double x))                                                                  \
  X(33, Int, double, (double x))                                                                   \
  X(34, Round, double, (double x))                                                                 \
  X(35, FloatToStr, const char*, (double value))                                                   \
  X(36, BoolToStr, const char*, (int value))                                                       \
  X(37, IntToStr, const char*, (int value))                                                        \
  X(38, CharToStr, const char*, (int code))                                                        \
  X(39, StrToFloat, double, (const char* text))                                                    \
  X(40, StrToBool, int, (const char* text))                                                        \
  X(41, StrToInt, int, (const char* text))                                                         \
  X(42, SubStr, const char*, (const char* text, int from, int count))                              \
  X(43, StrCat, const char*, (const char* first, const char* second))                              \
  X(44, StrCopy, char*, (char** variableOrNull, const char* text))                                 \
  X(45, Power, double, (double base, double exponent))                                             \
  X(46, SetSubStr, char*,                                                                          \
    (char** variableOrNull, const char* text, int position, int length, const char* source))       \
  X(47, check___quelle, void, ())                                                                  \
  X(48, GetCompPointer, kv4::Component*, (const char* name))                                       \
  X(49, GetOleControl, int, (kv4::Component* component))                                           \
  X(50, GetFuncPointer, kv4::Procedure, (const char* name))                                        \
  X(51, DebugInfos, int, ())                                                                       \
  X(52, DebugValues, int, ())

// The release services, which only _Init@220 modules receive and call.
#define KV4_SERVICES_53_TO_55(X)                                                                   \
  X(53, FreeStr, void, (char* textOrNull))                                                         \
  X(54, RegResult, void, (char* resultOrNull))                                                     \
  X(55, FreeResult, void, ())

#define KV4_SERVICES_1_TO_52(X) KV4_SERVICE_1(X) KV4_SERVICES_2_TO_52(X)
#define KV4_SERVICES(X) KV4_SERVICES_1_TO_52(X) KV4_SERVICES_53_TO_55(X)

inline constexpr int kServiceCount = 55;
inline constexpr int kLegacyServiceCount = 52;

// One function-pointer type per service: SetIntFieldFn, ..., FreeResultFn. Services are plain
// C functions whose arguments the caller removes.
extern "C" {
#define KV4_SERVICE_TYPE(number, name, result, parameters) using name##Fn = result(*) parameters;
KV4_SERVICES(KV4_SERVICE_TYPE)
#undef KV4_SERVICE_TYPE
}

// The table in its fixed order, one member per service, named as the service.
struct ServiceTable {
#define KV4_SERVICE_MEMBER(number, name, result, parameters) name##Fn name = nullptr;
  KV4_SERVICES(KV4_SERVICE_MEMBER)
#undef KV4_SERVICE_MEMBER
};
static_assert(sizeof(ServiceTable) == kServiceCount * sizeof(void*));

// Comma-separated lists over the services (argument lists of the _Init exports): F spells the
// first entry, FC every further one with its leading comma; both are called like X above.
// KV4_LIST_220 covers all 55, KV4_LIST_208 the first 52.
#define KV4_LIST_220(F, FC) KV4_SERVICE_1(F) KV4_SERVICES_2_TO_52(FC) KV4_SERVICES_53_TO_55(FC)
#define KV4_LIST_208(F, FC) KV4_SERVICE_1(F) KV4_SERVICES_2_TO_52(FC)

#define KV4_FN_TYPE_(number, name, result, parameters) kv4::name##Fn
#define KV4_FN_TYPE_C_(number, name, result, parameters) , kv4::name##Fn

// `_Init@220`: the 55 services as 55 arguments, first table entry first. `_Init@208`: the first
// 52. The result is the module's and is ignored by the run-time.
extern "C" {
using Init220Fn = int (*)(KV4_LIST_220(KV4_FN_TYPE_, KV4_FN_TYPE_C_));
using Init208Fn = int (*)(KV4_LIST_208(KV4_FN_TYPE_, KV4_FN_TYPE_C_));
// `_SetHandleExceptions@4`: the run-time's HandleExceptions switch, 0 or 1.
using SetHandleExceptionsFn = void (*)(int on);
// `_CallDebugInfos@0`: for an outside debugger; the run-time never calls it.
using CallDebugInfosFn = int (*)();
}

#define KV4_TABLE_ARG_(number, name, result, parameters) table.name
#define KV4_TABLE_ARG_C_(number, name, result, parameters) , table.name

// The run-time's calls of the _Init exports with the entries of a table.
inline int CallInit220(Init220Fn init, const ServiceTable& table) {
  return init(KV4_LIST_220(KV4_TABLE_ARG_, KV4_TABLE_ARG_C_));
}
inline int CallInit208(Init208Fn init, const ServiceTable& table) {
  return init(KV4_LIST_208(KV4_TABLE_ARG_, KV4_TABLE_ARG_C_));
}

#undef KV4_TABLE_ARG_
#undef KV4_TABLE_ARG_C_

// Decorated export names of the interface, as the run-time looks them up.
inline constexpr const char* kInit220 = "_Init@220";
inline constexpr const char* kInit208 = "_Init@208";
inline constexpr const char* kSetHandleExceptions = "_SetHandleExceptions@4";
inline constexpr const char* kCallDebugInfos = "_CallDebugInfos@0";

// The ELF symbol of a decorated export name: every '@' becomes '$', nothing else changes.
inline std::string ExportSymbol(std::string_view decorated) {
  std::string symbol(decorated);
  for (char& c : symbol) {
    if (c == '@') c = '$';
  }
  return symbol;
}

}  // namespace kv4
