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

std::string_view Trimmed(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return v;
}

// A user number, blanks around it allowed; anything else is nobody.
int DefaultUserNumber(std::string_view v) {
  v = Trimmed(v);
  int n = 0;
  const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  return ec == std::errc{} && ptr == v.data() + v.size() && n > 0 ? n : 0;
}

// The default and the bounds of the modules' password function (library/Password.h), which
// checks what it is given once more.
constexpr unsigned long kDefaultPasswordPasses = 3;
constexpr unsigned long kDefaultPasswordKiB = 32 * 1024;
constexpr unsigned long kLeastPasswordPasses = 1;
constexpr unsigned long kMostPasswordPasses = 16;
constexpr unsigned long kLeastPasswordKiB = 8;
constexpr unsigned long kMostPasswordKiB = 1024 * 1024;

// An empty value is the default; false for anything but a number within the bounds.
bool ReadPasswordCost(std::string_view text, unsigned long least, unsigned long most, unsigned long& value) {
  text = Trimmed(text);
  if (text.empty()) return true;
  unsigned long n = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc{} || ptr != text.data() + text.size() || n < least || n > most) return false;
  value = n;
  return true;
}

}  // namespace

InstallationLogin ReadInstallationLogin(const std::string& nativePath) {
  InstallationLogin login;
  std::optional<base::InstallationLogin> file;
  try {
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
  if (!who.name.empty() || !who.telephone.empty() || !who.telefax.empty() || !who.mark.empty())
    login.masterIdentity = who.name + ";" + who.telephone + ";" + who.telefax + ";" + who.mark;
  return login;
}

InstallationLogin ReadInstallationLogin() {
  return ReadInstallationLogin(base::CurrentWinPathSettings()->installRoot + "/" +
                               base::kInstallationLoginFileName);
}

PasswordCostSetting PasswordCostOf(const InstallationLogin& login) {
  unsigned long passes = kDefaultPasswordPasses;
  unsigned long kib = kDefaultPasswordKiB;
  PasswordCostSetting setting;
  if (!ReadPasswordCost(login.passwordPasses, kLeastPasswordPasses, kMostPasswordPasses, passes) ||
      !ReadPasswordCost(login.passwordMemory, kLeastPasswordKiB, kMostPasswordKiB, kib)) {
    passes = kDefaultPasswordPasses;
    kib = kDefaultPasswordKiB;
    setting.message = std::string(base::kInstallationLoginFileName) + ": PASSWORD_PASSES (" +
                      std::to_string(kLeastPasswordPasses) + " bis " + std::to_string(kMostPasswordPasses) +
                      ") oder PASSWORD_MEMORY (" + std::to_string(kLeastPasswordKiB) + " bis " +
                      std::to_string(kMostPasswordKiB) +
                      " KiB) ist unzulässig; die Passwörter gelten mit der Vorgabe von " +
                      std::to_string(kDefaultPasswordPasses) + " Durchgängen über " +
                      std::to_string(kDefaultPasswordKiB) + " KiB.";
  }
  setting.cost = std::to_string(passes) + "," + std::to_string(kib);
  return setting;
}

std::string InstallationPasswordCost() {
  const PasswordCostSetting setting = PasswordCostOf(ReadInstallationLogin());
  if (!setting.message.empty()) std::clog << base::Cp1252ToUtf8(setting.message) << '\n';
  return setting.cost;
}

void CompleteLogin(std::string& user, std::string& password) {
  if (!user.empty() && !password.empty()) return;
  const InstallationLogin login = ReadInstallationLogin();
  if (user.empty()) user = login.sqlUser;
  if (password.empty() && !user.empty() && base::AnsiUpperCase(user) == base::AnsiUpperCase(login.sqlUser))
    password = login.sqlPassword;
}

}  // namespace kv
