// The failure protocol of the services: the HandleExceptions switch, ExceptionMessage and the
// wrappers that give each service its kind of failure handling.
//
//   Catch        the message goes to ExceptionMessage; switch off: a new ServiceError with
//                that message; switch on: the zero of the result (0, 0.0, null) is returned
//   CatchNaming  as Catch, but the raised text gets CR LF "bei Zuordnung von <name>"
//   Swallow      every exception is dropped; ExceptionMessage is not touched
//   Pass         nothing is caught; the exception goes on with its message
//
// Whatever leaves a service is a kv4::ServiceError: the interface has one exception class.
// That is also why FloatToStr, which passes "the caught exception itself" on, is a plain
// Catch here: with one class, the caught exception and a new one with its text are the same.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "kv4/ModuleInterface.h"

namespace kv {

// The switch, off at start. Switching it on empties ExceptionMessage; every write is passed to
// the loaded module's _SetHandleExceptions@4 entry, if one is stored.
bool HandleExceptions();
void SetHandleExceptions(bool on);

const std::string& ExceptionMessage();
void SetExceptionMessage(std::string message);

// The loaded module's _SetHandleExceptions@4 entry (null: none).
void StoreModuleSwitchEntry(kv4::SetHandleExceptionsFn entry);
kv4::SetHandleExceptionsFn ModuleSwitchEntry();

enum class Failure { Catch, CatchNaming, Swallow, Pass };

namespace detail {
// Keeps the message; returns normally when the switch is on, else raises as the kind says.
void ServiceFailed(const std::exception& error, Failure kind, const char* name);
}  // namespace detail

// Runs body under the failure handling of kind. name is the argument of a CatchNaming service
// (null: empty).
template <class Result, class Body>
Result GuardService(Failure kind, const char* name, Body&& body) {
  try {
    return body();
  } catch (const kv4::ServiceError& error) {
    if (kind == Failure::Pass) throw;
    if (kind != Failure::Swallow) detail::ServiceFailed(error, kind, name);
  } catch (const std::exception& error) {
    if (kind == Failure::Pass) throw kv4::ServiceError(error.what());
    if (kind != Failure::Swallow) detail::ServiceFailed(error, kind, name);
  } catch (...) {
    if (kind != Failure::Swallow) throw;
  }
  if constexpr (!std::is_void_v<Result>) return Result{};
}

}  // namespace kv
