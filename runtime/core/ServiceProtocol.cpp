// State of the failure protocol: one switch and one message per process, shared by every
// module that is loaded in turn.
#include "core/ServiceProtocol.h"

#include <utility>

namespace kv {
namespace {

struct ProtocolState {
  bool handleExceptions = false;
  std::string exceptionMessage;
  kv4::SetHandleExceptionsFn moduleSwitch = nullptr;
};

ProtocolState& State() {
  static ProtocolState state;
  return state;
}

}  // namespace

bool HandleExceptions() { return State().handleExceptions; }

void SetHandleExceptions(bool on) {
  ProtocolState& state = State();
  state.handleExceptions = on;
  if (on) state.exceptionMessage.clear();
  if (state.moduleSwitch != nullptr) state.moduleSwitch(on ? 1 : 0);
}

const std::string& ExceptionMessage() { return State().exceptionMessage; }

void SetExceptionMessage(std::string message) { State().exceptionMessage = std::move(message); }

void StoreModuleSwitchEntry(kv4::SetHandleExceptionsFn entry) { State().moduleSwitch = entry; }

kv4::SetHandleExceptionsFn ModuleSwitchEntry() { return State().moduleSwitch; }

namespace detail {

void ServiceFailed(const std::exception& error, Failure kind, const char* name) {
  std::string message = error.what();
  SetExceptionMessage(message);
  if (HandleExceptions()) return;
  if (kind == Failure::CatchNaming) {
    message += "\r\nbei Zuordnung von ";
    if (name != nullptr) message += name;
  }
  throw kv4::ServiceError(message);
}

}  // namespace detail
}  // namespace kv
