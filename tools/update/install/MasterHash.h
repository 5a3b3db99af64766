// The MASTER_HASH line of tovlogin.cfg from a master password typed twice (tovmasterhash).
// The password is hashed as module code hashes a typed one: Windows-1252 bytes, through the
// one password function of the library (library/Password.h).
#pragma once

#include <string>
#include <string_view>

namespace kv::install {

struct MasterHashResult {
  std::string line;   // "MASTER_HASH=<Argon2id string>", empty on failure
  std::string error;  // German, never naming the password
};

// The two typed lines in UTF-8, without their line ends.
MasterHashResult MakeMasterHashLine(std::string_view first, std::string_view second);

}  // namespace kv::install
