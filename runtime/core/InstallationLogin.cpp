// The installation's login file (InstallationLogin.h), read by base's one reader.
#include "core/InstallationLogin.h"

#include <charconv>
#include <iostream>

#include "base/AnsiCase.h"
#include "base/Cp1252.h"
#include "base/InstallationLogin.h"
#include "base/Errors.h"
#include "base/WinPath.h"

namespace kv {
namespace {

// A user number, blanks around it allowed; anything else is nobody.
int DefaultUserNumber(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  int n = 0;
  const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The whole trimmed text must be one positive number that fits an int: "12a" stops before the
  // end, an empty or too large value sets ec, and "-3" parses but fails n > 0, so each gives 0.
  return ec == std::errc{} && ptr == v.data() + v.size() && n > 0 ? n : 0;
}

}  // namespace

InstallationLogin ReadInstallationLogin(const std::string& nativePath) {
  InstallationLogin login;
  std::optional<base::InstallationLogin> file;
  try {
    // Only IoError is turned into an empty login; any other exception reaches the caller.
    file = base::ReadInstallationLogin(nativePath);
  } catch (const base::IoError&) {
    // A file someone else may read, or one that is no login file, counts as none.
    return login;
  }
  if (!file) return login;
  login.defaultUser = DefaultUserNumber(file->defaultUser);
  login.sqlUser = file->sqlUser;
  login.sqlPassword = file->sqlPassword;
  login.masterLogin = file->masterLogin;
  login.masterHash = file->masterHash;
  login.jobToken = file->jobToken;
  login.thinClientToken = file->thinClientToken;
  login.passwordPasses = file->passwordPasses;
  login.passwordMemory = file->passwordMemory;
  const base::MasterIdentity& who = file->masterIdentity;
  // With all four parts empty the identity stays empty instead of becoming ";;;"; a name "A" alone
  // gives "A;;;", so each part keeps its position.
  if (!who.name.empty() || !who.telephone.empty() || !who.telefax.empty() || !who.mark.empty())
    login.masterIdentity = who.name + ";" + who.telephone + ";" + who.telefax + ";" + who.mark;
  return login;
}

InstallationLogin ReadInstallationLogin() {
  return ReadInstallationLogin(base::CurrentWinPathSettings()->installRoot + "/" +
                               base::kInstallationLoginFileName);
}

PasswordCostSetting PasswordCostOf(const InstallationLogin& login) {
  // The base function checks both texts together; its two numbers are joined here, so the defaults
  // come out as "3,32768".
  const base::PasswordCostSetting cost = base::PasswordCostOf(login.passwordPasses, login.passwordMemory);
  return {std::to_string(cost.passes) + "," + std::to_string(cost.memoryKiB), cost.message};
}

std::string InstallationPasswordCost() {
  const PasswordCostSetting setting = PasswordCostOf(ReadInstallationLogin());
  // Every call reads the file again, so a setting that falls back writes its line each time.
  if (!setting.message.empty()) std::clog << base::Cp1252ToUtf8(setting.message) << '\n';
  return setting.cost;
}

void CompleteLogin(std::string& user, std::string& password) {
  // With both values given the file is not read at all.
  if (!user.empty() && !password.empty()) return;
  const InstallationLogin login = ReadInstallationLogin();
  // The user is filled in first, so an empty user passes the comparison below and can get the
  // password too. A different user with an empty password keeps it empty, and a given password is
  // never replaced.
  if (user.empty()) user = login.sqlUser;
  if (password.empty() && !user.empty() && base::AnsiUpperCase(user) == base::AnsiUpperCase(login.sqlUser))
    password = login.sqlPassword;
}

}  // namespace kv
