// Reads a credentials file in the server package's form: lines ISC_USER=... and
// ISC_PASSWORD=... (optionally in double quotes), as /etc/firebird/3.0/SYSDBA.password.
// Tests and tools read the server's password there at run time; none is built in.
#pragma once

#include <string>

namespace db::fb {

inline constexpr const char* kSysdbaPasswordFile = "/etc/firebird/3.0/SYSDBA.password";

struct Credentials {
  std::string user;  // "SYSDBA" when the file names none
  std::string password;
};

// Throws Error naming the file (never its contents) when it cannot be read or holds no
// password.
Credentials ReadCredentialsFile(const std::string& path);

}  // namespace db::fb
