// The installation's login file, <installation root>/tovlogin.cfg: the default SQL login and
// the master login, readable by the installation's owner only and rewritten by no program.
// Not here: checking a password (the modules' password function), the run-time settings
// (RunSettings.h).
//
// UTF-8 text, one KEY=value a line (keys without case, values exactly as written up to the
// line's end, CR LF or LF); blank lines and lines starting with "#" are comments; keys it
// does not know are passed over:
//
//   DEFAULT_USER=            the user number a start without a chain makes current
//   SQL_USER=                the SQL server's login of the shared database
//   SQL_PASSWORD=            its password
//   MASTER_LOGIN=            the master login name; empty: there is no master login
//   MASTER_HASH=             the master password's salted Argon2id string, never the password
//   MASTER_IDENTITY=         name;telephone;telefax;mark of a master login
//   JOB_TOKEN=               the key that job clients and servers of the installations sharing a
//                            job table sign and check their jobs with
//   THINCLIENT_TOKEN=        what a thin client gives to be served (at least 16 characters)
//   PASSWORD_PASSES=         the passes of a password's Argon2id hash, 1 to 16; empty: 3
//   PASSWORD_MEMORY=         its memory in KiB, 8 (libsodium's least) to 1048576; empty: 32768
//
// The file is refused unless it is a plain file (no symbolic link) owned by the user who
// reads it, with no permission for group or others (mode 0600 or less).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

inline constexpr const char* kInstallationLoginFileName = "tovlogin.cfg";

struct MasterIdentity {
  std::string name;
  std::string telephone;
  std::string telefax;
  std::string mark;
};

// Values in Windows-1252 (a value that is not UTF-8 keeps its bytes); empty when absent.
struct InstallationLogin {
  std::string defaultUser;
  std::string sqlUser;
  std::string sqlPassword;
  std::string masterLogin;
  std::string masterHash;
  std::string jobToken;
  MasterIdentity masterIdentity;
  std::string thinClientToken;
  std::string passwordPasses;
  std::string passwordMemory;
};

// The cost of the installation's password hashes from the two values (PasswordCostOf). A
// value out of bounds or no number gives the whole default, and the German message (in
// Windows-1252) that names the keys and the bounds, never a value of the file; empty when
// the values are taken.
struct PasswordCostSetting {
  unsigned long passes = 3;
  unsigned long memoryKiB = 32 * 1024;
  std::string message;
};
PasswordCostSetting PasswordCostOf(std::string_view passes, std::string_view memoryKiB);

// Nullopt when there is no such file. A refused or unreadable file, or a line without "=",
// raises IoError with the German text naming the file (and the line); no text ever holds a
// value of the file.
std::optional<InstallationLogin> ReadInstallationLogin(const std::string& file);

}  // namespace base
