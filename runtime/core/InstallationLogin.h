// The installation's login file "tovlogin.cfg" beside kvdb.cfg in the installation's root:
// the default user of a start without a chain, the default SQL login and the main menu's
// master login, as base/InstallationLogin.h reads it; a file that reader refuses counts as no
// file here. Not here: the login itself (system/DatabaseCommands).
//
// Module code sees the default user's number (System property DefaultUser) and never the SQL
// password: an empty password at "login" is completed by the run-time (CompleteLogin). Of the
// master login it sees the name, the identity and the password's salted hash (System
// MasterLogin, MasterIdentity, MasterHash), which its password function checks.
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
};

// The file's values, read anew at each call; all empty without an acceptable file.
InstallationLogin ReadInstallationLogin();
// The same from a given file (tests).
InstallationLogin ReadInstallationLogin(const std::string& nativePath);

// An empty user becomes the installation's SQL user; an empty password becomes its password
// when the user is that user.
void CompleteLogin(std::string& user, std::string& password);

}  // namespace kv
