// The run-time's exception: one German message, the text the user sees in the error box.
// Platform errors keep their own classes (base/Errors.h); the run-time raises this one.
#pragma once

#include <stdexcept>
#include <string>

namespace kv {

class RuntimeError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace kv
