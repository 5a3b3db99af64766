// MakeMasterHashLine (MasterHash.h).
#include "install/MasterHash.h"

#include <sodium.h>

#include "base/Cp1252.h"
#include "base/Errors.h"
#include "base/InstallationLogin.h"

namespace kv::install {

MasterHashResult MakeMasterHashLine(std::string_view first, std::string_view second, kvmod::PasswordCost cost) {
  if (first.empty()) return {{}, "Ein leeres Passwort lässt niemanden ein."};
  if (first.size() != second.size() || sodium_memcmp(first.data(), second.data(), first.size()) != 0)
    return {{}, "Die beiden Eingaben stimmen nicht überein."};
  std::string typed;
  // A character the code page lacks becomes a zero byte, which no typed text holds.
  if (!base::TryUtf8ToCp1252(first, typed, '\0') || typed.find('\0') != std::string::npos) {
    sodium_memzero(typed.data(), typed.size());
    return {{}, "Das Passwort enthält Zeichen, die das Anmeldeformular nicht kennt (nur Windows-1252)."};
  }
  const std::string hash = kvmod::HashPassword(typed, cost);
  sodium_memzero(typed.data(), typed.size());
  if (hash.empty()) return {{}, "Das Passwort konnte nicht verschlüsselt werden (zu wenig Speicher)."};
  return {"MASTER_HASH=" + hash, {}};
}

kvmod::PasswordCost InstallationCostHere(std::string& notice) {
  std::optional<base::InstallationLogin> login;
  try {
    login = base::ReadInstallationLogin(base::kInstallationLoginFileName);
  } catch (const base::IoError& error) {
    // The run-time counts such a file as none, and so checks at the default cost.
    notice = error.what();
    return kvmod::kDefaultPasswordCost;
  }
  if (!login) return kvmod::kDefaultPasswordCost;
  const base::PasswordCostSetting setting = base::PasswordCostOf(login->passwordPasses, login->passwordMemory);
  notice = setting.message;
  return {setting.passes, setting.memoryKiB};
}

}  // namespace kv::install
