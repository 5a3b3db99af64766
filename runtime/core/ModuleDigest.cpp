// SHA-256 of a module library; see ModuleDigest.h.
#include "core/ModuleDigest.h"

#include <sodium.h>

namespace kv {

static_assert(std::tuple_size_v<ModuleDigest> == crypto_hash_sha256_BYTES);

ModuleDigest DigestOfModule(std::span<const std::uint8_t> module) {
  ModuleDigest digest{};
  crypto_hash_sha256(digest.data(), module.data(), module.size());
  return digest;
}

}  // namespace kv
