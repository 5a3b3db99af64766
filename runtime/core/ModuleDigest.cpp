// BLAKE2b-256 of a module library; see ModuleDigest.h.
#include "core/ModuleDigest.h"

#include <sodium.h>

namespace kv {

static_assert(std::tuple_size_v<ModuleDigest> == crypto_generichash_BYTES);

ModuleDigest DigestOfModule(std::span<const std::uint8_t> module) {
  ModuleDigest digest{};
  crypto_generichash(digest.data(), digest.size(), module.data(), module.size(), nullptr, 0);
  return digest;
}

}  // namespace kv
