// The password hashes of the test installations' users, at the cost their login file names
// (support/ScratchInstallation.h): libsodium's least, so that a login costs no quarter second.
#pragma once

#include <string>
#include <string_view>

#include "library/Password.h"
#include "support/ScratchInstallation.h"

namespace kvtest {

inline constexpr kvmod::PasswordCost kTestPasswordCost{kTestPasswordPasses, kTestPasswordKiB};
static_assert(kTestPasswordCost == kvmod::kLeastPasswordCost);

inline std::string TestPasswordHash(std::string_view password) {
  return kvmod::HashPassword(password, kTestPasswordCost);
}

}  // namespace kvtest
