// The MASTER_HASH line of tovlogin.cfg from a master password typed twice (tovmasterhash).
// The password is hashed as module code hashes a typed one: Windows-1252 bytes, through the
// one password function of the library (library/Password.h), at the cost of the installation
// whose login file the line is for.
#pragma once

#include <string>
#include <string_view>

#include "library/Password.h"

namespace kv::install {

struct MasterHashResult {
  std::string line;   // "MASTER_HASH=<Argon2id string>", empty on failure
  std::string error;  // German, never naming the password
};

// The two typed lines in UTF-8, without their line ends.
MasterHashResult MakeMasterHashLine(std::string_view first, std::string_view second,
                                    kvmod::PasswordCost cost = kvmod::kDefaultPasswordCost);

// The password cost that tovlogin.cfg in the working directory names, as the run-time reads
// it; the default without a file or with one the reader refuses. `notice` gets the German
// text (Windows-1252) of a refused file or a cost out of bounds, never a value of the file.
kvmod::PasswordCost InstallationCostHere(std::string& notice);

}  // namespace kv::install
