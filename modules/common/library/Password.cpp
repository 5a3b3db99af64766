// The password function over libsodium's crypto_pwhash_str; the contract is in Password.h.
#include "library/Password.h"

#include <sodium.h>

namespace kvmod {
namespace {

// The default, 3 passes over 32 MiB: 150–250 ms of processor time a check here
// (bench_password, Release), what a check waits on an idle core; 2 passes over 64 MiB cost
// twice as much.
static_assert(kDefaultPasswordCost.passes == 3 && kDefaultPasswordCost.memoryKiB == 32 * 1024);
static_assert(kLeastPasswordCost.passes == crypto_pwhash_argon2id_OPSLIMIT_MIN &&
              kLeastPasswordCost.memoryKiB * 1024 == crypto_pwhash_argon2id_MEMLIMIT_MIN);
constexpr std::string_view kHashPrefix = "$argon2";

bool SodiumReady() { return sodium_init() >= 0; }

// A stored string may carry the blanks a fixed-width field pads with; the string has none.
std::string_view WithoutPadding(std::string_view stored) {
  while (!stored.empty() && stored.back() == ' ') stored.remove_suffix(1);
  return stored;
}

// The costs a stored string names, read before libsodium runs it: a damaged or planted string
// with huge costs would otherwise hold the login for minutes. Bounds well above our own; an
// installation's cost stays within them too.
constexpr unsigned long kMaxPasswordKiB = 1024 * 1024;
constexpr unsigned long kMaxPasswordPasses = 16;

// Up to 10 digits, so that no value overflows.
bool ReadNumber(std::string_view& s, unsigned long& value) {
  value = 0;
  std::size_t digits = 0;
  while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9' && digits < 10)
    value = value * 10 + static_cast<unsigned long>(s[digits++] - '0');
  s.remove_prefix(digits);
  return digits > 0;
}

bool ReadCost(std::string_view& s, std::string_view name, unsigned long max) {
  if (s.substr(0, name.size()) != name) return false;
  s.remove_prefix(name.size());
  unsigned long value = 0;
  return ReadNumber(s, value) && value >= 1 && value <= max;
}

bool BearableCosts(std::string_view hash) {
  for (std::string_view variant : {"$argon2id$", "$argon2i$"}) {
    if (hash.substr(0, variant.size()) != variant) continue;
    std::string_view s = hash.substr(variant.size());
    return ReadCost(s, "v=", 0x13) && ReadCost(s, "$m=", kMaxPasswordKiB) && ReadCost(s, ",t=", kMaxPasswordPasses) &&
           ReadCost(s, ",p=", 1) && s.substr(0, 1) == "$";
  }
  return false;
}

bool SameClearText(std::string_view stored, std::string_view typed) {
  return stored.size() == typed.size() && sodium_memcmp(stored.data(), typed.data(), typed.size()) == 0;
}

}  // namespace

bool IsBearablePasswordCost(PasswordCost cost) {
  return cost.passes >= crypto_pwhash_argon2id_OPSLIMIT_MIN && cost.passes <= kMaxPasswordPasses &&
         cost.memoryKiB >= crypto_pwhash_argon2id_MEMLIMIT_MIN / 1024 && cost.memoryKiB <= kMaxPasswordKiB;
}

std::optional<PasswordCost> ParsePasswordCost(std::string_view text) {
  PasswordCost cost;
  if (!ReadNumber(text, cost.passes) || text.substr(0, 1) != ",") return std::nullopt;
  text.remove_prefix(1);
  if (!ReadNumber(text, cost.memoryKiB) || !text.empty() || !IsBearablePasswordCost(cost)) return std::nullopt;
  return cost;
}

bool IsPasswordHash(std::string_view stored) { return stored.substr(0, kHashPrefix.size()) == kHashPrefix; }

std::string HashPassword(std::string_view password, PasswordCost cost) {
  if (!IsBearablePasswordCost(cost)) cost = kDefaultPasswordCost;
  if (!SodiumReady()) return {};
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), cost.passes, std::size_t{cost.memoryKiB} * 1024) != 0)
    return {};
  return out;
}

PasswordCheck VerifyPassword(std::string_view stored, std::string_view typed, PasswordCost cost) {
  if (typed.empty()) return {};
  if (!IsPasswordHash(stored)) {
    const bool same = SameClearText(stored, typed);
    return {same, same};
  }
  const std::string_view hash = WithoutPadding(stored);
  if (hash.size() >= crypto_pwhash_STRBYTES || !BearableCosts(hash) || !SodiumReady()) return {};
  // The library reads up to the zero byte, which the stored text lacks.
  char text[crypto_pwhash_STRBYTES] = {};
  hash.copy(text, hash.size());
  if (hash.find('\0') != std::string_view::npos) return {};
  if (crypto_pwhash_str_verify(text, typed.data(), typed.size()) != 0) return {};
  if (!IsBearablePasswordCost(cost)) cost = kDefaultPasswordCost;
  return {true, crypto_pwhash_str_needs_rehash(text, cost.passes, std::size_t{cost.memoryKiB} * 1024) != 0};
}

}  // namespace kvmod
