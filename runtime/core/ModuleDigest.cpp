// BLAKE2b-256 of a module library; see ModuleDigest.h.
#include "core/ModuleDigest.h"

#include <sodium.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

namespace kv {

static_assert(std::tuple_size_v<ModuleDigest> == crypto_generichash_BYTES);

ModuleDigest DigestOfModule(std::span<const std::uint8_t> module) {
  ModuleDigest digest{};
  crypto_generichash(digest.data(), digest.size(), module.data(), module.size(), nullptr, 0);
  return digest;
}

namespace {

struct VerifiedModule {
  ModuleDigest digest;
  std::vector<std::uint8_t> bytes;
};

// A handful of programs are chained between in one session; more would only hold memory.
constexpr std::size_t kKeptModules = 4;

}  // namespace

bool ModuleMatchesDigest(std::span<const std::uint8_t> module, const ModuleDigest& digest) {
  static std::mutex mutex;
  static std::deque<VerifiedModule> kept;
  {
    const std::lock_guard lock(mutex);
    for (const VerifiedModule& k : kept)
      if (k.digest == digest && std::ranges::equal(k.bytes, module)) return true;
  }
  if (DigestOfModule(module) != digest) return false;
  const std::lock_guard lock(mutex);
  if (kept.size() == kKeptModules) kept.pop_front();
  kept.push_back({digest, std::vector<std::uint8_t>(module.begin(), module.end())});
  return true;
}

}  // namespace kv
