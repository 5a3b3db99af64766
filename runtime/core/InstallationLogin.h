// The installation's login file "tovlogin.cfg" beside kvdb.cfg in the installation's root:
// the default user of a start without a chain, the default SQL login and the main menu's
// master login, as base/InstallationLogin.h reads it; a file that reader refuses counts as no
// file here. Not here: the login itself (system/DatabaseCommands).
//
// Module code sees the default user's number (System property DefaultUser) and never the SQL
// password: an empty password at "login" is completed by the run-time (CompleteLogin). Of the
// master login it sees the name, the identity and the password's salted hash (System
// MasterLogin, MasterIdentity, MasterHash), which its password function checks.
//
// The cost that user passwords are hashed with is a setting of the installation, not of a
// user's process: PASSWORD_PASSES (1 to 16) and PASSWORD_MEMORY (8 to 1048576 KiB, libsodium's
// least to 1 GiB, the bounds the password function puts on a stored string), each empty or
// absent for its default, 3 passes over 32768 KiB. Module code sees it as the System property
// PasswordCost, "<passes>,<KiB>"; a value out of bounds or no number gives the whole default,
// with a line in the run log that names the keys and never a value of the file
// (base::PasswordCostOf).
#pragma once

#include <string>

namespace kv {

struct InstallationLogin {
  int defaultUser = 0;  // a user number; 0: nobody
  std::string sqlUser;
  std::string sqlPassword;
  std::string masterLogin;
  std::string masterHash;
  std::string masterIdentity;  // name;telephone;telefax;mark, as the file writes it
  std::string jobToken;        // signs the jobs of the job table; empty: none
  std::string thinClientToken;  // the thin-client server's; never shown nor logged
  std::string passwordPasses;   // as the file writes them: PasswordCostOf reads them
  std::string passwordMemory;
};

// The password cost "<passes>,<KiB>" of the login file's values, and the run log's line (in
// Windows-1252) when they fell back to the default; empty when they did not.
struct PasswordCostSetting {
  std::string cost;
  std::string message;
};
PasswordCostSetting PasswordCostOf(const InstallationLogin& login);

// The installation's password cost; a fallback is written to the run log.
std::string InstallationPasswordCost();

// The file's values, read anew at each call; all empty without an acceptable file.
InstallationLogin ReadInstallationLogin();
// The same from a given file (tests).
InstallationLogin ReadInstallationLogin(const std::string& nativePath);

// An empty user becomes the installation's SQL user; an empty password becomes its password
// when the user is that user.
void CompleteLogin(std::string& user, std::string& password);

}  // namespace kv
