// The one password function of every program: the login and the user card store and check
// user passwords through it. A password is stored as libsodium's salted Argon2id string
// ("$argon2id$v=19$m=32768,t=3,p=1$<salt>$<hash>", at most 127 characters, so it fits
// PROTAB_USERPASSWORT); the clear text is never stored, logged or shown.
//
//   const kvmod::PasswordCheck check = kvmod::VerifyPassword(gespeichert, eingegeben);
//   if (check.ok && check.needsRehash) … store kvmod::HashPassword(eingegeben) …
//
// Cost: Argon2id with 3 passes over 32 MiB; a check takes 150–250 ms of processor time here
// (bench_password), which is its wait on an idle core.
// Texts are Windows-1252 bytes, as everywhere in module code, and are hashed as they are.
#pragma once

#include <string>
#include <string_view>

namespace kvmod {

struct PasswordCheck {
  bool ok = false;           // the typed password is the stored one
  bool needsRehash = false;  // ok, but stored in the clear or with other costs: store HashPassword anew
};

// The stored form of the password; empty when libsodium could not make one (no memory), so
// that the caller stores nothing.
[[nodiscard]] std::string HashPassword(std::string_view password);

// A stored value beginning "$argon2" is checked as such a string: a damaged one admits
// nobody. Any other stored value comes from older tables, which held the clear text: an
// exact compare admits it once, with needsRehash, so that the caller replaces it by its hash.
// An empty typed password admits nobody.
[[nodiscard]] PasswordCheck VerifyPassword(std::string_view stored, std::string_view typed);

// Whether a stored value is a password string of this function.
bool IsPasswordHash(std::string_view stored);

}  // namespace kvmod
