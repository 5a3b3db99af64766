// The one password function of every program: the login and the user card store and check
// user passwords through it. A password is stored as libsodium's salted Argon2id string
// ("$argon2id$v=19$m=32768,t=3,p=1$<salt>$<hash>", at most 127 characters, so it fits
// PROTAB_USERPASSWORT); the clear text is never stored, logged or shown.
//
//   const kvmod::PasswordCost cost = kvmod::InstallationPasswordCost();
//   const kvmod::PasswordCheck check = kvmod::VerifyPassword(gespeichert, eingegeben, cost);
//   if (check.ok && check.needsRehash) … store kvmod::HashPassword(eingegeben, cost) …
//
// Cost: by default Argon2id with 3 passes over 32 MiB; a check takes 150–250 ms of processor
// time here (bench_password), which is its wait on an idle core. An installation may set
// another cost in its owner-only login file (PASSWORD_PASSES, PASSWORD_MEMORY of
// tovlogin.cfg, read by the run-time, which gives it as the System property PasswordCost);
// a stored string is always checked with the costs it names.
// Texts are Windows-1252 bytes, as everywhere in module code, and are hashed as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kvmod {

// Passes over memory (in KiB) of one Argon2id hash.
struct PasswordCost {
  unsigned long passes = 3;
  unsigned long memoryKiB = 32 * 1024;
  friend bool operator==(const PasswordCost&, const PasswordCost&) = default;
};

inline constexpr PasswordCost kDefaultPasswordCost{};
// libsodium's least cost: what test installations hash with.
inline constexpr PasswordCost kLeastPasswordCost{1, 8};

// Within libsodium's least cost and the bounds a stored string may name (16 passes, 1 GiB).
bool IsBearablePasswordCost(PasswordCost cost);

// "<passes>,<KiB>", as the System property PasswordCost gives it; nullopt for anything else
// and for costs that are not bearable.
std::optional<PasswordCost> ParsePasswordCost(std::string_view text);

struct PasswordCheck {
  bool ok = false;           // the typed password is the stored one
  bool needsRehash = false;  // ok, but stored in the clear or with other costs: store HashPassword anew
};

// The stored form of the password at `cost` (the default when it is not bearable); empty when
// libsodium could not make one (no memory), so that the caller stores nothing.
[[nodiscard]] std::string HashPassword(std::string_view password, PasswordCost cost = kDefaultPasswordCost);

// A stored value beginning "$argon2" is checked as such a string, with the costs it names: a
// damaged one admits nobody. needsRehash tells whether those costs differ from `cost`, the
// installation's. Any other stored value comes from older tables, which held the clear text:
// an exact compare admits it once, with needsRehash, so that the caller replaces it by its
// hash. An empty typed password admits nobody.
[[nodiscard]] PasswordCheck VerifyPassword(std::string_view stored, std::string_view typed,
                                           PasswordCost cost = kDefaultPasswordCost);

// Whether a stored value is a password string of this function.
bool IsPasswordHash(std::string_view stored);

// The installation's cost, from the System property PasswordCost; the default when the
// run-time gives none that is bearable (library/PasswordSetting.cpp).
PasswordCost InstallationPasswordCost();

}  // namespace kvmod
