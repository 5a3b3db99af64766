// kvjet's exception: what cannot be written and why, in German like every message of ours.
#pragma once

#include <stdexcept>

namespace kv::jet {

class JetError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace kv::jet
